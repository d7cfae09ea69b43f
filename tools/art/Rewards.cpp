#include "tools/art/Rewards.h"

#include <cmath>
#include <functional>

#include "tools/art/Drawings.h"

namespace art {
namespace {

const Color INK = Rgb(12, 14, 22);
const Color GOLD = Rgb(251, 178, 10);
const Color CREAM = Rgb(255, 244, 222);
const Color NIGHT = Rgb(38, 48, 78);
const Color VIOLET = Rgb(150, 92, 230);
const Color TEAL = Rgb(64, 200, 190);

float W(const Canvas& c) {
    return static_cast<float>(c.Width());
}
float H(const Canvas& c) {
    return static_cast<float>(c.Height());
}

// A pass cell: a rounded plate with a light band on top and a darker lip below.
void Plate(Canvas& c, Color body, Color rim) {
    const float w = W(c), h = H(c);
    c.RoundRect({w / 2, h / 2 + 2}, {w / 2 - 4, h / 2 - 5}, 16, 0, Style{Shade(body, 0.6f), INK, 3});
    c.RoundRect({w / 2, h / 2}, {w / 2 - 4, h / 2 - 6}, 16, 0, Style{body, rim, 3});
    c.RoundRect({w / 2, 14}, {w / 2 - 18, 4}, 4, 0, Style{WithAlpha(CREAM, 0.18f), {}, 0});
    // The icon's round bed on the left.
    c.Circle({66, h / 2 - 2}, 40, Style{Shade(body, 0.75f), WithAlpha(rim, 0.6f), 2});
}

void FreeCell(Canvas& c) {
    Plate(c, Rgb(44, 58, 92), Rgb(92, 110, 156));
}
void AdvancedCell(Canvas& c) {
    Plate(c, Rgb(72, 50, 104), GOLD);
}

// The cover of a level not claimed yet: a dark veil with a padlock in the middle.
void CellLock(Canvas& c) {
    const float w = W(c), h = H(c);
    c.RoundRect({w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, 16, 0, Style{WithAlpha(INK, 0.62f), {}, 0});
    const Vec2 mid{w / 2, h / 2 + 6};
    c.Arc({mid.x, mid.y - 12}, 13, 180, 360, 6, Rgb(200, 208, 228));
    c.RoundRect(mid, {20, 16}, 5, 0, Style{Rgb(200, 208, 228), INK, 3});
    c.Circle({mid.x, mid.y - 2}, 4, Style{INK, {}, 0});
    c.RoundRect({mid.x, mid.y + 6}, {2, 6}, 1, 0, Style{INK, {}, 0});
}

void Limit(Canvas& c) {
    const float w = W(c), h = H(c);
    c.Polygon({{2, 2}, {w - 2, 2}, {w - 10, h / 2}, {w - 2, h - 2}, {2, h - 2}},
              Style{Rgb(228, 76, 64), INK, 2.5f});
}

// The middle currency: a gold coin with a star.
void MiddleCoin(Canvas& c) {
    const float w = W(c);
    const Vec2 mid{w / 2, w / 2};
    c.Circle(mid, w / 2 - 3, Style{GOLD, INK, 3});
    c.Circle(mid, w / 2 - 9, Style{Shade(GOLD, 0.85f), Shade(GOLD, 0.6f), 2});
    c.Polygon(StarPoints(mid, w * 0.26f, w * 0.11f, 5, -90),
              Style{Shade(GOLD, 1.25f), Shade(GOLD, 0.55f), 1.5f});
}

// The high currency: a violet crystal.
void HighGem(Canvas& c) {
    const float w = W(c), h = H(c);
    c.Polygon({{w / 2, 3}, {w - 6, h * 0.38f}, {w / 2, h - 3}, {6, h * 0.38f}}, Style{VIOLET, INK, 3});
    c.Polygon({{w / 2, 9}, {w * 0.7f, h * 0.38f}, {w / 2, h * 0.62f}, {w * 0.3f, h * 0.38f}},
              Style{Shade(VIOLET, 1.35f), {}, 0});
    c.Capsule({w * 0.36f, h * 0.3f}, {w * 0.44f, h * 0.2f}, 2, Style{WithAlpha(CREAM, 0.8f), {}, 0});
}

// A permanent stat boost: a green arrow over a shield.
void StatBoost(Canvas& c) {
    const float w = W(c), h = H(c);
    c.Polygon({{w / 2, h - 6}, {10, h * 0.55f}, {12, 14}, {w - 12, 14}, {w - 10, h * 0.55f}},
              Style{NIGHT, INK, 3});
    c.Polygon({{w / 2, 18},
               {w - 20, h * 0.5f},
               {w * 0.62f, h * 0.5f},
               {w * 0.62f, h - 20},
               {w * 0.38f, h - 20},
               {w * 0.38f, h * 0.5f},
               {20, h * 0.5f}},
              Style{Rgb(40, 209, 33), INK, 3});
}

// The lottery's scale: five bands, the middle one widest in value; band edges at |x| = 50,
// 115, 160 and 215 of its 430 units, drawn at 1 pixel per unit.
void Scale(Canvas& c) {
    const float w = W(c), h = H(c), mid = w / 2;
    const struct {
        float From, To;
        Color Body;
    } bands[] = {{160, 215, Rgb(86, 120, 200)},
                 {115, 160, Rgb(64, 180, 120)},
                 {50, 115, Rgb(240, 160, 40)},
                 {0, 50, Rgb(228, 76, 64)}};
    c.RoundRect({mid, h / 2}, {mid - 1, h / 2 - 1}, 10, 0, Style{NIGHT, INK, 3});
    for (const auto& b : bands) {
        const float half = (b.To - b.From) / 2;
        for (float side : {-1.0f, 1.0f}) {
            if (b.From == 0 && side > 0) continue;
            const float centre = b.From == 0 ? mid : mid + side * (b.From + half);
            const float halfWidth = b.From == 0 ? b.To : half;
            c.RoundRect({centre, h / 2}, {halfWidth - 1.5f, h / 2 - 6}, 4, 0,
                        Style{b.Body, Shade(b.Body, 0.55f), 2});
            c.RoundRect({centre, 10}, {halfWidth - 5, 2.5f}, 2, 0, Style{WithAlpha(CREAM, 0.3f), {}, 0});
        }
    }
}

// The cursor: a cream pointer, tip up into the scale.
void Cursor(Canvas& c) {
    const float w = W(c), h = H(c);
    c.Polygon({{w / 2, 3}, {w - 4, h * 0.45f}, {w - 4, h - 4}, {4, h - 4}, {4, h * 0.45f}},
              Style{CREAM, INK, 3});
    c.RoundRect({w / 2, h * 0.7f}, {w / 2 - 9, 3}, 2, 0, Style{TEAL, {}, 0});
}

// The diamond bar's trough: the fill is drawn over it.
void BarTrough(Canvas& c) {
    const float w = W(c), h = H(c);
    c.RoundRect({w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, h / 2 - 2, 0, Style{WithAlpha(NIGHT, 0.9f), INK, 3});
    c.RoundRect({w / 2, h * 0.3f}, {w / 2 - 12, 2}, 2, 0, Style{WithAlpha(CREAM, 0.22f), {}, 0});
}

} // namespace

bool WriteRewards(const std::string& content, std::vector<Written>& written) {
    const Drawing pictures[] = {
        {"ui/pass/cell_free", "free-track cell of the level pass", 260, 110, FreeCell},
        {"ui/pass/cell_advanced", "advanced-track cell of the level pass", 260, 110, AdvancedCell},
        {"ui/pass/cell_lock", "veil and padlock over a pass cell not claimed yet", 256, 104, CellLock},
        {"ui/pass/limit", "limit mark of a pass cell", 60, 28, Limit},
        {"ui/pass/currency_middle", "middle currency (coin)", 64, 64, MiddleCoin},
        {"ui/pass/currency_high", "high currency (crystal)", 64, 64, HighGem},
        {"ui/pass/reward_stat", "pass reward: a permanent stat boost", 96, 96, StatBoost},
        {"ui/lottery/scale", "the lottery's multiplier scale (x2 x3 x4 x5 x4 x3 x2)", 430, 60, Scale},
        {"ui/lottery/cursor", "the lottery's cursor", 30, 44, Cursor},
        {"ui/lottery/bar", "trough of the diamond bar", 300, 30, BarTrough},
    };
    return WriteDrawings(content, "sprites/", pictures, written);
}

} // namespace art
