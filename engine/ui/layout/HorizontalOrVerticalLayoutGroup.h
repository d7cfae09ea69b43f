#pragma once
#include "engine/ui/layout/LayoutGroup.h"

namespace zv {

// Children in one row (horizontal) or one column (vertical), spaced. With ChildControl on,
// the group sets the children's sizes from their min, preferred and flexible sizes; with
// ChildForceExpand, children share the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing = 0;
    bool ChildControlWidth = true;
    bool ChildControlHeight = true;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_Vertical(vertical) {}
    void CopyHv(const HorizontalOrVerticalLayoutGroup& o);

private:
    void ChildSizes(const RectTransform& child, int axis, bool control, bool expand, float& min, float& pref,
                    float& flex) const;
    bool m_Vertical;
};

} // namespace zv
