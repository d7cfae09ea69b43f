/*
 * Builds the interface pictures as data, each a name, a description, a size and a function that
 * paints a canvas, then passes the list to WriteDrawings with the sprites/ui/ prefix. Raised
 * pieces go through Plate and dialogs through Panel, so changing either helper restyles every
 * picture built on it. Fixed entries come first in the list; the buttons are then generated by
 * pairing three base colours with the four looks in LOOKS. The painting functions are stored here
 * and not called, so they must own whatever values they use.
 */
#include "tools/art/Interface.h"

#include <cmath>
#include <functional>

#include "tools/art/Drawings.h"

namespace art {
namespace {

// The interface palette.
constexpr Color INK = Rgb(31, 23, 36);
constexpr Color NIGHT = Rgb(38, 48, 78);   // panels
constexpr Color DUSK = Rgb(56, 70, 110);   // panel rims, raised parts
constexpr Color DEEP = Rgb(24, 30, 52);    // insets, tracks
constexpr Color AMBER = Rgb(250, 172, 46); // the main action
constexpr Color TEAL = Rgb(46, 182, 166);  // second actions, selected tabs
constexpr Color CORAL = Rgb(232, 76, 80);  // close, warnings
constexpr Color MIST = Rgb(120, 130, 156); // disabled and unselected faces
constexpr Color CREAM = Rgb(255, 244, 222);

// Plate and Panel subtract LINE from their half sizes, so a thicker outline also shrinks the
// shapes. The arc widths in NoNetwork have the same 3 pixels written in by hand and need changing
// with it.
constexpr float LINE = 3;
constexpr float BUTTON_CORNER = 14;
constexpr float PANEL_CORNER = 22;

Style Outlined(Color fill) {
    return Style{fill, INK, LINE};
}
Style Flat(Color fill) {
    return Style{fill, INK, 0};
}

// A raised plate filling the canvas: a darker lip under it, the face, and a light band
// across its top. `sink` presses it down (the lip shrinks and the face moves down).
void Plate(Canvas& c, Color face, float corner, float sink = 0) {
    const float w = float(c.Width()), h = float(c.Height());
    // The lip is the vertical offset between the two plates, so sink must stay below 6 for the
    // dark one to show. On a 96-pixel button the lower plate spans y 9 to 93; the face spans 3 to
    // 87 at rest and 7 to 91 with a sink of 4.
    const float lip = 6 - sink;
    const Vec2 half{w / 2 - LINE, (h - 6) / 2 - LINE};
    c.RoundRect({w / 2, h / 2 + 3}, half, corner, 0, Outlined(Shade(face, 0.62f)));
    const Vec2 centre{w / 2, h / 2 + 3 - lip};
    c.RoundRect(centre, half, corner, 0, Outlined(face));
    // The band starts 6 pixels under the face's top and is at least 8 pixels tall. For a 96-pixel
    // button at rest half.y is 42, so band.y is 13.44 and the band runs from y 9 to about 36.
    const Vec2 band{half.x - 8, std::max(4.0f, half.y * 0.32f)};
    c.RoundRect({centre.x, centre.y - half.y + band.y + 6}, band, std::min(corner, band.y), 0,
                Flat(WithAlpha(Shade(face, 1.35f), 0.55f)));
}

// A panel: a soft shadow, the body with a lighter rim, and an inner field.
void Panel(Canvas& c, Color body) {
    const float w = float(c.Width()), h = float(c.Height());
    c.RoundRect({w / 2, h / 2 + 4}, {w / 2 - 4, h / 2 - 6}, PANEL_CORNER, 0, Flat(WithAlpha(INK, 0.45f)));
    c.RoundRect({w / 2, h / 2}, {w / 2 - LINE - 2, h / 2 - LINE - 4}, PANEL_CORNER, 0, Outlined(DUSK));
    c.RoundRect({w / 2, h / 2 + 2}, {w / 2 - 14, h / 2 - 16}, PANEL_CORNER - 8, 0, Flat(body));
    c.RoundRect({w / 2, 22}, {w / 2 - 30, 3}, 3, 0, Flat(WithAlpha(Shade(DUSK, 1.4f), 0.7f)));
}

struct Look {
    const char* Name;
    const char* What;
    std::function<Color(Color)> Face;
    float Sink;
};

// Face maps a button's base colour to the look's colour, and Sink goes to Plate. The disabled look
// ignores its argument, so the amber, teal and coral buttons end up with the same mist face.
const Look LOOKS[] = {
    {"normal", "at rest", [](Color c) { return c; }, 0},
    {"hover", "under the mouse (lighter)", [](Color c) { return Shade(c, 1.14f); }, 0},
    {"pressed", "held down (darker, pressed in)", [](Color c) { return Shade(c, 0.82f); }, 4},
    {"disabled", "not available (muted)", [](Color) { return MIST; }, 0},
};

// A cross for close buttons, centred.
void Cross(Canvas& c, Vec2 centre, float size, Color color) {
    c.Capsule({centre.x - size, centre.y - size}, {centre.x + size, centre.y + size}, 6, Outlined(color));
    c.Capsule({centre.x - size, centre.y + size}, {centre.x + size, centre.y - size}, 6, Outlined(color));
}

// The no-network sign: the wireless fan in a round badge, struck through.
void NoNetwork(Canvas& c) {
    const Vec2 centre{160, 160};
    c.Circle(centre, 148, Outlined(DUSK));
    c.Circle(centre, 128, Flat(NIGHT));
    const Vec2 fan{160, 214};
    for (int i = 0; i < 3; ++i) {
        const float r = 40.0f + 36.0f * float(i);
        // Radii come out as 40, 76 and 112. The ink arc is 20 wide and the cream one over it 14,
        // which leaves a 3-pixel ink edge on both sides.
        c.Arc(fan, r, 225, 315, 20, INK);
        c.Arc(fan, r, 225, 315, 14, CREAM);
    }
    c.Circle(fan, 14, Outlined(CREAM));
    c.Capsule({88, 88}, {232, 232}, 11, Outlined(CORAL));
}

// Each under sprites/ui/.
using Sprite = Drawing;

// Every interface sprite of the game; a new screen adds its own here, built from the
// palette and the helpers above so it keeps the one style.
std::vector<Sprite> Sprites() {
    std::vector<Sprite> out = {
        {"panel", "panel of a screen or dialog (560 x 760): navy body in a lighter rim", 560, 760,
         [](Canvas& c) { Panel(c, NIGHT); }},
        {"panel_small", "small dialog panel (480 x 320)", 480, 320, [](Canvas& c) { Panel(c, NIGHT); }},
        {"inset", "sunken field for lists inside a panel (500 x 520)", 500, 520,
         [](Canvas& c) {
             c.RoundRect({250, 260}, {247, 257}, BUTTON_CORNER, 0, Outlined(DEEP));
             c.RoundRect({250, 10}, {236, 4}, 4, 0, Flat(WithAlpha(INK, 0.5f)));
         }},
        {"slot", "card slot of a list or grid (120 x 120)", 120, 120,
         [](Canvas& c) { Plate(c, DUSK, BUTTON_CORNER); }},
        {"tab_off", "tab, not selected (200 x 84): muted face", 200, 84,
         [](Canvas& c) { Plate(c, Shade(MIST, 0.8f), BUTTON_CORNER, 3); }},
        {"tab_on", "tab, selected (200 x 84): teal face, raised", 200, 84,
         [](Canvas& c) {
             Plate(c, TEAL, BUTTON_CORNER);
             // On an 84-pixel tab the face ends at y 75 and the lip at 81, so this strip, y 75 to
             // 81, sits exactly at the lip's height.
             c.RoundRect({100, 78}, {40, 3}, 3, 0, Flat(CREAM));
         }},
        {"tab_hover", "rim drawn over a tab under the mouse (200 x 84)", 200, 84,
         [](Canvas& c) {
             c.RoundRect({100, 42}, {96, 38}, BUTTON_CORNER, 0, Style{zv::Color::Clear(), CREAM, 4});
         }},
        {"scrollbar_track", "scroll bar track (20 x 400)", 20, 400,
         [](Canvas& c) {
             c.RoundRect({10, 200}, {8, 198}, 8, 0, Style{DEEP, INK, 2});
         }},
        {"scrollbar_handle", "scroll bar handle (20 x 120)", 20, 120,
         [](Canvas& c) {
             c.RoundRect({10, 60}, {8, 58}, 8, 0, Style{DUSK, INK, 2});
             c.RoundRect({8, 60}, {2, 48}, 2, 0, Flat(WithAlpha(Shade(DUSK, 1.5f), 0.8f)));
         }},
        {"nonet", "no-network picture (320 x 320): the wireless fan struck through", 320, 320, NoNetwork},
    };
    const struct {
        const char* Name;
        const char* What;
        Color Face;
        int W, H;
        bool Close;
    } buttons[] = {
        {"button_main", "main action button (260 x 96), amber", AMBER, 260, 96, false},
        {"button_second", "second action button (260 x 96), teal", TEAL, 260, 96, false},
        {"button_close", "close button (80 x 80), coral with a cross", CORAL, 80, 80, true},
    };
    for (const auto& b : buttons)
        for (const Look& look : LOOKS) {
            // Copied into locals and captured by value: the buttons table is gone once Sprites
            // returns, before the painting function is called.
            const Color face = look.Face(b.Face);
            const float sink = look.Sink;
            const bool close = b.Close;
            out.push_back(
                {std::string(b.Name) + "_" + look.Name, std::string(b.What) + ", " + look.What, b.W, b.H,
                 [face, sink, close](Canvas& c) {
                     Plate(c, face, BUTTON_CORNER, sink);
                     if (close) Cross(c, {float(c.Width()) / 2, float(c.Height()) / 2 + sink - 1}, 14, CREAM);
                 }});
        }
    return out;
}

} // namespace

bool WriteInterface(const std::string& content, std::vector<Written>& written) {
    return WriteDrawings(content, "sprites/ui/", Sprites(), written);
}

} // namespace art
