#pragma once
// A clean interface world per test with the game's content folder (its interface art and
// screen assets) and the game's component kinds, plus the fixture screen of the shared
// widgets: two tabs, a no-drag list holding a line-feed grid of slots, a close button on
// Esc and a confirm button on Enter.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/Input.h"
#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "engine/net/Network.h"
#include "engine/render/SpriteImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/UIKeyBinding.h"
#include "tests/support/EngineTest.h"

namespace gameui::test {

namespace fs = std::filesystem;

inline const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";
inline const fs::path FIXTURES = fs::path(ZV_SOURCE_DIR) / "tests/fixtures/gameui";

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GameUiTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zv::Content::SetRoot(CONTENT);
        zv::Network::SetReachableOverride(true);
        UIKeyBinding::Reset();
        RegisterGameUiKinds();
        // The open screens, topmost first, as the screen manager would report them.
        UIKeyBinding::SetScreenSource([this](std::vector<zv::GameObject*>& out) {
            for (auto it = m_Open.rbegin(); it != m_Open.rend(); ++it)
                if (*it) out.push_back(it->Get());
        });
    }
    void TearDown() override {
        UIKeyBinding::Reset();
        EngineTest::TearDown();
        zv::Network::SetReachableOverride(std::nullopt);
    }

    static std::shared_ptr<zv::UiScreenAsset> FixtureAsset() {
        return zv::UiScreenAsset::Parse("Fixture.screen", ReadFile(FIXTURES / "Fixture.screen.json"));
    }
    // The fixture screen built on a canvas of its own (later canvases draw over earlier
    // ones), registered as the topmost open screen.
    zv::GameObject* OpenFixture(int sortOrder = 0) {
        static std::shared_ptr<zv::UiScreenAsset> asset = FixtureAsset();
        EXPECT_TRUE(asset);
        zv::UiCanvas* canvas = zv::UiCanvas::Create("Canvas" + std::to_string(m_Open.size()));
        canvas->SetSortOrder(sortOrder);
        if (!m_Canvas) m_Canvas = canvas;
        if (!zv::UiEventSystem::Current()) zv::UiEventSystem::Create();
        zv::GameObject* screen = asset ? asset->Instantiate(&canvas->GetTransform()) : nullptr;
        EXPECT_NE(screen, nullptr);
        if (screen) m_Open.emplace_back(screen);
        return screen;
    }
    template <class T> static T* Find(zv::GameObject& screen, std::string_view path) {
        zv::GameObject* obj = zv::UiAssetContext::FindPath(screen, path);
        EXPECT_NE(obj, nullptr) << path;
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    // Window pixel of an element's centre.
    static zv::Vec2 Centre(const zv::RectTransform& r) { return r.ScreenPosition(); }
    zv::Vec2 ScreenOf(zv::Vec2 canvasPoint) const { return m_Canvas->CanvasToScreen().Apply(canvasPoint); }

    std::vector<zv::Ref<zv::GameObject>> m_Open;
    zv::UiCanvas* m_Canvas = nullptr;
};

} // namespace gameui::test
