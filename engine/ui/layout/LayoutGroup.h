#pragma once
#include <vector>

#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiTypes.h"

namespace zv {

class RectTransform;

// What every layout group is set up with.
struct LayoutGroupSettings {
    UiPadding Padding;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;

    bool operator==(const LayoutGroupSettings&) const = default;
};

// Places the active children of its element. The layout pass (UiSystem) first asks every
// group bottom-up for its sizes along x (CalculateLayoutInput), then top-down places the
// children along x (SetLayout), then the same along y, so a text can wrap to the width it
// was given before its height is asked. Children placed by a group have their anchors,
// position and size along that axis set by it: anchored to the group's top-left.
// Subclass it for other arrangements (a grid with line feeds).
class LayoutGroup : public UiBehaviour, public LayoutGroupSettings {
public:
    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

    float TotalMinSize(int axis) const { return m_TotalMin[axis]; }
    float TotalPreferredSize(int axis) const { return m_TotalPreferred[axis]; }
    float TotalFlexibleSize(int axis) const { return m_TotalFlexible[axis]; }

    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void CopySettings(const UiBehaviour& from) override;

    // The children that take part, gathered when x is calculated.
    const std::vector<RectTransform*>& RectChildren() const { return m_Children; }
    void CollectChildren();
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // 0 start, 0.5 middle, 1 end of the axis (y counts from the top).
    float AlignmentOnAxis(int axis) const;
    // Where content of the given size starts along the axis, padding and alignment applied.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float PaddingOnAxis(int axis) const {
        return axis == 0 ? Padding.Left + Padding.Right : Padding.Top + Padding.Bottom;
    }
    // Puts a child at pos from the group's left (x) or top (y) edge, with the given size,
    // or keeping its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    std::vector<RectTransform*> m_Children;
    float m_TotalMin[2] = {};
    float m_TotalPreferred[2] = {};
    float m_TotalFlexible[2] = {};
};

} // namespace zv
