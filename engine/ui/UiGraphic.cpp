#include "engine/ui/UiGraphic.h"

namespace zv {

void UiGraphic::Awake() {
    UiBehaviour::Awake();
    GetRectTransform().SetSlot(this);
}

void UiGraphic::OnDestroy() {
    if (GetRectTransform().Graphic() == this) GetRectTransform().SetSlot(static_cast<UiGraphic*>(nullptr));
}

Color UiGraphic::DrawColor(float groupAlpha) const {
    return {m_Color.r * m_Tint.r, m_Color.g * m_Tint.g, m_Color.b * m_Tint.b,
            m_Color.a * m_Tint.a * groupAlpha};
}

bool UiGraphic::HitTest(Vec2 local) const {
    return GetRectTransform().CachedRect().Contains(local);
}

void UiGraphic::CopyGraphic(const UiGraphic& o) {
    m_Color = o.m_Color;
    m_Tint = o.m_Tint;
    m_RaycastTarget = o.m_RaycastTarget;
}

} // namespace zv
