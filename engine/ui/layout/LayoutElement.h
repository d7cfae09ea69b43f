#pragma once
#include "engine/ui/UiBehaviour.h"

namespace zv {

// What a layout element asks for.
struct LayoutElementSettings {
    bool IgnoreLayout = false;
    float MinWidth = -1, MinHeight = -1;
    float PreferredWidth = -1, PreferredHeight = -1;
    float FlexibleWidth = -1, FlexibleHeight = -1;

    bool operator==(const LayoutElementSettings&) const = default;
};

// Sizes an element asks of the layout group above it, in canvas units; a negative value
// leaves that size to the element's own content. IgnoreLayout takes it out of the group.
class LayoutElement : public UiBehaviour, public LayoutElementSettings {
public:
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
};

} // namespace zv
