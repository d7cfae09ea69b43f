#pragma once
#include "engine/ui/UiBehaviour.h"

namespace zv {

// Sizes an element asks of the layout group above it, in canvas units; a negative value
// leaves that size to the element's own content. IgnoreLayout takes it out of the group.
class LayoutElement : public UiBehaviour {
public:
    bool IgnoreLayout = false;
    float MinWidth = -1, MinHeight = -1;
    float PreferredWidth = -1, PreferredHeight = -1;
    float FlexibleWidth = -1, FlexibleHeight = -1;

    UiBehaviour* CloneTo(GameObject& dst) const override;
};

} // namespace zv
