// The pass page's conversion panel: diamonds into the middle currency and the middle into the
// high one, kept in the stored profile at once, and refused while the source is short.
#include "engine/ui/effects/UiColorEffect.h"
#include "engine/ui/widgets/Slider.h"
#include "tests/game/ui/pass/PassWorld.h"

namespace pass::test {
namespace {

// Fixture for converting currencies on the pass page. One middle unit costs 100 diamonds and one
// high unit costs 10 middle ones.
class Conversion : public PassWorld {
protected:
    void SetUp() override {
        PassWorld::SetUp();
        UseStore({DiamondCell(1)}, {Empty()}, 1000, 100, 10);
    }
    // Asks for both signs at once, the count's colour and the grey confirm button. Short and Fine
    // aren't opposites: a page with only one of the signs fails both.
    static bool Short(const STORE::GamePass& page) {
        return page.CountValue->GetColor() == STORE::GamePass::SHORT_COLOR && page.ConfirmEffect->GreyScale();
    }
    static bool Fine(const STORE::GamePass& page) {
        return page.CountValue->GetColor() == STORE::GamePass::COUNT_COLOR &&
               !page.ConfirmEffect->GreyScale();
    }
};

TEST_F(Conversion, DiamondsBecomeTheMiddleCurrencyAtOnceAndAShortCountChangesNothing) {
    SetDiamonds(250);
    STORE::GamePass* page = Open();
    ASSERT_NE(page, nullptr);
    Tap(*Object(page->Owner(), "Currencies/Middle/Add"));
    zv::GameObject* panel = page->ConversionPanel();
    ASSERT_TRUE(panel && panel->ActiveSelf());
    // The slider opens at the most that can be paid for: 250 diamonds at 100 each give 2, with 50
    // left over.
    EXPECT_EQ(page->ConversionSlider->Value(), 2);
    EXPECT_EQ(page->CountValue->GetText(), "2");
    EXPECT_EQ(page->NeedValue->GetText(), "x 100");
    EXPECT_TRUE(Fine(*page));

    // Plus may go past what can be paid. Three would cost 300 of the 250 diamonds, so Confirm only
    // brings up the tip and changes nothing.
    Tap(*Object(page->Owner(), "Conversion/Plus"));
    EXPECT_EQ(page->CountValue->GetText(), "3");
    EXPECT_TRUE(Short(*page));
    Tap(*Object(page->Owner(), "Conversion/Confirm"));
    EXPECT_TRUE(page->ConversionTip->ActiveSelf());
    EXPECT_EQ(Diamonds(), 250);
    EXPECT_EQ(Keeper->state.MiddleCurrencyNumber, 0);

    Tap(*Object(page->Owner(), "Conversion/Minus"));
    EXPECT_TRUE(Fine(*page));
    Tap(*Object(page->Owner(), "Conversion/Confirm"));
    // Kept at once, together, and told to every diamond text.
    PlayerSave stored = Stored();
    // 250 - 2 x 100 = 50, read from the stored profile rather than from the page.
    EXPECT_EQ(stored.DiamondNumber, 50);
    EXPECT_EQ(stored.MiddleCurrencyNumber, 2);
    EXPECT_EQ(page->DiamondText->GetText(), "50");
    EXPECT_EQ(page->Currency_2->GetText(), "2");
    EXPECT_TRUE(Short(*page)) << "the same amount again is more than is left";

    // Hidden by hand, so the next check can only see a tip raised by the second refusal.
    page->ConversionTip->SetActive(false);
    Tap(*Object(page->Owner(), "Conversion/Confirm"));
    EXPECT_TRUE(page->ConversionTip->ActiveSelf());
    EXPECT_EQ(Stored().DiamondNumber, 50);

    Press(zv::Key::Escape);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(page->IsInforShown());
}

TEST_F(Conversion, TheMiddleCurrencyBecomesTheHighOne) {
    // 25 at 10 each give 2 with 5 left, and the high currency goes from 1 to 3.
    Keeper->state.MiddleCurrencyNumber = 25;
    Keeper->state.HighCurrencyNumber = 1;
    // Diamonds play no part in this conversion, so all 999 must still be there at the end.
    SetDiamonds(999);
    STORE::GamePass* page = Open();
    ASSERT_NE(page, nullptr);
    Tap(*Object(page->Owner(), "Currencies/High/Add"));
    EXPECT_EQ(page->ConversionSlider->Value(), 2);
    EXPECT_EQ(page->NeedValue->GetText(), "x 10");
    Tap(*Object(page->Owner(), "Conversion/Confirm"));
    PlayerSave stored = Stored();
    EXPECT_EQ(stored.MiddleCurrencyNumber, 5);
    EXPECT_EQ(stored.HighCurrencyNumber, 3);
    EXPECT_EQ(stored.DiamondNumber, 999);
    EXPECT_EQ(page->Currency_3->GetText(), "3");
}

} // namespace
} // namespace pass::test
