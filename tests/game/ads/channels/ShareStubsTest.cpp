/*
 * Tests three small sharing components without an Android simulator. The share button must call
 * whatever action Init gave it, recording must log on iOS alone, and the Facebook object must
 * survive a scene change.
 */
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "game/ads/channels/DYMgr.h"
#include "game/ads/channels/FaceBookBridge.h"
#include "game/ads/channels/WXShare.h"
#include "tests/support/EngineTest.h"

namespace {

class ShareStubs : public zv::test::EngineTest {};

TEST_F(ShareStubs, TheShareButtonRunsTheActionItWasGivenOncePerPress) {
    auto* button = zv::GameObject::Create("ShareBtn")->AddComponent<zv::Button>();
    auto* share = zv::GameObject::Create("Share")->AddComponent<WXShare>();
    // Assigned before the frame, because Start is where the component hooks itself to the button.
    share->ShareBtn = button;
    Frame(); // Start binds the button

    button->OnClick.Invoke(); // before the offer hands it an action: nothing
    int shared = 0;
    share->Init(2, [&] { ++shared; });
    // The count is the number passed to Init, read back before any press.
    EXPECT_EQ(share->ShareCount(), 2);
    button->OnClick.Invoke();
    EXPECT_EQ(shared, 1);
    button->OnClick.Invoke();
    EXPECT_EQ(shared, 2);
}

TEST_F(ShareStubs, RecordingStartsOnlyOnIos) {
    struct Case {
        std::optional<std::string> System;
        std::size_t Lines;
    };
    // An empty value means no override, so the first case runs with the system of the machine
    // itself.
    const Case cases[] = {{std::nullopt, 0}, {"Android OS 13 / API-33", 0}, {"iOS 17.2", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.System.value_or("this machine"));
        DYMgr::SetOperatingSystemOverride(c.System);
        zv::Log::Capture log;
        DYMgr::StartRecord();
        DYMgr::StopRecord();
        DYMgr::StarkShare(true);
        EXPECT_EQ(log.Count("StartRecord  System is IOS.............."), c.Lines);
        // Comparing the total as well shows that StopRecord and StarkShare log nothing on any of
        // the three systems.
        EXPECT_EQ(log.Lines().size(), c.Lines);
    }
    EXPECT_TRUE(DYMgr::recordPath.empty());
}

TEST_F(ShareStubs, TheFacebookObjectOutlivesSceneLoads) {
    zv::SceneManager::RegisterScene(
        "A", [](zv::Scene&) { zv::GameObject::Create("FaceBookBridge")->AddComponent<FaceBookBridge>(); });
    zv::SceneManager::RegisterScene("B", [](zv::Scene&) {});
    zv::SceneManager::LoadScene("A");
    Frames(2);
    // The object was created by scene A, so only its own persistence can carry it into B, which
    // creates nothing.
    zv::SceneManager::LoadScene("B");
    Frames(2);
    EXPECT_NE(zv::FindObjectOfType<FaceBookBridge>(), nullptr);
}

} // namespace
