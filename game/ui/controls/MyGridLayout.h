#pragma once
#include "engine/ui/layout/GridLayoutGroup.h"

// What a grid with a line feed adds to the grid settings.
struct MyGridLayoutSettings {
    int LineFeedNum = 1;

    bool operator==(const MyGridLayoutSettings&) const = default;
};

// The standard grid with a line feed: the children before index LineFeedNum are laid out
// as usual, and the child at LineFeedNum starts a fresh row (a fresh column for the
// vertical start axis), the rest following it. When the first group fills its last row
// exactly, the second starts on the very next row: no empty row between them. The rows
// the line feed adds count everywhere: in the height the grid asks for, in the block that
// the child alignment places, and in the flip of the lower start corners. LineFeedNum of 0
// or less, or at or above the number of children, gives the plain grid.
class MyGridLayout : public zv::GridLayoutGroup, public MyGridLayoutSettings {
public:
    // Stores the value and lays the grid out again at once.
    void SetLineFeedNum(int value);

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;

private:
    // Empty cells the line feed leaves before child LineFeedNum, with n cells per line.
    long long LineFeedGap(long long n, int count) const;
};
