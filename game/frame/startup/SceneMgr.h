#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"

namespace zv {
class Routine;
}

// The one way scenes change after start-up ("Menu", "GameLevel", "GameFinish"): the
// curtain closes, the scene loads with its activation held back, the old scene's
// screens, armature data and loaded assets are released, the scene is activated and the
// curtain opens. It lives under the persistent root.
class SceneMgr : public zv::Component {
public:
    // Load progress from which the new scene may be activated.
    static constexpr float ACTIVATION_PROGRESS = 0.9f;

    static SceneMgr* Instance();

    // Returns at once; the switch completes over the following frames. A request while
    // a switch is under way, or for a scene that does not exist, is ignored with a log line.
    void LoadLevel(std::string_view level);
    // The same, for the scene of that build index (start-up moves on by index).
    void LoadLevel(int buildIndex);
    // Releases what the old scene's screens and animations hold.
    void ClearAllRes();

    bool IsSwitching() const { return m_Switching; }
    // Progress of the load under way, 0 when none.
    float LoadProgress() const { return m_Load ? m_Load->Progress() : 0.0f; }

    // The screen manager sits above the frame; it hands over its scene-change clean-up
    // (overlays, stack, registered screens) here. Empty to remove.
    static void SetScreenCleanup(std::function<void()> cleanup);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Begin(int buildIndex);
    zv::Routine Switch(int buildIndex);

    bool m_Switching = false;
    std::shared_ptr<zv::AsyncOperation> m_Load;
};
