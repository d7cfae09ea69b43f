#pragma once
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace zv {

// Children left to right in one row.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    UiBehaviour* CloneTo(GameObject& dst) const override;
};

} // namespace zv
