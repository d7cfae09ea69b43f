/*
 * Lays children out in a grid in which a second group starts on a fresh line, by skipping the
 * cells left over in the line before it. CalculateLayoutInput reports the size first, counting the
 * rows of both groups; SetLayout then turns each child's index into a slot, the slot into a column
 * and row, and those into a position. The height pass uses the children gathered by the width
 * pass, so axis 0 has to come before axis 1.
 */
#include "game/ui/controls/MyGridLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

// Rounds up for a count of 0 or more: 7 over 3 gives 3, 6 over 3 gives 2. The wide type keeps the
// sum from overflowing when CellsIn has returned INT_MAX.
long long CeilDiv(long long a, long long b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}

// Cells that fit along an axis of the given room; no limit when a cell takes no room.
int CellsIn(float room, float padding, float cell, float spacing) {
    if (cell + spacing <= 0) return INT_MAX;
    // One spacing is added to the room because n cells have only n - 1 gaps. With room 310,
    // padding 20, cells of 90 and spacing 10, this is 300 / 100, so 3 cells; the 0.001 keeps
    // rounding from turning an exact fit into 2.
    return std::max(1, int(std::floor((room - padding + spacing + 0.001f) / (cell + spacing))));
}

} // namespace

void MyGridLayout::SetLineFeedNum(int value) {
    LineFeedNum = value;
    zv::UiSystem::ForceRebuildLayoutImmediate(GetRectTransform());
}

long long MyGridLayout::LineFeedGap(long long n, int count) const {
    if (LineFeedNum <= 0 || LineFeedNum >= count || n <= 0) return 0;
    const long long rest = LineFeedNum % n;
    return rest == 0 ? 0 : n - rest;
}

void MyGridLayout::CalculateLayoutInput(int axis) {
    if (axis == 0) {
        GridLayoutGroup::CalculateLayoutInput(0); // the standard width, and the children
        return;
    }
    const int count = int(RectChildren().size());
    const int constraint = std::max(1, ConstraintCount);
    long long rows;
    if (ConstraintKind == Constraint::FixedRowCount) {
        rows = constraint;
    } else {
        // Without a fixed count the current width decides the cells per row, so the width must be
        // settled before the height is asked for.
        const long long perRow =
            ConstraintKind == Constraint::FixedColumnCount
                ? constraint
                : CellsIn(GetRectTransform().Size().x, PaddingOnAxis(0), CellSize.x, Spacing.x);
        // Each group rounds up on its own: 9 children, a feed at 4 and 3 per row take 2 + 2 rows,
        // where the plain grid takes 3.
        if (StartAxis == Axis::Horizontal && LineFeedNum > 0 && LineFeedNum < count)
            rows = CeilDiv(LineFeedNum, perRow) + CeilDiv(count - LineFeedNum, perRow);
        else
            rows = CeilDiv(count, perRow);
    }
    // The last row has no spacing after it: 3 rows of 50 with spacing 10 and padding 20 come to 20
    // + 180 - 10 = 190.
    const float space = PaddingOnAxis(1) + (CellSize.y + Spacing.y) * float(rows) - Spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

// Places both axes in one call whichever axis is asked for, since column and row come from the
// same slot.
void MyGridLayout::SetLayout(int) {
    const auto& children = RectChildren();
    const int count = int(children.size());
    // Besides having nothing to place, an empty grid would give the clamps below an upper bound
    // under their lower one.
    if (count == 0) return;
    const zv::Vec2 size = GetRectTransform().Size();
    const int constraint = std::max(1, ConstraintCount);
    long long cellsX = 1, cellsY = 1;
    if (ConstraintKind == Constraint::FixedColumnCount) {
        cellsX = constraint;
        cellsY = count > cellsX ? CeilDiv(count, cellsX) : 1;
    } else if (ConstraintKind == Constraint::FixedRowCount) {
        cellsY = constraint;
        cellsX = count > cellsY ? CeilDiv(count, cellsY) : 1;
    } else {
        cellsX = CellsIn(size.x, PaddingOnAxis(0), CellSize.x, Spacing.x);
        cellsY = CellsIn(size.y, PaddingOnAxis(1), CellSize.y, Spacing.y);
    }
    const bool horizontal = StartAxis == Axis::Horizontal;
    const long long n = horizontal ? cellsX : cellsY;
    const long long gap = LineFeedGap(n, count);
    // Lines the children take, the line feed's included.
    const long long lines = CeilDiv(count + gap, n);
    // A fixed count along one axis derives the other from the children; the lines the line
    // feed adds belong to it, so the block holds them all.
    if (ConstraintKind == Constraint::FixedColumnCount && horizontal) cellsY = std::max(cellsY, lines);
    if (ConstraintKind == Constraint::FixedRowCount && !horizontal) cellsX = std::max(cellsX, lines);
    long long usedX, usedY;
    if (horizontal) {
        // The block covers the cells in use rather than those that would fit: 3 children in a row
        // with room for 5 are aligned as a block 3 wide.
        usedX = std::clamp<long long>(cellsX, 1, count);
        usedY = std::clamp<long long>(cellsY, 1, std::max(1LL, lines));
    } else {
        usedY = std::clamp<long long>(cellsY, 1, count);
        usedX = std::clamp<long long>(cellsX, 1, std::max(1LL, lines));
    }
    const zv::Vec2 required{float(usedX) * CellSize.x + float(usedX - 1) * Spacing.x,
                            float(usedY) * CellSize.y + float(usedY - 1) * Spacing.y};
    const zv::Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    const bool right = StartCorner == Corner::UpperRight || StartCorner == Corner::LowerRight;
    const bool lower = StartCorner == Corner::LowerLeft || StartCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // The shift applies to the second group only: with n = 4 and a feed at 6, child 5 stays in
        // slot 5 while child 6 moves to slot 8.
        const long long slot = LineFeedNum > 0 && i >= LineFeedNum ? i + gap : i;
        long long column = horizontal ? slot % n : slot / n;
        long long row = horizontal ? slot / n : slot % n;
        // Mirrors within the used block, so with 4 columns in use column 0 becomes 3.
        if (right) column = usedX - 1 - column;
        if (lower) row = usedY - 1 - row;
        zv::RectTransform& child = *children[std::size_t(i)];
        SetChildAlongAxis(child, 0, start.x + (CellSize.x + Spacing.x) * float(column), CellSize.x);
        SetChildAlongAxis(child, 1, start.y + (CellSize.y + Spacing.y) * float(row), CellSize.y);
    }
}

zv::UiBehaviour* MyGridLayout::CloneTo(zv::GameObject& dst) const {
    return CloneAs<MyGridLayout>(dst);
}

void MyGridLayout::CopySettings(const zv::UiBehaviour& from) {
    zv::GridLayoutGroup::CopySettings(from);
    static_cast<MyGridLayoutSettings&>(*this) = static_cast<const MyGridLayout&>(from);
}

bool MyGridLayout::SameSettings(const zv::UiBehaviour& other) const {
    // The base settings are compared first; the cast below is unchecked and needs `other` to be a
    // MyGridLayout.
    if (!zv::GridLayoutGroup::SameSettings(other)) return false;
    const MyGridLayoutSettings& mine = *this;
    const MyGridLayoutSettings& theirs = static_cast<const MyGridLayout&>(other);
    return mine == theirs;
}
