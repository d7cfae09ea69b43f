// The first run's tutorial as the game ships it, walked through with the overlay and the
// screen manager stood in for.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/frame/StoredSettingsX.h"
#include "tests/game/flow/teach/TeachWorld.h"

namespace teach::test {
namespace {

constexpr const char* GAME_LEVEL = "Teach/GameLevel";

class FirstRunTutorial : public TeachWorld {
protected:
    // The content root is set after the base set-up and before a test loads anything, since
    // Shipped() and TeachContent::Load() take the level by its name under that root.
    void SetUp() override {
        TeachWorld::SetUp();
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
    }
    // Parsing runs without exceptions: malformed JSON gives a discarded value, which the callers'
    // own checks then meet.
    static Json Shipped() {
        const std::optional<std::string> text = zv::Content::LoadText(std::string(GAME_LEVEL) + ".json");
        EXPECT_TRUE(text);
        return text ? Json::parse(*text, nullptr, false) : Json();
    }
    // Reports a click with an empty name, so the wait has to match the button object itself. The
    // frame afterwards is needed because a released script goes on at its next frame, not inside
    // the report.
    void Tap() {
        zv::GameObject* button = zv::GameObject::Find("BtnTeach");
        if (!button) button = zv::GameObject::Create("BtnTeach");
        Report(TeachWaitEvent::点击按钮, "", button);
        Frame();
    }
};

TEST_F(FirstRunTutorial, PassesTheContentCheckAndBuilds) {
    const Json doc = Shipped();
    EXPECT_EQ(TeachContent::Check(doc), std::vector<std::string>{});
    zv::Log::Capture log;
    zv::GameObject* root = TeachContent::Load(GAME_LEVEL);
    ASSERT_NE(root, nullptr);
    TeachManager* m = root->GetComponent<TeachManager>();
    EXPECT_TRUE(m->AutoStartTeach);
    EXPECT_TRUE(m->UITeach) << "the overlay comes from its screen asset";
    Frame();
    EXPECT_EQ(m->teachLogics.size(), 4u);
}

TEST_F(FirstRunTutorial, TeachesMovingFightingTheShopAndThePortalOnce) {
    TeachManager* m = Build(Shipped());
    ASSERT_NE(m, nullptr);
    Frame();
    ASSERT_NE(Overlay, nullptr);
    EXPECT_EQ(Overlay->Shown, std::vector<int>{2}) << "moving, at the start of the first wave";
    Frames(30);
    EXPECT_EQ(Overlay->Shown.size(), 1u) << "it waits for the player";
    Tap();
    EXPECT_EQ(Overlay->Closed, 1);
    // 120 frames are two seconds at 60 frames a second.
    Frames(120);
    EXPECT_EQ(Overlay->Shown, (std::vector<int>{2, 1})) << "then the weapons, two seconds later";
    Frames(600);
    EXPECT_EQ(Overlay->Closed, 1) << "every tip shows its button and waits for it";
    Tap();
    EXPECT_EQ(Overlay->Closed, 2);

    // The hub is one of the game scene's screens all run long: the shop is taught when a
    // keeper's offers open, not when a screen is current.
    CurrentMenu = 13;
    Frames(600);
    EXPECT_EQ(Overlay->Shown.size(), 2u) << "nothing more until the shop keeper shows its offers";
    TeachManager::ReportWaitEvent("LevelNPC");
    Frame();
    EXPECT_EQ(Overlay->Shown.size(), 2u) << "the level-up keeper alone";
    TeachManager::ReportWaitEvent("ShopNPC");
    Frame();
    EXPECT_EQ(Overlay->Shown.back(), 3) << "the shop";
    Tap();
    EXPECT_EQ(Overlay->Shown.back(), 4) << "the level-up cards";
    Tap();
    EXPECT_EQ(Overlay->Shown.back(), 5) << "merging";
    Tap();
    Frame();
    EXPECT_EQ(Overlay->Shown.back(), 6) << "the portal";
    EXPECT_EQ(Global(0), 0);
    Tap();
    // Four taps since the count of 2 add just two closes, because shop panels follow one another
    // without a close between them.
    EXPECT_EQ(Overlay->Closed, 4);
    EXPECT_EQ(Global(0), 1);
    EXPECT_EQ(Events, std::vector<std::string>{"TeachGameOver:"});
    EXPECT_EQ(StoredSettingsX::GetIntArray(TeachManager::SaveGlobalTeachData).at(0), 1);

    const std::size_t shown = Overlay->Shown.size();
    // A reported name lasts for one frame, so it is offered again before every frame to give the
    // shop script sixty chances to start.
    for (int i = 0; i < 60; ++i) {
        TeachManager::ReportWaitEvent("ShopNPC");
        Frame();
    }
    Frames(600);
    EXPECT_EQ(Overlay->Shown.size(), shown) << "taught once";
}

TEST_F(FirstRunTutorial, ARunAfterTheTutorialWasSeenShowsNothing) {
    // The seen flag is stored before Build(), so the manager finds it when it starts.
    TeachManager::Flags seen{};
    seen[0] = 1;
    ASSERT_TRUE(StoredSettingsX::SetIntArray(TeachManager::SaveGlobalTeachData,
                                             std::vector<int>(seen.begin(), seen.end())));
    ASSERT_NE(Build(Shipped()), nullptr);
    Frames(300);
    TeachManager::ReportWaitEvent("ShopNPC");
    Frames(300);
    // Overlay would still be null here, so the test counts overlays made instead of panels shown.
    EXPECT_EQ(OverlaysMade, 0);
}

} // namespace
} // namespace teach::test
