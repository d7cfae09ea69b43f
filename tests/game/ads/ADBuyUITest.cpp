/*
 * Opens the revive offer from the game's own content and checks its texts, its two buttons and
 * when it closes. InitADData fills in the counts, takes the callbacks and shows the dialog, and
 * the buttons then forward to those callbacks. A frame must pass after opening before a click is
 * heard.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/UiCanvas.h"
#include "game/ads/ADBuyUI.h"
#include "tests/support/EngineTest.h"

namespace {

// The dialog as the game ships it, over the game's own texts.
class ADBuyUITest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        ASSERT_TRUE(zv::Localization::LoadFromContent());
        zv::UiCanvas* canvas = zv::UiCanvas::Create("Canvas");
        Dialog = ADBuyUI::CreateFromContent(&canvas->GetTransform());
        ASSERT_NE(Dialog, nullptr);
    }
    bool Open() const { return Dialog->Owner().ActiveInHierarchy(); }
    std::string Look() const { return Dialog->ADLookCount->GetText(); }
    std::string Use() const { return Dialog->UseCount->GetText(); }

    ADBuyUI* Dialog = nullptr;
};

TEST_F(ADBuyUITest, ShowsTheCountsAndForwardsItsButtons) {
    EXPECT_FALSE(Open()) << "made hidden";
    // The language is fixed before the texts are formatted, since the strings expected below are
    // English.
    zv::Localization::SetLanguage("en");
    std::vector<std::string> calls;
    Dialog->InitADData(
        2, 0, 3, 3, [&] { calls.push_back("yes"); },
        [&] { calls.push_back(Open() ? "no while open" : "no after closing"); });
    EXPECT_TRUE(Open());
    EXPECT_EQ(Look(), "0/2");
    EXPECT_EQ(Use(), "Revives left 3 of 3");
    Frame(); // it starts and takes its buttons' clicks

    Dialog->YesButton->OnClick.Invoke();
    Dialog->YesButton->OnClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"yes", "yes"}));
    EXPECT_TRUE(Open()) << "an advert is asked for; the offer stays";
    Dialog->UpdateADText(2, 1, 3, 3);
    EXPECT_EQ(Look(), "1/2");

    // The callback for no reads Open() while it runs, which proves that the dialog hides itself
    // before calling it.
    Dialog->NoButton->OnClick.Invoke();
    EXPECT_EQ(calls.back(), "no after closing");
    EXPECT_FALSE(Open());

    zv::Localization::SetLanguage("zh-CN");
    // Empty callbacks are accepted, and a look count of 0 of 0 is printed as it is.
    Dialog->InitADData(0, 0, 1, 3, {}, {});
    EXPECT_EQ(Look(), "0/0");
    EXPECT_EQ(Use(), "剩余复活次数 1/3");
}

} // namespace
