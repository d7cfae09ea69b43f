/*
 * Registers each group in its element's RectTransform slot, so that AllowsInteraction can walk up
 * the parents and read the groups without searching components.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/RectTransform.h"

namespace zv {

void CanvasGroup::Awake() {
    UiBehaviour::Awake();
    GetRectTransform().SetSlot(this);
}

void CanvasGroup::OnDestroy() {
    // Clears the slot only if it still holds this group, since another may have registered after
    // it. The cast selects the CanvasGroup overload of SetSlot.
    if (GetRectTransform().Group() == this) GetRectTransform().SetSlot(static_cast<CanvasGroup*>(nullptr));
}

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    for (const RectTransform* r = RectTransform::Of(obj); r; r = r->ParentRect()) {
        const CanvasGroup* g = r->Group();
        // A disabled or inactive group is passed over entirely, its ignore flag included.
        if (!g || !g->IsActiveAndEnabled()) continue;
        // Tested before the ignore flag: a group that ignores its parents can still refuse by
        // itself.
        if (!g->m_Interactable) return false;
        if (g->m_IgnoreParentGroups) break;
    }
    return true;
}

UiBehaviour* CanvasGroup::CloneTo(GameObject& dst) const {
    return CloneAs<CanvasGroup>(dst);
}

void CanvasGroup::CopySettings(const UiBehaviour& from) {
    UiBehaviour::CopySettings(from);
    // Assigns the settings base alone, leaving the rest of the component untouched.
    static_cast<CanvasGroupSettings&>(*this) = static_cast<const CanvasGroup&>(from);
}

bool CanvasGroup::SameSettings(const UiBehaviour& other) const {
    if (!UiBehaviour::SameSettings(other)) return false;
    const CanvasGroupSettings& mine = *this;
    const CanvasGroupSettings& theirs = static_cast<const CanvasGroup&>(other);
    return mine == theirs;
}

} // namespace zv
