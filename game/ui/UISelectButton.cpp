/*
 * Shows a button's state by looking up colours and sprites in arrays indexed by state, leaving a
 * widget as it was where an array is too short. The same arrays and widget references are its
 * settings, which the clone methods copy, compare and then point at the clone's own widgets.
 */
#include "game/ui/UISelectButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void UISelectButton::SetState(int select) {
    // Refused before the unsigned cast: with two images, -1 would wrap and give image 1 the index
    // 1, a wrong but valid sprite.
    if (select < 0) {
        zv::Log::WarningF("UISelectButton {}: no state {}", Owner().Name(), select);
        return;
    }
    const auto state = std::size_t(select);
    if (zv::Image* b = bg.Get(); b && state < colorBg.size()) b->SetColor(colorBg[state]);
    if (zv::Text* t = text.Get(); t && state < colorText.size()) t->SetColor(colorText[state]);
    const std::size_t n = images.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The stride is the image count: with three images, state 1 of image 2 reads sprites[1 + 2
        // * 3], which is index 7.
        const std::size_t index = state + i * n;
        if (index >= sprites.size()) {
            zv::Log::WarningF("UISelectButton {}: no sprite {} for image {} in state {} ({} sprites)",
                              Owner().Name(), index, i, select, sprites.size());
            continue;
        }
        if (zv::Image* image = images[i].Get()) image->SetSprite(sprites[index]);
    }
}

void UISelectButton::SetColorState(std::string_view title, int select) {
    if (zv::Text* t = text.Get()) t->SetText(title);
    SetState(select);
}

zv::UiBehaviour* UISelectButton::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UISelectButton>(dst);
}

void UISelectButton::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    static_cast<UISelectButtonSettings&>(*this) = static_cast<const UISelectButton&>(from);
}

bool UISelectButton::SameSettings(const zv::UiBehaviour& other) const {
    if (!zv::UiBehaviour::SameSettings(other)) return false;
    const UISelectButtonSettings& mine = *this;
    const UISelectButtonSettings& theirs = static_cast<const UISelectButton&>(other);
    return mine == theirs;
}

void UISelectButton::RemapClone(const zv::UiCloneMap& map) {
    // Until this runs, the copied references still name the widgets of the source button.
    bg = map.Map(bg);
    text = map.Map(text);
    for (auto& image : images)
        image = map.Map(image);
}
