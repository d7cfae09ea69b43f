/*
 * Describes the loose sprites as lists of drawings, one function for each group; WriteItems joins
 * them, adds the floor tile and passes the lot to WriteDrawings under sprites/. Each entry holds a
 * path with its subfolder, a description, a canvas size and a function that paints shapes in pixel
 * coordinates, with y growing downward. Later shapes cover earlier ones, so the order of calls
 * inside a drawing decides what lies in front. Nearly every coordinate is a fixed number tied to
 * the entry's canvas size, so resizing a canvas means reworking its shapes.
 */
#include "tools/art/Items.h"

#include <cmath>
#include <functional>

#include "engine/core/Random.h"
#include "tools/art/Drawings.h"

namespace art {
namespace {

constexpr Color INK = Rgb(31, 23, 36);
constexpr Color WHITE = Rgb(255, 255, 255);
constexpr Color STEEL = Rgb(196, 206, 222);
constexpr Color WOOD = Rgb(160, 105, 60);
constexpr Color GOLD = Rgb(255, 204, 64);
constexpr Color RED = Rgb(232, 64, 72);

// The default suits larger bodies; small parts pass a thinner width, such as 1.5 for the arrow's
// shaft of radius 1.8, where 3 pixels of ink would leave little of the fill.
Style Fill(Color c, float width = 3) {
    return Style{c, INK, width};
}
Style Flat(Color c) {
    return Style{c, INK, 0};
}

// Each under sprites/.
using Item = Drawing;

// Weapons point right with the grip near the middle, so the centre pivot turns them in hand.
std::vector<Item> Weapons() {
    return {
        {"weapons/primitive_club", "Primitive: wooden club", 120, 48,
         [](Canvas& c) {
             // The handle goes first and runs to x 60, under the head that starts at x 54, so no
             // gap opens at the joint.
             c.Capsule({14, 26}, {60, 24}, 6, Fill(Shade(WOOD, 0.8f)));
             c.Polygon({{54, 18}, {106, 8}, {114, 24}, {106, 40}, {54, 32}}, Fill(WOOD));
             c.Circle({88, 18}, 3, Flat(Shade(WOOD, 0.7f)));
             c.Circle({98, 30}, 2.5f, Flat(Shade(WOOD, 0.7f)));
         }},
        {"weapons/precise_crossbow", "Precise: crossbow", 120, 72,
         [](Canvas& c) {
             c.RoundRect({60, 36}, {44, 6}, 4, 0, Fill(WOOD));
             // The bow is an ink arc 6 wide with a brown one 3 wide on it, leaving 1.5 pixels of
             // outline on each side. Zero degrees points right, so -70 to 70 bulges toward the tip
             // and ends near (80, 8) and (80, 64), where the two halves of the string start.
             c.Arc({70, 36}, 30, -70, 70, 6, INK);
             c.Arc({70, 36}, 30, -70, 70, 3, Rgb(110, 80, 50));
             c.Capsule({80, 8}, {50, 36}, 1, Flat(Rgb(230, 230, 230)));
             c.Capsule({80, 64}, {50, 36}, 1, Flat(Rgb(230, 230, 230)));
             c.Polygon({{96, 30}, {114, 36}, {96, 42}}, Fill(STEEL, 2.5f));
             c.RoundRect({30, 44}, {6, 10}, 3, -15, Fill(Shade(WOOD, 0.8f)));
         }},
        {"weapons/heavy_greatsword", "Heavy: greatsword", 140, 48,
         [](Canvas& c) {
             c.Polygon({{50, 15}, {124, 16}, {136, 24}, {124, 32}, {50, 33}}, Fill(STEEL));
             c.Capsule({56, 24}, {120, 24}, 1.5f, Flat(Shade(STEEL, 0.8f)));
             // The guard covers x 41 to 51 and so hides the blade's flat end at x 50; paint it
             // after the blade.
             c.RoundRect({46, 24}, {5, 20}, 3, 0, Fill(GOLD));
             c.Capsule({14, 24}, {40, 24}, 5, Fill(Rgb(110, 60, 40)));
             c.Circle({10, 24}, 6, Fill(GOLD));
         }},
        {"weapons/ethereal_staff", "Ethereal: staff with a glowing orb", 130, 56,
         [](Canvas& c) {
             c.Capsule({10, 28}, {96, 28}, 4.5f, Fill(Rgb(110, 80, 150)));
             // The glow has to come before the orb, or it would wash over the orb's outline and
             // highlight.
             c.Glow({108, 28}, 26, Rgb(160, 220, 255, 200));
             c.Circle({108, 28}, 13, Fill(Rgb(150, 220, 255)));
             c.Circle({104, 24}, 4, Flat(WHITE));
             c.Arc({108, 28}, 17, 200, 340, 3, Rgb(110, 80, 150));
         }},
        {"weapons/gun_pistol", "Gun: pistol", 96, 64,
         [](Canvas& c) {
             c.RoundRect({50, 22}, {34, 10}, 4, 0, Fill(Rgb(90, 96, 110)));
             c.RoundRect({84, 22}, {5, 6}, 2, 0, Fill(Rgb(60, 64, 74)));
             c.RoundRect({30, 40}, {9, 16}, 4, 12, Fill(Rgb(120, 80, 50)));
             // Angles grow clockwise on this downward y axis, so 0 to 180 is the lower half of the
             // ring and hangs under the slide as a trigger guard.
             c.Arc({46, 34}, 8, 0, 180, 3, INK);
             c.Capsule({26, 18}, {66, 18}, 1.5f, Flat(Rgb(150, 156, 170)));
         }},
        {"weapons/support_shield", "Support: round shield", 80, 80,
         [](Canvas& c) {
             c.Circle({40, 40}, 34, Fill(Rgb(70, 130, 210), 3.5f));
             c.Circle({40, 40}, 24, Fill(STEEL, 2.5f));
             c.Polygon(StarPoints({40, 40}, 14, 6, 4, 0), Fill(GOLD, 2));
         }},
        {"weapons/unarmed_glove", "Unarmed: boxing glove", 80, 64,
         [](Canvas& c) {
             c.RoundRect({20, 32}, {12, 14}, 5, 0, Fill(WHITE));
             // The glove's left edge is at x 22 and the cuff reaches x 32, so the glove has to be
             // painted over the cuff.
             c.Ellipse({48, 32}, {26, 24}, 0, Fill(RED, 3.5f));
             c.Ellipse({44, 20}, {12, 8}, -10, Fill(Shade(RED, 1.2f), 2.5f));
             c.Ellipse({56, 26}, {6, 4}, 20, Flat(Shade(RED, 1.5f)));
         }},
        {"weapons/blunt_hammer", "Blunt: war hammer", 120, 72,
         [](Canvas& c) {
             c.Capsule({10, 36}, {84, 36}, 5, Fill(WOOD));
             c.RoundRect({94, 36}, {16, 30}, 6, 0, Fill(Rgb(130, 136, 150), 3.5f));
             c.RoundRect({94, 36}, {17, 6}, 2, 0, Fill(GOLD, 2.5f));
         }},
        {"weapons/elemental_wand", "Elemental: fire wand", 110, 56,
         [](Canvas& c) {
             c.Capsule({10, 30}, {76, 30}, 4, Fill(Rgb(70, 50, 40)));
             c.Glow({90, 28}, 24, Rgb(255, 160, 60, 200));
             c.Polygon({{78, 30}, {88, 8}, {92, 18}, {100, 10}, {104, 30}, {92, 42}},
                       Fill(Rgb(255, 120, 40)));
             c.Polygon({{86, 30}, {92, 18}, {98, 30}, {92, 38}}, Flat(Rgb(255, 230, 110)));
         }},
        {"weapons/tool_wrench", "Tool: wrench", 110, 48,
         [](Canvas& c) {
             c.Capsule({14, 24}, {78, 24}, 6, Fill(STEEL));
             // An open jaw: a thick ring with its gap toward the tip.
             c.Arc({90, 24}, 11, 50, 310, 16, INK);
             // Ink at 16 and steel at 10 leave 3 pixels of outline on each side, the same as
             // Fill's default. The arc runs from 50 to 310 degrees, so the 100 degrees left open
             // are centred on the right.
             c.Arc({90, 24}, 11, 50, 310, 10, STEEL);
             c.Circle({14, 24}, 4, Flat(Shade(STEEL, 0.7f)));
         }},
        {"weapons/blade_sword", "Blade: short sword", 120, 40,
         [](Canvas& c) {
             c.Polygon({{40, 13}, {104, 14}, {116, 20}, {104, 26}, {40, 27}}, Fill(STEEL));
             c.Capsule({46, 20}, {102, 20}, 1, Flat(WHITE));
             c.RoundRect({36, 20}, {4, 14}, 2, 0, Fill(Rgb(120, 80, 50)));
             c.Capsule({12, 20}, {32, 20}, 4.5f, Fill(Rgb(70, 50, 90)));
         }},
        {"weapons/explosive_launcher", "Explosive: grenade launcher", 130, 64,
         [](Canvas& c) {
             c.RoundRect({66, 26}, {48, 13}, 6, 0, Fill(Rgb(80, 120, 70)));
             c.RoundRect({110, 26}, {8, 16}, 4, 0, Fill(Rgb(60, 80, 56)));
             c.RoundRect({40, 46}, {8, 14}, 3, 10, Fill(Rgb(60, 64, 74)));
             c.Circle({62, 26}, 6, Fill(GOLD, 2));
         }},
        {"weapons/medical_syringe", "Medical: syringe", 120, 40,
         [](Canvas& c) {
             c.RoundRect({56, 20}, {30, 9}, 3, 0, Fill(Rgb(220, 240, 250)));
             c.RoundRect({50, 20}, {20, 6}, 2, 0, Flat(Rgb(110, 230, 140)));
             c.RoundRect({20, 20}, {5, 13}, 2, 0, Fill(STEEL));
             c.Capsule({10, 20}, {20, 20}, 2.5f, Fill(STEEL));
             c.Capsule({86, 20}, {114, 20}, 1.5f, Fill(STEEL, 1.5f));
         }},
        {"weapons/medieval_spear", "Medieval: spear", 150, 40,
         [](Canvas& c) {
             c.Capsule({8, 20}, {116, 20}, 4, Fill(WOOD));
             // The fourth point, (116, 20), cuts a notch into the back of the head, exactly where
             // the shaft's line ends; the red collar then covers the joint from x 108 to 116.
             c.Polygon({{110, 10}, {146, 20}, {110, 30}, {116, 20}}, Fill(STEEL));
             c.RoundRect({112, 20}, {4, 7}, 2, 0, Fill(RED, 2));
         }},
    };
}

std::vector<Item> Projectiles() {
    // Shots with a front and a back, such as the arrow, the needle and the fireball, point right
    // as the weapons do; a new one has to do the same to turn alike.
    return {
        {"projectiles/bullet", "player bullet", 36, 20,
         [](Canvas& c) {
             c.Glow({18, 10}, 12, Rgb(255, 230, 120, 160));
             c.Capsule({8, 10}, {26, 10}, 5, Fill(Rgb(255, 220, 90), 2));
         }},
        {"projectiles/arrow", "arrow (crossbow)", 64, 20,
         [](Canvas& c) {
             c.Capsule({10, 10}, {50, 10}, 1.8f, Fill(WOOD, 1.5f));
             c.Polygon({{48, 4}, {62, 10}, {48, 16}}, Fill(STEEL, 2));
             c.Polygon({{4, 4}, {16, 10}, {4, 16}, {10, 10}}, Fill(RED, 1.5f));
         }},
        {"projectiles/magic_orb", "ethereal orb", 40, 40,
         [](Canvas& c) {
             c.Glow({20, 20}, 20, Rgb(150, 220, 255, 220));
             c.Circle({20, 20}, 9, Fill(Rgb(200, 240, 255), 2));
         }},
        {"projectiles/fireball", "elemental fireball", 52, 36,
         [](Canvas& c) {
             c.Glow({32, 18}, 18, Rgb(255, 150, 50, 200));
             c.Polygon({{6, 18}, {24, 8}, {40, 8}, {46, 18}, {40, 28}, {24, 28}}, Fill(Rgb(255, 110, 40), 2));
             c.Circle({36, 18}, 7, Flat(Rgb(255, 230, 120)));
         }},
        {"projectiles/grenade", "explosive grenade", 32, 32,
         [](Canvas& c) {
             c.Circle({16, 17}, 11, Fill(Rgb(80, 120, 70)));
             c.RoundRect({16, 6}, {5, 3}, 1, 0, Fill(STEEL, 2));
             c.Circle({12, 13}, 3, Flat(Rgb(130, 170, 110)));
         }},
        {"projectiles/enemy_spit", "monster shot", 32, 32,
         [](Canvas& c) {
             c.Glow({16, 16}, 16, Rgb(200, 80, 255, 200));
             c.Circle({16, 16}, 8, Fill(Rgb(220, 120, 255), 2.5f));
             c.Circle({13, 13}, 2.5f, Flat(WHITE));
         }},
        {"projectiles/enemy_bolt", "monster bolt (watchers)", 40, 24,
         [](Canvas& c) {
             c.Glow({24, 12}, 14, Rgb(120, 255, 200, 200));
             c.Capsule({8, 12}, {32, 12}, 5, Fill(Rgb(150, 255, 210), 2));
             c.Circle({30, 12}, 3, Flat(WHITE));
         }},
        {"projectiles/enemy_needle", "monster needle (cactus)", 40, 16,
         [](Canvas& c) {
             c.Capsule({6, 8}, {28, 8}, 2, Fill(Rgb(120, 170, 80), 1.5f));
             c.Polygon({{26, 4}, {38, 8}, {26, 12}}, Fill(Rgb(230, 230, 190), 1.5f));
         }},
        {"projectiles/explosion", "explosion burst", 96, 96,
         [](Canvas& c) {
             c.Glow({48, 48}, 48, Rgb(255, 200, 80, 220));
             c.Polygon(StarPoints({48, 48}, 40, 24, 10, 0), Fill(Rgb(255, 140, 40), 3));
             // Eight points inside ten, so the spikes of the two stars do not line up all the way
             // round.
             c.Polygon(StarPoints({48, 48}, 24, 14, 8, 20), Flat(Rgb(255, 230, 120)));
         }},
    };
}

std::vector<Item> Pickups() {
    return {
        {"pickups/coin", "coin (the run's material)", 32, 32,
         [](Canvas& c) {
             c.Circle({16, 16}, 12, Fill(GOLD, 2.5f));
             // Uses Style directly because the inner ring is outlined in dark gold, where Fill
             // would use ink.
             c.Circle({16, 16}, 7, Style{Shade(GOLD, 1.15f), Shade(GOLD, 0.7f), 2});
             c.Capsule({14, 12}, {14, 20}, 1.2f, Flat(Shade(GOLD, 0.7f)));
         }},
        {"pickups/coin_2", "coin, turning (the run's material)", 32, 32,
         [](Canvas& c) {
             // Same canvas, centre and height as the full coin, but 7 instead of 12 pixels in half
             // width, so the coin looks turned and does not shift when one picture replaces the
             // other.
             c.Ellipse({16, 16}, {7, 12}, 0, Fill(GOLD, 2.5f));
             c.Capsule({16, 9}, {16, 23}, 1.2f, Flat(Shade(GOLD, 0.7f)));
         }},
        {"pickups/coin_3", "coin with a gem (the run's material)", 32, 32,
         [](Canvas& c) {
             c.Circle({16, 16}, 12, Fill(Shade(GOLD, 0.95f), 2.5f));
             c.Polygon({{16, 9}, {22, 16}, {16, 23}, {10, 16}}, Fill(Rgb(120, 230, 140), 1.5f));
         }},
        {"pickups/food", "food (an apple)", 40, 40,
         [](Canvas& c) {
             c.Circle({20, 23}, 13, Fill(RED));
             c.Capsule({20, 10}, {22, 4}, 1.5f, Fill(Rgb(110, 70, 40), 1.5f));
             c.Ellipse({27, 8}, {6, 3}, -25, Fill(Rgb(100, 200, 90), 2));
             c.Ellipse({14, 18}, {3, 5}, 20, Flat(Shade(RED, 1.5f)));
         }},
        {"pickups/fruit", "fruit of a garden (a pear)", 40, 40,
         [](Canvas& c) {
             c.Circle({20, 27}, 11, Fill(Rgb(190, 210, 70)));
             // The neck circle spans y 8 to 22 and overlaps the body, which starts at y 16; both
             // need the same fill to read as one fruit.
             c.Circle({20, 15}, 7, Fill(Rgb(190, 210, 70)));
             c.Capsule({20, 8}, {21, 3}, 1.5f, Fill(Rgb(110, 70, 40), 1.5f));
             c.Ellipse({26, 6}, {5, 2.5f}, -25, Fill(Rgb(100, 200, 90), 2));
             c.Ellipse({15, 24}, {3, 5}, 15, Flat(Rgb(230, 240, 150)));
         }},
        {"pickups/box", "loot box (crate)", 44, 44,
         [](Canvas& c) {
             c.RoundRect({22, 22}, {18, 18}, 4, 0, Fill(WOOD));
             c.Capsule({6, 22}, {38, 22}, 2, Flat(Shade(WOOD, 0.7f)));
             c.Capsule({22, 6}, {22, 38}, 2, Flat(Shade(WOOD, 0.7f)));
             c.RoundRect({22, 22}, {5, 5}, 1, 0, Fill(STEEL, 2));
         }},
        {"pickups/legendary_box", "legendary loot box", 48, 48,
         [](Canvas& c) {
             c.Glow({24, 24}, 24, Rgb(255, 220, 100, 160));
             c.RoundRect({24, 25}, {17, 16}, 4, 0, Fill(Rgb(150, 70, 200)));
             c.Capsule({9, 25}, {39, 25}, 2.5f, Flat(GOLD));
             c.Capsule({24, 10}, {24, 40}, 2.5f, Flat(GOLD));
             c.Polygon(StarPoints({24, 25}, 7, 3, 5, 0), Fill(GOLD, 1.5f));
         }},
        {"pickups/diamond", "diamond", 36, 36,
         [](Canvas& c) {
             c.Polygon({{8, 13}, {13, 6}, {23, 6}, {28, 13}, {18, 30}}, Fill(Rgb(110, 220, 250)));
             c.Polygon({{13, 13}, {18, 7}, {23, 13}, {18, 26}}, Flat(Rgb(200, 245, 255)));
             c.Capsule({9, 13}, {27, 13}, 1, Flat(Rgb(60, 160, 210)));
         }},
    };
}

std::vector<Item> Structures() {
    return {
        {"structures/turret", "turret (aims its barrel)", 72, 72,
         [](Canvas& c) {
             c.RoundRect({36, 54}, {24, 12}, 5, 0, Fill(Rgb(100, 106, 120)));
             c.Circle({36, 36}, 17, Fill(Rgb(80, 160, 220)));
             // The barrel points right, like the weapons. It is painted after the dome and starts
             // at x 42, inside the dome's x 19 to 53, so it seems to come out of the front.
             c.RoundRect({56, 32}, {14, 5}, 2, 0, Fill(Rgb(90, 96, 110)));
             c.Circle({31, 31}, 5, Flat(Rgb(160, 210, 240)));
         }},
        {"structures/flame_turret", "flame turret (a nozzle with a pilot flame)", 72, 72,
         [](Canvas& c) {
             c.RoundRect({36, 54}, {24, 12}, 5, 0, Fill(Rgb(100, 106, 120)));
             c.Circle({36, 36}, 17, Fill(Rgb(214, 92, 48)));
             c.RoundRect({55, 32}, {12, 7}, 3, 0, Fill(Rgb(90, 96, 110)));
             // Centred one pixel past the nozzle's end at x 67 and painted after it, so the light
             // falls on the nozzle's tip as well.
             c.Glow({68, 32}, 6, Rgb(255, 200, 90, 220));
             c.Circle({31, 31}, 5, Flat(Rgb(250, 190, 120)));
         }},
        {"structures/mine", "land mine", 48, 32,
         [](Canvas& c) {
             c.Ellipse({24, 20}, {20, 9}, 0, Fill(Rgb(90, 96, 80)));
             c.Circle({24, 14}, 5, Fill(RED, 2));
         }},
        {"structures/bot", "wandering bot", 56, 56,
         [](Canvas& c) {
             // The rod itself is ink, so it takes no outline. It runs from the head's top edge at
             // y 14 up to y 6, where the red bulb covers its tip.
             c.Capsule({28, 14}, {28, 6}, 1.5f, Fill(INK, 0));
             c.Circle({28, 6}, 3.5f, Fill(RED, 1.5f));
             c.RoundRect({28, 30}, {20, 16}, 8, 0, Fill(Rgb(200, 210, 225)));
             c.RoundRect({28, 28}, {13, 7}, 4, 0, Fill(Rgb(40, 50, 70), 2));
             c.Circle({23, 28}, 2.5f, Flat(Rgb(120, 240, 160)));
             c.Circle({33, 28}, 2.5f, Flat(Rgb(120, 240, 160)));
             c.Ellipse({28, 50}, {14, 4}, 0, Fill(Rgb(90, 96, 110), 2));
         }},
        {"structures/garden", "garden (grows food)", 72, 56,
         [](Canvas& c) {
             c.RoundRect({36, 42}, {30, 10}, 5, 0, Fill(Rgb(130, 85, 50)));
             c.Capsule({22, 32}, {22, 14}, 2, Fill(Rgb(80, 170, 80), 1.5f));
             c.Capsule({50, 32}, {50, 18}, 2, Fill(Rgb(80, 170, 80), 1.5f));
             c.Ellipse({16, 18}, {7, 4}, -30, Fill(Rgb(110, 210, 100), 2));
             c.Ellipse({56, 20}, {7, 4}, 30, Fill(Rgb(110, 210, 100), 2));
             c.Circle({36, 22}, 9, Fill(RED, 2.5f));
         }},
    };
}

std::vector<Item> Markers() {
    return {
        {"markers/birth_marker", "birth marker (a unit appears here)", 64, 64,
         [](Canvas& c) {
             c.Capsule({14, 14}, {50, 50}, 6, Fill(RED, 3));
             c.Capsule({50, 14}, {14, 50}, 6, Fill(RED, 3));
         }},
        {"markers/portal", "portal", 112, 112,
         [](Canvas& c) {
             c.Glow({56, 56}, 56, Rgb(140, 90, 255, 180));
             c.Circle({56, 56}, 40, Fill(Rgb(90, 50, 190), 4));
             // The outer ring is open from 270 to 360 degrees and the inner one from 0 to 90; gaps
             // in different quarters give the portal its swirl.
             c.Arc({56, 56}, 30, 0, 270, 5, Rgb(190, 150, 255));
             c.Arc({56, 56}, 18, 90, 360, 4, Rgb(220, 200, 255));
             c.Circle({56, 56}, 6, Flat(WHITE));
         }},
    };
}

// The shop's lock toggle and the weapon list's disabled slot, on the interface's 64-pixel icon
// grid and in its colours (amber for the locked state, mist for what is off, coral to refuse).
std::vector<Item> ShopIcons() {
    // The same numbers as AMBER, MIST, CORAL and DEEP in Interface.cpp, whose constants are
    // private to that file; a palette change there has to be repeated here. The lambdas capture
    // these locals by copy because they are called after this function returns.
    const Color amber = Rgb(250, 172, 46), mist = Rgb(120, 130, 156), coral = Rgb(232, 76, 80);
    const Color deep = Rgb(24, 30, 52), shackle = STEEL;
    return {
        {"ui/lock", "lock toggle, locked (a closed padlock)", 64, 64,
         [=](Canvas& c) {
             c.Arc({32, 27}, 13, 180, 360, 7, INK);
             c.Arc({32, 27}, 13, 180, 360, 4, shackle);
             // The arc ends at x 19 and 45, y 27 (centre 32, radius 13), and the legs carry on
             // from there. They end at y 34, below the body's top edge at y 28, so the body must
             // be painted after them to hide their ends.
             c.Capsule({19, 27}, {19, 34}, 3, Fill(shackle, 2));
             c.Capsule({45, 27}, {45, 34}, 3, Fill(shackle, 2));
             c.RoundRect({32, 43}, {20, 15}, 5, 0, Fill(amber));
             c.Circle({32, 40}, 4, Flat(INK));
             c.Capsule({32, 41}, {32, 49}, 2, Flat(INK));
         }},
        {"ui/unlock", "lock toggle, unlocked (an open padlock)", 64, 64,
         [=](Canvas& c) {
             c.Arc({44, 19}, 13, 180, 360, 7, INK);
             c.Arc({44, 19}, 13, 180, 360, 4, shackle);
             c.Capsule({31, 19}, {31, 28}, 3, Fill(shackle, 2));
             // With the arc's centre at x 44, the left leg at x 31 still meets the body's top at y
             // 28, while this right one stops at y 23, beyond the body's right edge at x 49. That
             // is what makes the lock read as open.
             c.Capsule({57, 19}, {57, 23}, 3, Fill(shackle, 2));
             c.RoundRect({29, 43}, {20, 15}, 5, 0, Fill(mist));
             c.Circle({29, 40}, 4, Flat(INK));
             c.Capsule({29, 41}, {29, 49}, 2, Flat(INK));
         }},
        {"ui/slot_disabled", "disabled weapon slot (an empty frame crossed out)", 64, 64,
         [=](Canvas& c) {
             c.RoundRect({32, 32}, {28, 28}, 14, 0, Style{WithAlpha(deep, 0.85f), mist, 3});
             c.Capsule({19, 19}, {45, 45}, 4.5f, Fill(coral, 2));
             c.Capsule({45, 19}, {19, 45}, 4.5f, Fill(coral, 2));
         }},
    };
}

std::vector<Item> Effects() {
    return {
        {"fx/particle_dot", "soft white dot for particles (tinted when drawn)", 16, 16,
         [](Canvas& c) {
             c.Glow({8, 8}, 8, WHITE);
         }},
        {"fx/smoke", "smoke puff for particles (tinted when drawn)", 48, 48,
         [](Canvas& c) {
             c.Circle({20, 26}, 13, Flat(Rgb(230, 230, 230, 220)));
             c.Circle({30, 22}, 12, Flat(Rgb(240, 240, 240, 220)));
             c.Circle({26, 32}, 11, Flat(Rgb(220, 220, 220, 220)));
         }},
        {"fx/spark", "hit spark: a short bright streak pointing up (tinted when drawn)", 8, 24,
         [](Canvas& c) {
             c.Glow({4, 12}, 6, WithAlpha(WHITE, 0.5f));
             c.Capsule({4, 4}, {4, 20}, 2.2f, Flat(WHITE));
         }},
        {"fx/flame", "flame tongue for burning units (tinted when drawn)", 24, 32,
         [](Canvas& c) {
             c.Glow({12, 20}, 11, WithAlpha(WHITE, 0.6f));
             c.Polygon({{12, 2}, {19, 16}, {20, 23}, {16, 29}, {8, 29}, {4, 23}, {5, 16}}, Flat(WHITE));
         }},
        {"fx/hit_flash", "hit flash: a four-pointed white star with a warm glow", 64, 64,
         [](Canvas& c) {
             c.Glow({32, 32}, 30, Rgb(255, 214, 150, 170));
             // The tips lie 30 pixels from the centre and the inner corners only 5 pixels off on
             // both axes, which keeps the rays thin.
             c.Polygon({{32, 2}, {37, 27}, {62, 32}, {37, 37}, {32, 62}, {27, 37}, {2, 32}, {27, 27}},
                       Flat(WHITE));
             c.Circle({32, 32}, 7, Flat(Rgb(255, 246, 220)));
         }},
    };
}

// A seamless stone floor: four slabs with seams on the tile's edges, specks from a seeded random.
void DrawFloor(Canvas& c) {
    const int w = c.Width();
    const Color base = Rgb(58, 62, 78), seam = Rgb(44, 46, 60);
    Style slab{base, seam, 3};
    // Half the tile's width, not a height: the width serves for both axes, so the canvas has to be
    // square. At 128 the slab centres fall on 32 and 96.
    const float h = float(w) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 mid{h * 0.5f + h * float(i % 2), h * 0.5f + h * float(i / 2)};
        // Slabs 1 and 2 are diagonal neighbours and get the lighter shade, so light and dark still
        // alternate when tiles are laid side by side.
        slab.Fill = i == 1 || i == 2 ? Shade(base, 1.04f) : base;
        // Each slab stops 1 pixel short of its quarter, so the gap across the border of two tiles
        // is 2 pixels, the same as between slabs within one.
        c.RoundRect(mid, {h * 0.5f - 1, h * 0.5f - 1}, 6, 0, slab);
    }
    // A fixed seed gives the same number sequence on every run. Another call to random inside the
    // loop would shift the specks that follow it.
    zv::Random random(20261227);
    for (int i = 0; i < 40; ++i) {
        // With a margin of 6 and a radius of at most 2.2, a speck keeps at least 3.8 pixels from
        // the tile's edge. One cut off there would show as a break when the tile repeats.
        const Vec2 p{random.Range(6.0f, float(w) - 6), random.Range(6.0f, float(w) - 6)};
        c.Circle(p, random.Range(0.8f, 2.2f), Flat(Shade(base, random.Range(0.8f, 1.1f))));
    }
}

} // namespace

// The subfolder is part of each name: "ui/lock" goes under sprites/ui/, the folder WriteInterface
// also fills, so names in the two lists must not collide. The result is whatever WriteDrawings
// returns.
bool WriteItems(const std::string& content, std::vector<Written>& written) {
    std::vector<Item> all;
    for (auto list : {Weapons(), Projectiles(), Pickups(), Structures(), Markers(), ShopIcons(), Effects()})
        all.insert(all.end(), list.begin(), list.end());
    all.push_back({"floor/arena_tile", "arena floor tile (repeats seamlessly)", 128, 128, DrawFloor});
    return WriteDrawings(content, "sprites/", all, written);
}

} // namespace art
