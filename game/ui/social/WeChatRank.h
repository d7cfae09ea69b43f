#pragma once
#include "engine/core/Ref.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class RawImage;
class UiCanvas;
} // namespace zv

// The friends' ranking, shown as an overlay from the main menu. The ranking itself comes
// from the WeChat builds' open data; here the screen only pops in and closes.
class WeChatRank : public UIMenuBase {
public:
    // Where the ranking picture goes.
    zv::Ref<zv::RawImage> RankBody;
    // The canvas the ranking is laid out on; looked up the first time it is needed.
    zv::Ref<zv::UiCanvas> CanvasScaler;

    void Init() override;
    // The close button: leaves the overlays and hides the screen.
    void CloseRank();
    void ShowRank() {}
    void ShowOpenData();
};
