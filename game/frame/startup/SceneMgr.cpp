/*
 * Switches scenes behind the curtain. Both LoadLevel overloads check the target and pass a build
 * index to Begin, which closes the curtain and then starts the Switch routine; without a curtain
 * the routine starts directly. m_Switching is held from Begin until Switch ends and turns away
 * requests made in between. The first instance to wake serves Instance() until it is destroyed.
 */
#include "game/frame/startup/SceneMgr.h"

#include <utility>

#include "engine/anim/ArmatureFactory.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/startup/Loading.h"

namespace {
zv::Ref<SceneMgr> s_Ins;
std::function<void()>& ScreenCleanup() {
    static std::function<void()> cleanup;
    return cleanup;
}
} // namespace

SceneMgr* SceneMgr::Instance() {
    return s_Ins.Get();
}

void SceneMgr::SetScreenCleanup(std::function<void()> cleanup) {
    ScreenCleanup() = std::move(cleanup);
}

void SceneMgr::Awake() {
    if (!s_Ins) s_Ins = this;
}

void SceneMgr::OnDestroy() {
    if (s_Ins.Get() == this) s_Ins.Reset();
}

void SceneMgr::LoadLevel(std::string_view level) {
    const int index = zv::SceneManager::BuildIndexOf(level);
    if (index < 0) {
        zv::Log::ErrorF("SceneMgr: there is no scene {}", level);
        return;
    }
    Begin(index);
}

void SceneMgr::LoadLevel(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= zv::SceneManager::RegisteredCount()) {
        zv::Log::ErrorF("SceneMgr: there is no scene of build index {}", buildIndex);
        return;
    }
    Begin(buildIndex);
}

void SceneMgr::Begin(int buildIndex) {
    if (m_Switching) {
        zv::Log::WarningF("SceneMgr: a scene switch is under way; the switch to scene {} is ignored",
                          buildIndex);
        return;
    }
    // Set before the curtain starts to close, so a second request during that fade is refused too.
    // Both exits of Switch clear it; a new exit must do the same.
    m_Switching = true;
    Loading* curtain = Loading::Instance();
    if (!curtain) {
        zv::Log::Warning("SceneMgr: no loading curtain; switching without it");
        StartRoutine(Switch(buildIndex));
        return;
    }
    // The action waits in the curtain's timer and may outlive this component, so it holds a
    // reference that is checked before use instead of a bare this.
    zv::Ref<SceneMgr> self(this);
    curtain->ShowLoadingPage([self, buildIndex] {
        if (SceneMgr* mgr = self.Get()) mgr->StartRoutine(mgr->Switch(buildIndex));
    });
}

zv::Routine SceneMgr::Switch(int buildIndex) {
    m_Load = zv::SceneManager::LoadSceneAsync(buildIndex);
    if (!m_Load) {
        // Another load was queued behind our back; open up again rather than stay dark.
        m_Switching = false;
        if (Loading* curtain = Loading::Instance()) curtain->HideLoadingPage();
        co_return;
    }
    m_Load->SetAllowSceneActivation(false);
    // Activation is held back, so the wait is for 0.9 and not for IsDone(), which is polled once
    // activation is allowed.
    while (m_Load->Progress() < ACTIVATION_PROGRESS)
        co_await zv::NextFrame();
    // Runs before activation, so the clean-up cannot hit screens or assets that the new scene sets
    // up as it starts.
    ClearAllRes();
    m_Load->SetAllowSceneActivation(true);
    while (!m_Load->IsDone())
        co_await zv::NextFrame();
    m_Load.reset();
    // Cleared before the curtain opens: a request made during the opening fade is accepted, and
    // ShowLoadingPage cancels that fade.
    m_Switching = false;
    if (Loading* curtain = Loading::Instance()) curtain->HideLoadingPage();
}

void SceneMgr::ClearAllRes() {
    zv::ArmatureFactory::Instance().Clear();
    if (const auto& cleanup = ScreenCleanup()) cleanup();
    // The assets go last, after the armature data and the screen clean-up.
    ExtensionsStatic::ReleaseAllAsset();
}
