/*
 * Paints five pictures for the roster and form screens and writes them under sprites/ui/menus/
 * through WriteDrawings. The painting functions are independent and keep no state. TextField and
 * SelectedRing follow the canvas size, while the other three use fixed coordinates that belong to
 * the size given in the table.
 */
#include "tools/art/MenuForms.h"

#include <functional>

#include "tools/art/Drawings.h"

namespace art {
namespace {

const Color INK = Rgb(12, 14, 22);
const Color GOLD = Rgb(251, 178, 10);

void TextField(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.RoundRect({w * 0.5f, h * 0.5f}, {w * 0.5f - 3, h * 0.5f - 3}, 14, 0,
                {Rgb(16, 20, 32), Rgb(74, 84, 116), 3});
    // A shadow along the top edge: the box reads as sunk into the panel.
    c.RoundRect({w * 0.5f, 9}, {w * 0.5f - 10, 3}, 3, 0, {WithAlpha(INK, 0.5f), WithAlpha(INK, 0), 0});
}

void SelectedRing(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    // The fill has alpha 0, so only the gold edge is painted and the slot under it stays visible.
    // The second, lighter ring sits 5 pixels further in, with its corner cut from 14 to 10 to stay
    // about parallel.
    c.RoundRect({w * 0.5f, h * 0.5f}, {w * 0.5f - 4, h * 0.5f - 4}, 14, 0, {WithAlpha(GOLD, 0), GOLD, 6});
    c.RoundRect({w * 0.5f, h * 0.5f}, {w * 0.5f - 9, h * 0.5f - 9}, 10, 0,
                {WithAlpha(GOLD, 0), WithAlpha(Shade(GOLD, 1.3f), 0.6f), 2});
}

void Advert(Canvas& c) {
    c.RoundRect({20, 20}, {16, 13}, 5, 0, {Rgb(228, 76, 64), INK, 2.5f});
    c.Polygon({{16, 13}, {16, 27}, {27, 20}}, {Rgb(255, 244, 222), INK, 0});
}

void Arrow(Canvas& c) {
    c.Polygon({{6, 15}, {22, 15}, {22, 7}, {35, 20}, {22, 33}, {22, 25}, {6, 25}}, {GOLD, INK, 2.5f});
}

void Clock(Canvas& c) {
    c.Circle({48, 48}, 42, {Rgb(236, 240, 248), INK, 4});
    c.Circle({48, 48}, 34, {WithAlpha(Rgb(200, 208, 228), 0.5f), WithAlpha(INK, 0), 0});
    c.Capsule({48, 48}, {48, 22}, 3.5f, {INK, INK, 0});
    c.Capsule({48, 48}, {66, 56}, 3.5f, {Rgb(228, 76, 64), Rgb(228, 76, 64), 0});
    // Painted last, to cover the point where both hands start.
    c.Circle({48, 48}, 5, {INK, INK, 0});
}

} // namespace

bool WriteMenuForms(const std::string& content, std::vector<Written>& written) {
    const Drawing pictures[] = {
        {"ui/menus/input_field", "text-field box of the identity and feedback forms", 460, 72, TextField},
        {"ui/menus/slot_selected", "ring round the selected roster slot", 110, 110, SelectedRing},
        {"ui/menus/advert", "advert mark of the unlock button", 40, 40, Advert},
        {"ui/menus/arrow", "arrow from the current to the next level", 40, 40, Arrow},
        {"ui/menus/clock", "clock of the play-time notice", 96, 96, Clock},
    };
    return WriteDrawings(content, "sprites/", pictures, written);
}

} // namespace art
