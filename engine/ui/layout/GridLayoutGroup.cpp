/*
 * Reports the room a grid of equal cells needs and then places the children in it. The x
 * calculation gathers the children, and the later steps work on that list. Flexible grids derive
 * their rows from the element's current width, so the y calculation has to follow the x placement.
 * SetLayout gives only widths on the x pass and fixes every position on the y pass, when both
 * sides of the element are known.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace zv {

UiBehaviour* GridLayoutGroup::CloneTo(GameObject& dst) const {
    return CloneAs<GridLayoutGroup>(dst);
}

void GridLayoutGroup::CopySettings(const UiBehaviour& from) {
    LayoutGroup::CopySettings(from);
    static_cast<GridLayoutGroupSettings&>(*this) = static_cast<const GridLayoutGroup&>(from);
}

bool GridLayoutGroup::SameSettings(const UiBehaviour& other) const {
    if (!LayoutGroup::SameSettings(other)) return false;
    const GridLayoutGroupSettings& mine = *this;
    const GridLayoutGroupSettings& theirs = static_cast<const GridLayoutGroup&>(other);
    return mine == theirs;
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int count = int(RectChildren().size());
    // Used as a divisor below, so a count of 0 or less is treated as 1.
    int constraint = std::max(1, ConstraintCount);
    if (axis == 0) {
        CollectChildren();
        count = int(RectChildren().size());
        int minColumns = 1, prefColumns = 1;
        if (ConstraintKind == Constraint::FixedColumnCount) {
            minColumns = prefColumns = constraint;
        } else if (ConstraintKind == Constraint::FixedRowCount) {
            // Seven children in 3 rows need ceil(2.333) = 3 columns. The small subtraction keeps a
            // rounding error in an even division from adding a column.
            minColumns = prefColumns = int(std::ceil(float(count) / float(constraint) - 0.001f));
        } else {
            minColumns = 1;
            // Prefers a roughly square grid: 10 children give ceil(3.16) = 4 columns.
            prefColumns = int(std::ceil(std::sqrt(float(count))));
        }
        float pad = PaddingOnAxis(0);
        // A run of n cells has n - 1 gaps, so one spacing comes off: 3 columns of 100 with spacing
        // 10 need 110 * 3 - 10 = 320, plus padding.
        SetLayoutInputForAxis(pad + (CellSize.x + Spacing.x) * float(minColumns) - Spacing.x,
                              pad + (CellSize.x + Spacing.x) * float(prefColumns) - Spacing.x, -1, 0);
        return;
    }
    int minRows;
    if (ConstraintKind == Constraint::FixedColumnCount) {
        minRows = int(std::ceil(float(count) / float(constraint) - 0.001f));
    } else if (ConstraintKind == Constraint::FixedRowCount) {
        minRows = constraint;
    } else {
        float width = GetRectTransform().Size().x;
        // Adding one spacing to the width makes up for the last cell having no gap after it. With
        // cells of 100, spacing 10 and no padding, a width of 350 gives floor(360 / 110) = 3
        // columns. The 0.001 keeps an exact fit from rounding down.
        int columns = std::max(
            1, int(std::floor((width - PaddingOnAxis(0) + Spacing.x + 0.001f) / (CellSize.x + Spacing.x))));
        minRows = int(std::ceil(float(count) / float(columns)));
    }
    float space = PaddingOnAxis(1) + (CellSize.y + Spacing.y) * float(minRows) - Spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    const auto& children = RectChildren();
    if (axis == 0) {
        // Sizes along x now; every position once both axes are known.
        for (RectTransform* c : children)
            SetChildAlongAxis(*c, 0, 0, CellSize.x);
        return;
    }
    int count = int(children.size());
    // Leaving early also protects the clamps below, whose upper bound must be at least 1.
    if (count == 0) return;
    Vec2 size = GetRectTransform().Size();
    int constraint = std::max(1, ConstraintCount);
    int cellsX = 1, cellsY = 1;
    if (ConstraintKind == Constraint::FixedColumnCount) {
        cellsX = constraint;
        // Integer division rounded up: 8 children in 3 columns take 2 full rows and 1 more.
        if (count > cellsX) cellsY = count / cellsX + (count % cellsX > 0 ? 1 : 0);
    } else if (ConstraintKind == Constraint::FixedRowCount) {
        cellsY = constraint;
        if (count > cellsY) cellsX = count / cellsY + (count % cellsY > 0 ? 1 : 0);
    } else {
        // When cell plus spacing does not advance, any number of cells fits; this also avoids
        // dividing by zero.
        cellsX = CellSize.x + Spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, int(std::floor((size.x - PaddingOnAxis(0) + Spacing.x + 0.001f) /
                                                  (CellSize.x + Spacing.x))));
        cellsY = CellSize.y + Spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, int(std::floor((size.y - PaddingOnAxis(1) + Spacing.y + 0.001f) /
                                                  (CellSize.y + Spacing.y))));
    }
    // The corner's number holds two flags: odd values start at the right, values from 2 at the
    // bottom. LowerRight is 3, which gives 1 and 1.
    int cornerX = int(StartCorner) % 2, cornerY = int(StartCorner) / 2;
    int perMain, actualX, actualY;
    if (StartAxis == Axis::Horizontal) {
        perMain = cellsX;
        // Counts only the columns and rows in use, so alignment moves the occupied block: 2
        // children in a grid with room for 5 columns are aligned as 2 columns.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, int(std::ceil(float(count) / float(perMain))));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, int(std::ceil(float(count) / float(perMain))));
    }
    Vec2 required{float(actualX) * CellSize.x + float(actualX - 1) * Spacing.x,
                  float(actualY) * CellSize.y + float(actualY - 1) * Spacing.y};
    Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        // With 3 cells per row, child 4 lands in column 1 of row 1; the vertical start axis swaps
        // the two roles.
        if (StartAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Mirrors within the occupied block, so in 3 columns a child from column 0 moves to column
        // 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        // Sets x again although this is the y pass, because the x pass left every child at 0.
        SetChildAlongAxis(*children[std::size_t(i)], 0, start.x + (CellSize.x + Spacing.x) * float(px),
                          CellSize.x);
        SetChildAlongAxis(*children[std::size_t(i)], 1, start.y + (CellSize.y + Spacing.y) * float(py),
                          CellSize.y);
    }
}

} // namespace zv
