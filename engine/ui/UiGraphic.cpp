/*
 * Ties a graphic to its element's slot from Awake to OnDestroy, and supplies what graphics share:
 * the drawn colour, the rectangle hit test, and the copying and comparing of settings.
 */
#include "engine/ui/UiGraphic.h"

namespace zv {

void UiGraphic::Awake() {
    UiBehaviour::Awake();
    GetRectTransform().SetSlot(this);
}

void UiGraphic::OnDestroy() {
    // Another graphic may hold the slot by now, and clearing it then would leave the element
    // without one.
    if (GetRectTransform().Graphic() == this) GetRectTransform().SetSlot(static_cast<UiGraphic*>(nullptr));
}

Color UiGraphic::DrawColor(float groupAlpha) const {
    return {m_Color.r * m_Tint.r, m_Color.g * m_Tint.g, m_Color.b * m_Tint.b,
            m_Color.a * m_Tint.a * groupAlpha};
}

bool UiGraphic::HitTest(Vec2 local) const {
    return GetRectTransform().CachedRect().Contains(local);
}

void UiGraphic::CopySettings(const UiBehaviour& from) {
    UiBehaviour::CopySettings(from);
    static_cast<UiGraphicSettings&>(*this) = static_cast<const UiGraphic&>(from);
}

bool UiGraphic::SameSettings(const UiBehaviour& other) const {
    if (!UiBehaviour::SameSettings(other)) return false;
    const UiGraphicSettings& mine = *this;
    const UiGraphicSettings& theirs = static_cast<const UiGraphic&>(other);
    return mine == theirs;
}

} // namespace zv
