/*
 * Draws the in-game display icons and bar troughs at fixed pixel sizes, saving each picture before
 * starting the next. The first failed save ends the run with false, and files written before it
 * stay. Coin is the shared base of three icons, and the last of them adds a skull on top.
 */
#include "tools/art/Hud.h"

#include "tools/art/Canvas.h"
#include "tools/art/Drawings.h"

namespace art {

namespace {

constexpr Color INK = Rgb(31, 23, 36);
constexpr Color NIGHT = Rgb(38, 48, 78);
constexpr Color GOLD = Rgb(255, 196, 52);
constexpr Color CREAM = Rgb(255, 244, 222);
constexpr Color BONE = Rgb(236, 228, 210);
constexpr float LINE = 3;

// A dark rounded trough with a light lip: the fills are drawn over it.
void BarFrame(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // A corner equal to the half height makes the ends full half circles.
    c.RoundRect({w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, h / 2 - 2, 0,
                Style{WithAlpha(NIGHT, 0.85f), INK, LINE});
    c.RoundRect({w / 2, h / 2 - h * 0.22f}, {w / 2 - 10, 2}, 2, 0, Style{WithAlpha(CREAM, 0.25f), {}, 0});
}

void Coin(Canvas& c, Color body) {
    const float w = static_cast<float>(c.Width());
    const Vec2 mid{w / 2, w / 2};
    c.Circle(mid, w / 2 - 3, Style{body, INK, LINE});
    // The rim is a fixed 7 pixels while the bar below scales with the width. At 56 pixels the
    // radii are 25 and 18 with a bar half height of 14; at 40 they are 17 and 10, and the bar just
    // reaches the inner disc's edge.
    c.Circle(mid, w / 2 - 10, Style{Shade(body, 0.85f), Shade(body, 0.6f), 2});
    c.RoundRect(mid, {3, w / 4}, 2, 0, Style{Shade(body, 1.2f), {}, 0});
}

void Skull(Canvas& c, Vec2 at, float r) {
    c.Circle(at, r, Style{BONE, INK, 2});
    // The jaw overlaps the head and, for r = 10, sticks out 1.5 pixels below it. The eyes come
    // last so that neither shape can cover them.
    c.RoundRect({at.x, at.y + r * 0.8f}, {r * 0.55f, r * 0.35f}, 2, 0, Style{BONE, INK, 2});
    c.Circle({at.x - r * 0.38f, at.y + r * 0.05f}, r * 0.24f, Style{INK, {}, 0});
    c.Circle({at.x + r * 0.38f, at.y + r * 0.05f}, r * 0.24f, Style{INK, {}, 0});
}

} // namespace

bool WriteHud(const std::string& content, std::vector<Written>& written) {
    Canvas bar(300, 34);
    BarFrame(bar);
    if (!Save(bar, content, "sprites/ui/hud/bar_frame.png", "HUD bar trough (300 x 34)", written))
        return false;
    Canvas coin(56, 56);
    Coin(coin, GOLD);
    if (!Save(coin, content, "sprites/ui/hud/materials.png", "materials counter icon (56 x 56)", written))
        return false;
    Canvas bonus(40, 40);
    Coin(bonus, Rgb(120, 220, 255));
    if (!Save(bonus, content, "sprites/ui/hud/bonus.png", "uncollected bonus materials icon (40 x 40)",
              written))
        return false;

    Canvas life(84, 14);
    // The outline adds one pixel around the 40 x 5 half size, which leaves a one-pixel margin on
    // all sides.
    life.RoundRect({42, 7}, {40, 5}, 4, 0, Style{WithAlpha(INK, 0.8f), INK, 2});
    if (!Save(life, content, "sprites/ui/hud/lifebar_frame.png", "life bar trough over an actor (84 x 14)",
              written))
        return false;

    Canvas base(200, 200);
    base.Circle({100, 100}, 96, Style{WithAlpha(NIGHT, 0.45f), WithAlpha(CREAM, 0.7f), 4});
    // A fill with zero alpha leaves the disc underneath untouched, so only the ring is added.
    base.Circle({100, 100}, 60, Style{Color{0, 0, 0, 0}, WithAlpha(CREAM, 0.25f), 2});
    if (!Save(base, content, "sprites/ui/hud/stick_base.png", "movement stick base (200 x 200)", written))
        return false;
    Canvas knob(80, 80);
    knob.Circle({40, 40}, 36, Style{WithAlpha(CREAM, 0.9f), INK, LINE});
    // The tip is the point with the smallest y, which is up on screen.
    knob.Polygon({{40, 10}, {28, 30}, {52, 30}}, Style{Rgb(46, 182, 166), INK, 2});
    if (!Save(knob, content, "sprites/ui/hud/stick_knob.png", "movement stick knob, pointing up (80 x 80)",
              written))
        return false;

    Canvas kill(48, 48);
    Coin(kill, GOLD);
    // Drawn over the coin and three pixels above its centre, as the jaw hangs below the head.
    Skull(kill, {24, 21}, 10);
    return Save(kill, content, "Image/UI/Weapon/Weapon_10012.png",
                "kill-for-gold icon beside a damage number (48 x 48)", written);
}

} // namespace art
