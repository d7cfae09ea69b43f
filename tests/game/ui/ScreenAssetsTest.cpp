// Every screen asset the game ships builds with the game's component kinds.
#include "tests/game/ui/GameUiTest.h"

namespace gameui::test {
namespace {

class ScreenAssets : public GameUiTest {};

TEST_F(ScreenAssets, EveryShippedScreenBuilds) {
    zv::UiCanvas* canvas = zv::UiCanvas::Create("Canvas");
    int screens = 0;
    for (const auto& entry : fs::directory_iterator(CONTENT / "ui")) {
        const std::string file = entry.path().filename().string();
        // The test for the full ending lets other files share the folder.
        if (!file.ends_with(".screen.json")) continue;
        SCOPED_TRACE(file);
        // Dropping the five characters of ".json" gives the asset name: "NetCheck.screen.json"
        // becomes "ui/NetCheck.screen".
        auto asset =
            zv::UiScreenAsset::Parse("ui/" + file.substr(0, file.size() - 5), ReadFile(entry.path()));
        ASSERT_TRUE(asset);
        zv::GameObject* root = asset->Instantiate(&canvas->GetTransform());
        EXPECT_NE(root, nullptr);
        if (root) zv::GameObject::DestroyImmediate(root);
        ++screens;
    }
    // Without this, a folder holding no matching file would pass with nothing checked.
    EXPECT_GE(screens, 1);
}

} // namespace
} // namespace gameui::test
