/*
 * Limits how often banners return within one scene. Closes are counted as their messages arrive,
 * and a show is refused once the count is too high. Both paths first run NoteScene, so the count
 * belongs to the scene now active.
 */
#include "game/ads/MetaAdBannerADMgr.h"

#include "engine/core/SceneManager.h"

void MetaAdBannerADMgr::NoteScene() {
    const zv::Scene* scene = zv::SceneManager::ActiveScene();
    const zv::RefHandle now = scene ? scene->Handle() : zv::RefHandle{};
    if (!(now == m_Scene)) closeCount = 0;
    m_Scene = now;
}

bool MetaAdBannerADMgr::ADShow() {
    NoteScene();
    // After four closes 4 > 4 is false and the show goes on; the fifth close blocks it.
    if (closeCount > 4) return false;
    return MetaAdADMgrBase::ADShow();
}

zv::AndroidMessages::Table MetaAdBannerADMgr::Messages() {
    zv::AndroidMessages::Table t;
    t.push_back(
        {"MetaAdBannerAdShow", [this](std::string_view) { Report(&ADMgr::TriggerADShow, "ADVIDEO_SHOW"); }});
    LogOnly(t, "MetaAdBannerAdClick");
    // Counted whether or not the manager is there to hear of it.
    t.push_back({"MetaAdBannerAdClosed", [this](std::string_view) {
                     Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE");
                     // Must come before the increment: in a new scene the reset would otherwise
                     // wipe out this very close.
                     NoteScene();
                     ++closeCount;
                 }});
    t.push_back({"MetaAdBannerAdShowFail", [this](std::string_view text) { LoadFailed(text); }});
    return t;
}
