// The pass page drawn offscreen at the reference size and compared with its golden images: the
// content's ladder with claimable cells and the popup open over a level not reached, and the
// conversion panel short of diamonds.
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "tests/game/ui/UiGolden.h"
#include "tests/game/ui/pass/PassWorld.h"

namespace pass::test {
namespace {

const fs::path GOLDEN = fs::path(ZV_TEST_DIR) / "golden";

class PassGolden : public PassWorld {
protected:
    void SetUp() override {
        PassWorld::SetUp();
        ASSERT_TRUE(gameui::test::DrawInterface(*Driver));
    }
    void ExpectMatchesGolden(const std::string& name) {
        gameui::test::ExpectFrameMatchesGolden(*Driver, GOLDEN, name);
    }
};

TEST_F(PassGolden, TheLadderWithClaimableCellsAndThePopupOpen) {
    SignletonsDataBase<GameStoreData>::SetInstance(nullptr); // the content's own pass
    SetPass(4, 1, 0);
    SetDiamonds(1234);
    Keeper->state.MiddleCurrencyNumber = 12;
    Keeper->state.HighCurrencyNumber = 3;
    STORE::GamePass* page = Open();
    ASSERT_NE(page, nullptr);
    page->OnClickPassItem(4); // level 5, not reached
    Frames(40);               // the pulses and the dissolves under way
    ASSERT_TRUE(page->IsInforShown());
    ExpectMatchesGolden("pass_page_popup");
}

TEST_F(PassGolden, TheConversionPanelShortOfDiamonds) {
    SignletonsDataBase<GameStoreData>::SetInstance(nullptr);
    SetPass(1, 0, 0);
    SetDiamonds(5);
    STORE::GamePass* page = Open();
    ASSERT_NE(page, nullptr);
    page->ShowConversionPage(STORE::GamePass::LOW_TO_MIDDLE);
    page->OnClickConversion();
    Frames(2);
    ASSERT_TRUE(page->ConversionTip->ActiveSelf());
    ExpectMatchesGolden("pass_conversion_short");
}

} // namespace
} // namespace pass::test
