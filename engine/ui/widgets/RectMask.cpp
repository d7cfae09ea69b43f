/*
 * Puts the mask in its element's RectTransform slot on Awake, and empties the slot on destruction
 * if it still holds this mask.
 */
#include "engine/ui/widgets/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace zv {

void RectMask::Awake() {
    UiBehaviour::Awake();
    GetRectTransform().SetSlot(this);
}

void RectMask::OnDestroy() {
    if (GetRectTransform().Mask() == this) GetRectTransform().SetSlot(static_cast<RectMask*>(nullptr));
}

UiBehaviour* RectMask::CloneTo(GameObject& dst) const {
    return CloneAs<RectMask>(dst);
}

} // namespace zv
