#pragma once
#include "engine/ui/layout/LayoutGroup.h"

namespace zv {

// What a row or a column is set up with.
struct HorizontalOrVerticalLayoutGroupSettings {
    float Spacing = 0;
    bool ChildControlWidth = true;
    bool ChildControlHeight = true;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;

    bool operator==(const HorizontalOrVerticalLayoutGroupSettings&) const = default;
};

// Children in one row (horizontal) or one column (vertical), spaced. With ChildControl on,
// the group sets the children's sizes from their min, preferred and flexible sizes; with
// ChildForceExpand, children share the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup, public HorizontalOrVerticalLayoutGroupSettings {
public:
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

    bool SameSettings(const UiBehaviour& other) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_Vertical(vertical) {}
    void CopySettings(const UiBehaviour& from) override;

private:
    void ChildSizes(const RectTransform& child, int axis, bool control, bool expand, float& min, float& pref,
                    float& flex) const;
    bool m_Vertical;
};

} // namespace zv
