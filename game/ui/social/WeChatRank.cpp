/*
 * Pops the ranking screen in after the base menu's set-up; closing runs the menu's close response
 * before deactivating the object.
 */
#include "game/ui/social/WeChatRank.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiCanvas.h"

void WeChatRank::Init() {
    UIMenuBase::Init();
    ZoomInWrapper();
}

void WeChatRank::CloseRank() {
    UIResponse_Close();
    Owner().SetActive(false);
}

void WeChatRank::ShowOpenData() {
    if (!CanvasScaler) CanvasScaler = zv::FindObjectOfType<zv::UiCanvas>();
}
