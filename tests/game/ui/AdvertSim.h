#pragma once
// The advert networks of the simulated Android side, as a release build over it meets them.
#include <memory>
#include <optional>

#include "android/AndroidSim.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"

namespace gameui::test {

// The simulator installed, with no messages pending and the build taken for a release one.
inline std::unique_ptr<zv::sim::AndroidSim> InstallAndroidSim() {
    zv::AndroidMessages::Reset();
    zv::SetDevelopmentBuildOverride(false);
    auto sim = std::make_unique<zv::sim::AndroidSim>();
    sim->Install();
    return sim;
}

// Takes out a simulator InstallAndroidSim made, if there is one.
inline void UninstallAndroidSim(std::unique_ptr<zv::sim::AndroidSim>& sim) {
    if (!sim) return;
    zv::AndroidMessages::Reset();
    sim->Uninstall();
    zv::SetDevelopmentBuildOverride(std::nullopt);
}

// The advert manager and its listener, on an object kept across scenes.
inline ADMgr* MakeAdvertManager() {
    zv::GameObject* root = zv::GameObject::Create("Advertising");
    zv::DontDestroyOnLoad(root);
    ADMgr* mgr = root->AddComponent<ADMgr>();
    root->AddComponent<ADMgrListener>();
    return mgr;
}

} // namespace gameui::test
