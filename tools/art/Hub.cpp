/*
 * Paints six small interface pictures and saves them under sprites/ui/hub. Each painter layers
 * shapes from back to front on a canvas whose size WriteHub picks, taking most of its measures
 * from that size. All six are drawn first and then saved in a chain that stops at the first
 * failure, leaving the files already written in place.
 */
#include "tools/art/Hub.h"

#include <cmath>

#include "tools/art/Canvas.h"
#include "tools/art/Drawings.h"

namespace art {

namespace {

constexpr Color INK = Rgb(31, 23, 36);
constexpr Color NIGHT = Rgb(38, 48, 78);
constexpr Color DUSK = Rgb(56, 70, 110);
constexpr Color GOLD = Rgb(255, 196, 52);
constexpr Color CREAM = Rgb(255, 244, 222);
constexpr Color TEAL = Rgb(46, 182, 166);
constexpr Color STEEL = Rgb(150, 160, 184);
constexpr float LINE = 3;
constexpr float PI = 3.14159265f;

// A five-pointed star in gold with a light spark on its upper left arm.
void Star(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    // The centre sits one pixel low because the lower tips reach down less than the top tip
    // reaches up: at 40 pixels wide, the tips span from y = 4 to about 34.8.
    const Vec2 mid{w / 2, w / 2 + 1};
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Even steps are tips and odd steps are notches; a 40-pixel canvas gives radii of 17 and
        // 9.
        const float r = (i % 2 == 0) ? w / 2 - 3 : w / 4 - 1;
        const float a = -PI / 2 + static_cast<float>(i) * PI / 5;
        points.push_back({mid.x + r * std::cos(a), mid.y + r * std::sin(a)});
    }
    c.Polygon(points, Style{GOLD, INK, LINE});
    c.Circle({mid.x - w * 0.12f, mid.y - w * 0.1f}, w * 0.06f, Style{WithAlpha(CREAM, 0.9f), {}, 0});
}

// A padlock on a round dark badge: the mark of a locked offer.
void LockBadge(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const Vec2 mid{w / 2, w / 2};
    c.Circle(mid, w / 2 - 2, Style{WithAlpha(NIGHT, 0.95f), INK, LINE});
    // With y down, 180 to 360 runs over the top and forms the shackle. Its ends sit level with the
    // top edge of the body (both at y = 19.36 on 44 pixels), so the body has to be drawn
    // afterwards to cover the round caps.
    c.Arc({mid.x, mid.y - w * 0.06f}, w * 0.16f, 180, 360, w * 0.07f, GOLD);
    c.RoundRect({mid.x, mid.y + w * 0.1f}, {w * 0.22f, w * 0.16f}, 3, 0, Style{GOLD, INK, 2});
    c.Circle({mid.x, mid.y + w * 0.08f}, w * 0.04f, Style{INK, {}, 0});
}

// A long dark tray with a teal rim, behind the weapon slots.
void Strip(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // The shadow goes first and sits three pixels lower: on a 120-pixel canvas it ends at y = 118
    // and the tray at 114, so a thin dark edge shows below.
    c.RoundRect({w / 2, h / 2 + 3}, {w / 2 - 3, h / 2 - 5}, 18, 0, Style{WithAlpha(INK, 0.45f), {}, 0});
    c.RoundRect({w / 2, h / 2}, {w / 2 - 4, h / 2 - 6}, 18, 0,
                Style{WithAlpha(NIGHT, 0.92f), Shade(TEAL, 0.8f), LINE});
    c.RoundRect({w / 2, 14}, {w / 2 - 28, 3}, 3, 0, Style{WithAlpha(Shade(TEAL, 1.3f), 0.6f), {}, 0});
}

// A soft banner for a line of text: dark in the middle, fading at both ends.
void Banner(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.RoundRect({w / 2, h / 2}, {w / 2 - 4, h / 2 - 4}, h / 2 - 4, 0, Style{WithAlpha(INK, 0.55f), {}, 0});
    // Being 36 pixels shorter at each end, this layer leaves only the fainter one showing there.
    // Where the two fills overlap, the alpha is 0.8 + 0.55 * 0.2 = 0.91.
    c.RoundRect({w / 2, h / 2}, {w / 2 - 40, h / 2 - 8}, h / 2 - 8, 0,
                Style{WithAlpha(DUSK, 0.8f), WithAlpha(GOLD, 0.8f), 2});
}

// A round badge with an upward chevron: the level-ups waiting for a choice.
void LevelBadge(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const Vec2 mid{w / 2, w / 2};
    c.Circle(mid, w / 2 - 2, Style{TEAL, INK, LINE});
    c.Circle(mid, w / 2 - 9, Style{Shade(TEAL, 0.75f), {}, 0});
    // The points run around the chevron in order, and the fifth, just below the centre, cuts the
    // notch into its underside.
    c.Polygon({{mid.x - w * 0.2f, mid.y + w * 0.08f},
               {mid.x, mid.y - w * 0.16f},
               {mid.x + w * 0.2f, mid.y + w * 0.08f},
               {mid.x + w * 0.1f, mid.y + w * 0.14f},
               {mid.x, mid.y + w * 0.02f},
               {mid.x - w * 0.1f, mid.y + w * 0.14f}},
              Style{CREAM, INK, 2});
}

// The stats column of the info panel: a quiet inset.
void StatsBack(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.RoundRect({w / 2, h / 2}, {w / 2 - 3, h / 2 - 3}, 14, 0,
                Style{WithAlpha(Shade(NIGHT, 0.7f), 0.9f), STEEL, 2});
}

} // namespace

bool WriteHub(const std::string& content, std::vector<Written>& written) {
    // The star, lock and badge painters read only the width, so their canvases must be square.
    Canvas star(40, 40), lock(44, 44), strip(560, 120), banner(460, 56), badge(64, 64), stats(240, 440);
    Star(star);
    LockBadge(lock);
    Strip(strip);
    Banner(banner);
    LevelBadge(badge);
    StatsBack(stats);
    return Save(star, content, "sprites/ui/hub/recommend.png",
                "hub: the mark of an offer that suits the build", written) &&
           Save(lock, content, "sprites/ui/hub/lock_mark.png", "hub: the mark of a locked offer", written) &&
           Save(strip, content, "sprites/ui/hub/weapon_strip.png",
                "hub: the tray behind the owned-weapon list", written) &&
           Save(banner, content, "sprites/ui/hub/tip_banner.png", "hub: the banner of the rest-phase tip",
                written) &&
           Save(badge, content, "sprites/ui/hub/level_badge.png", "hub: the badge of the pending level-ups",
                written) &&
           Save(stats, content, "sprites/ui/hub/stats_back.png", "hub: the stats column of the info panel",
                written);
}

} // namespace art
