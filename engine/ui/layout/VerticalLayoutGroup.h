#pragma once
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace zv {

// Children top to bottom in one column.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    UiBehaviour* CloneTo(GameObject& dst) const override;
};

} // namespace zv
