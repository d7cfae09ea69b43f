#include "engine/ui/layout/LayoutElement.h"

namespace zv {

UiBehaviour* LayoutElement::CloneTo(GameObject& dst) const {
    LayoutElement* e = dst.AddComponent<LayoutElement>();
    e->IgnoreLayout = IgnoreLayout;
    e->MinWidth = MinWidth;
    e->MinHeight = MinHeight;
    e->PreferredWidth = PreferredWidth;
    e->PreferredHeight = PreferredHeight;
    e->FlexibleWidth = FlexibleWidth;
    e->FlexibleHeight = FlexibleHeight;
    return e;
}

} // namespace zv
