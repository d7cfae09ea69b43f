/*
 * Paints interface pictures with plain shape calls on Canvas objects and makes a renamed copy of
 * an armature. The drawing functions only fill the canvas they are given; WritePanels picks sizes,
 * colours and file names and hands each result to Save with a description and the list of written
 * files. Later shapes cover earlier ones, so the order of calls inside a drawing is part of the
 * picture. An item's icon depends on nothing but its name, through a hash. The first failure ends
 * the run with false and leaves whatever was already written in place.
 */
#include "tools/art/Panels.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/art/Canvas.h"
#include "tools/art/Drawings.h"

namespace art {
namespace {

namespace fs = std::filesystem;

constexpr Color INK = Rgb(31, 23, 36);
constexpr Color NIGHT = Rgb(38, 48, 78);
constexpr Color DUSK = Rgb(56, 70, 110);
constexpr Color DEEP = Rgb(24, 30, 52);
constexpr Color TEAL = Rgb(46, 182, 166);
constexpr Color CREAM = Rgb(255, 244, 222);
constexpr float LINE = 3;

// The four tiers' colours: the names' colours of the tiers, softened for large areas.
const Color TIERS[4] = {Rgb(176, 184, 204), Rgb(40, 128, 255), Rgb(200, 40, 240), Rgb(240, 36, 46)};
// Runs parallel to TIERS: index t must mean the same tier in both. The words go only into the
// descriptions, not into file names.
const char* TIER_WORDS[4] = {"grey", "blue", "purple", "red"};

Style Outlined(Color fill) {
    return Style{fill, INK, LINE};
}
// For shading laid over outlined shapes: the line width of 0 leaves out the ink edge.
Style Flat(Color fill) {
    return Style{fill, INK, 0};
}

// A card slot's frame: a tier-coloured rim round a dark well.
void Frame(Canvas& c, Color tier) {
    // RoundRect takes a centre and half extents. On the 120 x 120 canvas the rim has half size 57
    // and spans 3 to 117, the well has 48 and spans 12 to 108, which leaves 9 pixels of tier
    // colour on each side.
    const float w = float(c.Width()), h = float(c.Height());
    c.RoundRect({w / 2, h / 2}, {w / 2 - 3, h / 2 - 3}, 16, 0, Outlined(tier));
    c.RoundRect({w / 2, h / 2}, {w / 2 - 12, h / 2 - 12}, 10, 0, Outlined(DEEP));
    c.RoundRect({w / 2, 14}, {w / 2 - 22, 3}, 3, 0, Flat(WithAlpha(Shade(tier, 1.4f), 0.8f)));
}

// A panel of the detail view: navy body inside a tier-coloured rim, a darker band at the top.
void DetailPanel(Canvas& c, Color tier) {
    const float w = float(c.Width()), h = float(c.Height());
    // The shadow goes down first and sits lower than the rim. At a height of 560 it ends at y 558
    // and the rim at 553, so a strip of 5 pixels shows below.
    c.RoundRect({w / 2, h / 2 + 4}, {w / 2 - 4, h / 2 - 6}, 22, 0, Flat(WithAlpha(INK, 0.45f)));
    c.RoundRect({w / 2, h / 2}, {w / 2 - 5, h / 2 - 7}, 22, 0, Outlined(Shade(tier, 0.8f)));
    c.RoundRect({w / 2, h / 2 + 2}, {w / 2 - 16, h / 2 - 18}, 14, 0, Flat(NIGHT));
    // The band's height and place are fixed, y 30 to 146, while its width follows the canvas; a
    // much shorter panel would need other numbers here.
    c.RoundRect({w / 2, 88}, {w / 2 - 28, 58}, 12, 0, Flat(WithAlpha(DEEP, 0.8f)));
}

// All sizes but the light strip near the top follow from the canvas, so one function serves panels
// of different sizes with rims and corners of equal thickness.
void BigPanel(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.RoundRect({w / 2, h / 2 + 4}, {w / 2 - 4, h / 2 - 6}, 22, 0, Flat(WithAlpha(INK, 0.45f)));
    c.RoundRect({w / 2, h / 2}, {w / 2 - LINE - 2, h / 2 - LINE - 4}, 22, 0, Outlined(DUSK));
    c.RoundRect({w / 2, h / 2 + 2}, {w / 2 - 14, h / 2 - 16}, 14, 0, Flat(NIGHT));
    c.RoundRect({w / 2, 22}, {w / 2 - 30, 3}, 3, 0, Flat(WithAlpha(Shade(DUSK, 1.4f), 0.7f)));
}

// Two plates give the button its depth. The darker one stays put while sink lowers the face: on an
// 80 x 80 canvas the plate ends at y 77 and the face at 71 at rest, or 74 with a sink of 3, so the
// visible edge shrinks from 6 pixels to 3.
void PauseButton(Canvas& c, Color face, float sink) {
    const float w = float(c.Width()), h = float(c.Height());
    c.RoundRect({w / 2, h / 2 + 3}, {w / 2 - 4, h / 2 - 6}, 14, 0, Outlined(Shade(face, 0.62f)));
    const Vec2 centre{w / 2, h / 2 - 3 + sink};
    c.RoundRect(centre, {w / 2 - 4, h / 2 - 6}, 14, 0, Outlined(face));
    // Both bars are placed from the face's centre, so they go down with it when the button is
    // pressed.
    c.RoundRect({centre.x - 11, centre.y}, {6, 18}, 3, 0, Outlined(CREAM));
    c.RoundRect({centre.x + 11, centre.y}, {6, 18}, 3, 0, Outlined(CREAM));
}

// The stat symbols, on a 64 x 64 canvas.
using Symbol = std::function<void(Canvas&)>;
// File is the picture's name without folder or extension, What ends up in its description, and
// Draw gets a fresh 64 x 64 canvas.
struct Stat {
    const char* File;
    const char* What;
    Color Tint;
    Symbol Draw;
};

// The triangle's top edge at y 31 runs through both round lobes. The two smaller flat circles at
// the end paint over that ink line inside the lobes, so the three shapes read as one heart.
void Heart(Canvas& c, Color col) {
    c.Circle({24, 26}, 12, Outlined(col));
    c.Circle({40, 26}, 12, Outlined(col));
    c.Polygon({{13, 31}, {51, 31}, {32, 53}}, Outlined(col));
    c.Circle({24, 26}, 10, Flat(col));
    c.Circle({40, 26}, 10, Flat(col));
}

// WritePanels walks this table, so a new entry is enough to get a new icon. File must be unique,
// as two entries with the same one would write to the same path.
const Stat STATS[] = {
    {"armor", "armor: a shield", Rgb(150, 170, 200),
     [](Canvas& c) {
         c.Polygon({{12, 12}, {52, 12}, {50, 36}, {32, 56}, {14, 36}}, Outlined(Rgb(150, 170, 200)));
     }},
    {"attack_speed", "attack speed: two chevrons", Rgb(250, 210, 70),
     [](Canvas& c) {
         c.Polygon({{10, 12}, {26, 32}, {10, 52}, {20, 52}, {36, 32}, {20, 12}}, Outlined(Rgb(250, 210, 70)));
         c.Polygon({{28, 12}, {44, 32}, {28, 52}, {38, 52}, {54, 32}, {38, 12}}, Outlined(Rgb(250, 210, 70)));
     }},
    {"lifesteal", "life steal: a drop with a fang", Rgb(220, 50, 70),
     [](Canvas& c) {
         c.Circle({32, 38}, 16, Outlined(Rgb(220, 50, 70)));
         // Flat and drawn after the circle, so that it hides the ink at the circle's top and the
         // tip grows out of the drop.
         c.Polygon({{20, 30}, {44, 30}, {32, 6}}, Flat(Rgb(220, 50, 70)));
         c.Polygon({{27, 36}, {37, 36}, {32, 48}}, Outlined(CREAM));
     }},
    {"crit", "critical chance: a burst", Rgb(255, 150, 60),
     [](Canvas& c) {
         c.Polygon(StarPoints({32, 32}, 26, 11, 8, 0), Outlined(Rgb(255, 150, 60)));
     }},
    {"damage", "damage: a fist-sized star", Rgb(240, 90, 60),
     [](Canvas& c) {
         c.Polygon(StarPoints({32, 33}, 26, 13, 5, -90), Outlined(Rgb(240, 90, 60)));
     }},
    {"dodge", "dodge: a feather", Rgb(160, 220, 240),
     [](Canvas& c) {
         c.Ellipse({32, 30}, {11, 24}, 35, Outlined(Rgb(160, 220, 240)));
         c.Capsule({20, 50}, {42, 14}, 2, Flat(INK));
     }},
    {"elemental", "elemental damage: a flame", Rgb(255, 120, 40),
     [](Canvas& c) {
         c.Circle({32, 40}, 15, Outlined(Rgb(255, 120, 40)));
         c.Polygon({{18, 38}, {46, 38}, {32, 6}}, Flat(Rgb(255, 120, 40)));
         c.Circle({32, 43}, 7, Flat(Rgb(255, 220, 90)));
     }},
    {"engineering", "engineering: a gear", Rgb(170, 175, 190),
     [](Canvas& c) {
         // The inner radius of 19 lies close to the outer 26, which gives short, blunt teeth; the
         // burst above uses 11 and gets long spikes.
         c.Polygon(StarPoints({32, 32}, 26, 19, 8, 0), Outlined(Rgb(170, 175, 190)));
         c.Circle({32, 32}, 8, Outlined(DEEP));
     }},
    {"harvesting", "harvesting: a sprout", Rgb(100, 200, 110),
     [](Canvas& c) {
         c.Capsule({32, 56}, {32, 28}, 3, Outlined(Rgb(80, 160, 90)));
         c.Ellipse({22, 26}, {12, 7}, -30, Outlined(Rgb(100, 200, 110)));
         c.Ellipse({42, 22}, {12, 7}, 30, Outlined(Rgb(100, 200, 110)));
     }},
    {"max_hp", "maximum health: a heart", Rgb(235, 60, 80), [](Canvas& c) { Heart(c, Rgb(235, 60, 80)); }},
    {"luck", "luck: a four-leaf clover", Rgb(90, 200, 100),
     [](Canvas& c) {
         // The leaves lie 20 pixels apart with a radius of 11, so neighbours overlap a little; the
         // darker disc drawn afterwards covers the place where they meet.
         for (Vec2 p : {Vec2{22, 22}, Vec2{42, 22}, Vec2{22, 42}, Vec2{42, 42}})
             c.Circle(p, 11, Outlined(Rgb(90, 200, 100)));
         c.Circle({32, 32}, 6, Flat(Rgb(60, 150, 70)));
     }},
    {"melee", "melee damage: a sword", Rgb(200, 210, 230),
     [](Canvas& c) {
         c.Polygon({{44, 8}, {56, 8}, {56, 20}, {24, 46}, {18, 40}}, Outlined(Rgb(200, 210, 230)));
         c.Capsule({12, 36}, {28, 52}, 4, Outlined(Rgb(190, 140, 70)));
         c.Capsule({10, 54}, {16, 48}, 4, Outlined(Rgb(120, 80, 50)));
     }},
    {"range", "range: a target", Rgb(240, 80, 80),
     [](Canvas& c) {
         // Goes from the largest disc to the smallest, since each one covers the middle of the one
         // before.
         c.Circle({32, 32}, 24, Outlined(CREAM));
         c.Circle({32, 32}, 16, Outlined(Rgb(240, 80, 80)));
         c.Circle({32, 32}, 7, Outlined(CREAM));
     }},
    {"ranged", "ranged damage: a bullet", Rgb(250, 200, 80),
     [](Canvas& c) {
         c.Capsule({14, 32}, {40, 32}, 10, Outlined(Rgb(250, 200, 80)));
         c.RoundRect({44, 32}, {8, 11}, 2, 0, Outlined(Rgb(190, 140, 70)));
     }},
    {"regeneration", "health regeneration: a cross", Rgb(80, 210, 120),
     [](Canvas& c) {
         c.RoundRect({32, 32}, {9, 24}, 4, 0, Outlined(Rgb(80, 210, 120)));
         c.RoundRect({32, 32}, {24, 9}, 4, 0, Outlined(Rgb(80, 210, 120)));
         // Without this flat bar the ink edges of the horizontal arm, drawn second, would cut
         // across the vertical one.
         c.RoundRect({32, 32}, {7, 22}, 3, 0, Flat(Rgb(80, 210, 120)));
     }},
    {"speed", "speed: a winged boot", Rgb(120, 170, 255),
     [](Canvas& c) {
         c.Polygon({{20, 10}, {36, 10}, {36, 38}, {54, 44}, {54, 54}, {20, 54}},
                   Outlined(Rgb(120, 170, 255)));
         c.Ellipse({14, 24}, {10, 5}, -20, Outlined(CREAM));
     }},
};

// A small trinket per item: one of six shapes in a colour, both drawn from its name.
std::uint32_t Hash(const std::string& s) {
    // This is 32-bit FNV-1a. The cast to an unsigned byte matters: where char is signed, a byte
    // above 127 would otherwise be sign-extended and give another hash, and so another icon.
    // Overflow in the multiplication wraps, as unsigned arithmetic guarantees.
    std::uint32_t h = 2166136261u;
    for (char ch : s)
        h = (h ^ static_cast<std::uint8_t>(ch)) * 16777619u;
    return h;
}

// Turns t, one full round of the colour wheel from 0 to 1, into a colour by three cosines a third
// of a round apart. The scaling keeps each channel between 0.25 and 0.95, so no icon gets near
// black or pure white. For t = 0 the result is about (0.95, 0.43, 0.43), a soft red.
Color Hue(float t) {
    const float r = 0.5f + 0.5f * std::cos(6.2832f * (t + 0.0f));
    const float g = 0.5f + 0.5f * std::cos(6.2832f * (t + 0.33f));
    const float b = 0.5f + 0.5f * std::cos(6.2832f * (t + 0.67f));
    return {0.25f + 0.7f * r, 0.25f + 0.7f * g, 0.25f + 0.7f * b, 1};
}

// The remainder by 360 picks the hue and the quotient's remainder by 6 the shape, so the shape
// doesn't follow from the colour. A hash of 1000 gives hue 280 / 360 and 1000 / 360 = 2, a ring.
// Changing the hash, either divisor or the order of the cases gives existing items different
// pictures.
void Trinket(Canvas& c, const std::string& name) {
    const std::uint32_t h = Hash(name);
    const Color col = Hue(float(h % 360u) / 360.0f);
    const Color light = Shade(col, 1.35f);
    switch ((h / 360u) % 6u) {
    case 0: // a gem
        c.Polygon({{48, 12}, {78, 32}, {48, 84}, {18, 32}}, Outlined(col));
        c.Polygon({{48, 12}, {60, 32}, {48, 84}, {36, 32}}, Flat(WithAlpha(light, 0.7f)));
        break;
    case 1: // a potion
        c.RoundRect({48, 20}, {9, 10}, 3, 0, Outlined(Rgb(190, 140, 70)));
        c.Circle({48, 56}, 26, Outlined(CREAM));
        // The liquid sits 4 pixels lower than the glass and is smaller, which leaves 10 pixels of
        // glass above it but only 2 below.
        c.Circle({48, 60}, 20, Flat(col));
        c.Circle({40, 50}, 5, Flat(WithAlpha(CREAM, 0.8f)));
        break;
    case 2: // a ring
        c.Circle({48, 56}, 26, Outlined(Rgb(250, 200, 80)));
        c.Circle({48, 56}, 16, Outlined(Rgb(0, 0, 0, 0)));
        // With both radii equal the star has no spikes and becomes an evenly cut stone.
        c.Polygon(StarPoints({48, 26}, 14, 14, 6, 0), Outlined(col));
        break;
    case 3: // a scroll
        c.RoundRect({48, 48}, {26, 30}, 4, 0, Outlined(CREAM));
        c.Capsule({18, 20}, {78, 20}, 7, Outlined(Rgb(200, 170, 120)));
        c.Capsule({18, 76}, {78, 76}, 7, Outlined(Rgb(200, 170, 120)));
        c.Capsule({32, 40}, {64, 40}, 3, Flat(col));
        c.Capsule({32, 54}, {60, 54}, 3, Flat(col));
        break;
    case 4: // an orb on a stand
        c.Polygon({{28, 84}, {68, 84}, {58, 66}, {38, 66}}, Outlined(Rgb(150, 110, 80)));
        c.Circle({48, 42}, 26, Outlined(col));
        c.Circle({40, 34}, 8, Flat(WithAlpha(CREAM, 0.7f)));
        break;
    default: // an amulet
        c.Arc({48, 30}, 24, 180, 360, 4, INK);
        c.Polygon(StarPoints({48, 58}, 26, 26, 6, 90), Outlined(col));
        c.Circle({48, 58}, 10, Outlined(light));
        break;
    }
}

// The player armature again under the name the card widgets load: its three files with the
// names inside them changed.
bool CopyArmature(const std::string& content, const std::string& from, const std::string& to,
                  std::vector<Written>& written) {
    // The picture is copied as it is, while the two JSON files are parsed and written again with
    // new names. The names in the files and the file names have to change together, since the
    // description refers to its picture by name.
    const fs::path src = fs::path(content) / "SkeletonData" / from;
    const fs::path dst = fs::path(content) / "SkeletonData" / to;
    fs::create_directories(dst);
    std::error_code ec;
    fs::copy_file(src / (from + "_tex.png"), dst / (to + "_tex.png"), fs::copy_options::overwrite_existing,
                  ec);
    // The overload with an error code reports a missing source picture here instead of throwing.
    if (ec) return false;
    for (const char* part : {"_ske.json", "_tex.json"}) {
        std::ifstream in(src / (from + part));
        if (!in) return false;
        // The ordered type keeps the keys in the source's order. With exceptions switched off, bad
        // JSON comes back as a discarded value, tested next.
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in, nullptr, false);
        if (doc.is_discarded()) return false;
        // Only keys already present are changed, which lets one loop treat both files; a plain
        // assignment would add the missing ones.
        if (doc.contains("name")) doc["name"] = to;
        if (doc.contains("image")) doc["image"] = to + "_tex.png";
        // Armatures with other names, or none, keep what they have.
        if (doc.contains("armatures"))
            for (auto& a : doc["armatures"])
                if (a.value("name", "") == from) a["name"] = to;
        std::ofstream out(dst / (to + part));
        out << doc.dump(1) << "\n";
        if (!out) return false;
    }
    // One entry stands for the whole folder and is added only after the loop has got through both
    // JSON files.
    written.push_back({"SkeletonData/" + to + "/",
                       "the characters' armature for interface slots and previews (the player "
                       "armature; slot \"Body\" display i is character i)"});
    return true;
}

} // namespace

// The steps before the item icons need no input files; those need GameData.json, and the armature
// copy at the end needs the player armature on disk.
bool WritePanels(const std::string& content, std::vector<Written>& written) {
    // Tiers count from 0 here but from 1 in the file names: t = 0 writes frame_1.png and
    // detail_1.png.
    for (int t = 0; t < 4; ++t) {
        Canvas frame(120, 120);
        Frame(frame, TIERS[t]);
        if (!Save(frame, content, "sprites/ui/cards/frame_" + std::to_string(t + 1) + ".png",
                  std::string("card slot frame of tier ") + std::to_string(t + 1) +
                      " (120 x 120): " + TIER_WORDS[t] + " rim",
                  written))
            return false;
        Canvas detail(500, 560);
        DetailPanel(detail, TIERS[t]);
        if (!Save(detail, content, "sprites/ui/cards/detail_" + std::to_string(t + 1) + ".png",
                  std::string("card detail panel of tier ") + std::to_string(t + 1) +
                      " (500 x 560): " + TIER_WORDS[t] + " rim",
                  written))
            return false;
    }
    Canvas hover(110, 110);
    // The fill is fully transparent and only the cream line is visible, so the slot beneath shows
    // through.
    hover.RoundRect({55, 55}, {52, 52}, 16, 0, Style{Rgb(0, 0, 0, 0), WithAlpha(CREAM, 0.9f), 5});
    if (!Save(hover, content, "sprites/ui/cards/slot_hover.png",
              "rim over a card slot under the mouse (110 x 110)", written))
        return false;
    Canvas stats(520, 940);
    BigPanel(stats);
    if (!Save(stats, content, "sprites/ui/cards/stats_panel.png", "stats panel (520 x 940)", written))
        return false;
    Canvas pause(600, 1100);
    BigPanel(pause);
    if (!Save(pause, content, "sprites/ui/cards/pause_panel.png", "pause panel (600 x 1100)", written))
        return false;
    // K scales the brightness of the teal face and Sink is in pixels; Name becomes the end of the
    // file name, as in button_pause_hover.png.
    const struct {
        const char* Name;
        const char* What;
        float K, Sink;
    } looks[] = {{"normal", "at rest", 1.0f, 0},
                 {"hover", "under the mouse", 1.14f, 0},
                 {"pressed", "held down", 0.82f, 3}};
    for (const auto& l : looks) {
        Canvas b(80, 80);
        PauseButton(b, Shade(TEAL, l.K), l.Sink);
        if (!Save(b, content, std::string("sprites/ui/cards/button_pause_") + l.Name + ".png",
                  std::string("pause button (80 x 80), ") + l.What, written))
            return false;
    }
    for (const Stat& s : STATS) {
        Canvas c(64, 64);
        s.Draw(c);
        if (!Save(c, content, std::string("sprites/ui/stats/") + s.File + ".png",
                  std::string("stat icon (64 x 64), ") + s.What, written))
            return false;
    }
    // One trinket per item card of the game database.
    std::ifstream in(fs::path(content) / "Singletons" / "GameData.json");
    // A file that can't be opened also ends up as a discarded value, because the parser meets no
    // input, so the next line covers both cases.
    nlohmann::json game = nlohmann::json::parse(in, nullptr, false);
    if (game.is_discarded() || !game.contains("AllProp")) return false;
    const std::string prefix = "Txt_Item_Name_";
    for (const auto& prop : game["AllProp"]) {
        std::string name = prop.value("ItemName", "");
        // The test with position 0 asks whether the name starts with the prefix.
        // "Txt_Item_Name_Ring" becomes "Ring", a name without the prefix stays whole, and a bare
        // prefix becomes empty and is skipped like a missing ItemName.
        if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
        if (name.empty()) continue;
        Canvas c(96, 96);
        Trinket(c, name);
        // The shortened name is both the hash's input and the file name, so it has to be usable in
        // a path, and entries sharing a name get the same picture.
        if (!Save(c, content, "sprites/items/" + name + ".png", "item icon (96 x 96): " + name, written))
            return false;
    }
    return CopyArmature(content, "Player", "Character_001", written);
}

} // namespace art
