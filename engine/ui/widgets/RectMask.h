#pragma once
#include "engine/ui/UiBehaviour.h"

namespace zv {

// Clips everything below this element to its rectangle (its screen bounding box when
// rotated): scroll view viewports, masks. Pointer events outside it miss what it clips.
class RectMask : public UiBehaviour {
public:
    UiBehaviour* CloneTo(GameObject& dst) const override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace zv
