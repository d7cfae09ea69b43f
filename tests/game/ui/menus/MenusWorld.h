#pragma once
// A fresh world per test with a screen manager, driven by the game's own frame at 60 frames
// a second. Screens come from the content folder the test names: the small fixture beside
// these tests (recording screens) or the game's content (the real toast screen).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/FramePasses.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/assets/UiKinds.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/startup/GameScenes.h"
#include "tests/support/EngineTest.h"

// A screen that writes down every hook the manager calls on it.
class RecordingMenu : public UIMenuBase {
public:
    std::vector<std::string> Calls;
    void Init() override { Calls.push_back("Init"); }
    void Suspend() override { Calls.push_back("Suspend"); }
    void Resume() override { Calls.push_back("Resume"); }
    void Cleanup() override { Calls.push_back("Cleanup"); }
    void UnLoad() override {
        Calls.push_back("UnLoad");
        UIMenuBase::UnLoad();
    }
};

class MenusWorld : public zv::test::EngineTest {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        zv::Log::SetConsole(std::getenv("ZV_TEST_LOG") != nullptr);
        Reset();
        RegisterGameUiKinds();
        static const bool registered =
            zv::UiKinds::Register("RecordingMenu", [](zv::GameObject& o, const zv::UiAssetContext::Json& f,
                                                      zv::UiAssetContext& ctx) {
                auto* menu = o.AddComponent<RecordingMenu>();
                std::string name;
                ctx.Read(f, "MenuID", name);
                return UIMenuBase::ParseMenuType(name, menu->MenuID);
            });
        (void)registered;
    }
    void TearDown() override {
        Reset();
        zv::Content::Reset();
    }

    UIManagers* MakeManager(const std::filesystem::path& contentRoot) {
        zv::Content::SetRoot(contentRoot);
        manager = UIManagers::Create();
        Frame();
        return manager;
    }
    static std::filesystem::path Fixture() { return std::filesystem::path(ZV_TEST_DIR) / "fixtures"; }
    static std::filesystem::path GameContent() { return std::filesystem::path(ZV_SOURCE_DIR) / "content"; }

    static void Frame() { zv::MainLoop::Frame(DT); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    static void RunSeconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The screen of that kind, loaded and registered (inactive).
    template <class T = RecordingMenu> T* Loaded(UIMenuBase::MenuType kind) {
        T* got = nullptr;
        manager->GetMenu<T>(kind, [&](T* m) { got = m; });
        Frame();
        return got;
    }

    UIManagers* manager = nullptr;

private:
    static void Reset() {
        zv::ResetEngine();
        ExtensionsStatic::ReleaseAllAsset();
    }
};
