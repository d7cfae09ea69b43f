#pragma once
#include "engine/ui/layout/LayoutGroup.h"

namespace zv {

// What a grid is set up with.
struct GridLayoutGroupSettings {
    enum class Corner : std::uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis : std::uint8_t { Horizontal, Vertical };
    enum class Constraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize{100, 100};
    Vec2 Spacing;
    Corner StartCorner = Corner::UpperLeft;
    Axis StartAxis = Axis::Horizontal;
    Constraint ConstraintKind = Constraint::Flexible;
    int ConstraintCount = 2; // at least 1

    bool operator==(const GridLayoutGroupSettings&) const = default;
};

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup, public GridLayoutGroupSettings {
public:
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
};

} // namespace zv
