#pragma once

namespace zv {

class RectTransform;

// The sizes an element offers a layout along an axis (0 x, 1 y), in canvas units: a
// LayoutElement's values where set, else its own layout group's totals, else what its
// graphic wants (a text's lines, an image's sprite). Preferred is never below min.
class LayoutUtility {
public:
    static float MinSize(const RectTransform& rect, int axis);
    static float PreferredSize(const RectTransform& rect, int axis);
    static float FlexibleSize(const RectTransform& rect, int axis);
    // Whether the element takes part in its parent's layout (active, not ignored).
    static bool TakesPart(const RectTransform& rect);
};

} // namespace zv
