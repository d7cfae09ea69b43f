/*
 * Lowers the owner's upper anchor once, at start, by the share of the screen height that the safe
 * area's y takes up.
 */
#include "game/frame/startup/FixScreen.h"

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/RectTransform.h"

float FixScreen::UpperAnchorFor(const zv::Rect& safeArea, float screenHeight) {
    if (screenHeight <= 0) return 1.0f;
    // With y = 100 on a screen 2000 high the anchor is 1 - 0.05 = 0.95.
    return 1.0f - safeArea.y / screenHeight;
}

void FixScreen::Start() {
    zv::RectTransform* rect = zv::RectTransform::Of(Owner());
    if (!rect) return;
    const float upper =
        UpperAnchorFor(zv::Device::SafeArea(), static_cast<float>(zv::Device::ScreenHeight()));
    rect->SetAnchorMax({1.0f, upper});
}
