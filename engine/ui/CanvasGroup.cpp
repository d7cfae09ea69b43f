#include "engine/ui/CanvasGroup.h"

#include "engine/ui/RectTransform.h"

namespace zv {

void CanvasGroup::Awake() {
    UiBehaviour::Awake();
    GetRectTransform().SetSlot(this);
}

void CanvasGroup::OnDestroy() {
    if (GetRectTransform().Group() == this) GetRectTransform().SetSlot(static_cast<CanvasGroup*>(nullptr));
}

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    for (const RectTransform* r = RectTransform::Of(obj); r; r = r->ParentRect()) {
        const CanvasGroup* g = r->Group();
        if (!g || !g->IsActiveAndEnabled()) continue;
        if (!g->m_Interactable) return false;
        if (g->m_IgnoreParentGroups) break;
    }
    return true;
}

UiBehaviour* CanvasGroup::CloneTo(GameObject& dst) const {
    CanvasGroup* g = dst.AddComponent<CanvasGroup>();
    g->m_Alpha = m_Alpha;
    g->m_Interactable = m_Interactable;
    g->m_BlocksRaycasts = m_BlocksRaycasts;
    g->m_IgnoreParentGroups = m_IgnoreParentGroups;
    return g;
}

} // namespace zv
