/*
 * Copies and compares the sizes an element asks for, base settings first; LayoutUtility reads the
 * fields directly, so no size is worked out here.
 */
#include "engine/ui/layout/LayoutElement.h"

namespace zv {

UiBehaviour* LayoutElement::CloneTo(GameObject& dst) const {
    return CloneAs<LayoutElement>(dst);
}

void LayoutElement::CopySettings(const UiBehaviour& from) {
    UiBehaviour::CopySettings(from);
    static_cast<LayoutElementSettings&>(*this) = static_cast<const LayoutElement&>(from);
}

bool LayoutElement::SameSettings(const UiBehaviour& other) const {
    if (!UiBehaviour::SameSettings(other)) return false;
    const LayoutElementSettings& mine = *this;
    const LayoutElementSettings& theirs = static_cast<const LayoutElement&>(other);
    return mine == theirs;
}

} // namespace zv
