/*
 * Paints the menus' pictures, then a map picture for each difficulty listed in
 * Singletons/GameData.json, and last adds two animations to the characters' skeleton file.
 * WriteMenus runs these steps in order and returns false at the first that fails; files written
 * before that stay on disk. The later steps read from the content folder, so GameData.json and the
 * skeleton must be in place beforehand. Icons on a round button start with RoundFace and place
 * their symbol around the face's centre, one pixel above the canvas middle.
 */
#include "tools/art/Menus.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tools/art/Canvas.h"
#include "tools/art/Drawings.h"

namespace fs = std::filesystem;

namespace art {
namespace {

constexpr Color INK = Rgb(31, 23, 36);
constexpr Color DUSK = Rgb(56, 70, 110);
constexpr Color NIGHT = Rgb(38, 48, 78);
constexpr Color AMBER = Rgb(250, 172, 46);
constexpr Color TEAL = Rgb(46, 182, 166);
constexpr Color CREAM = Rgb(255, 244, 222);
constexpr Color SKY = Rgb(92, 196, 255);
constexpr float LINE = 3;

Style Outlined(Color fill) {
    return Style{fill, INK, LINE};
}
Style Flat(Color fill) {
    return Style{fill, INK, 0};
}

// A round button face with a darker lip, the icon drawn on top by the caller.
void RoundFace(Canvas& c, Color face) {
    // Only the width is used, so the canvas has to be square. At 80 pixels the dark disc has
    // radius 36 around y 43 and the face radius 34 around y 39, which leaves the lip showing
    // below.
    const float w = float(c.Width());
    c.Circle({w / 2, w / 2 + 3}, w / 2 - LINE - 1, Outlined(Shade(face, 0.62f)));
    c.Circle({w / 2, w / 2 - 1}, w / 2 - LINE - 3, Outlined(face));
    c.Ellipse({w / 2, w * 0.3f}, {w * 0.26f, w * 0.1f}, 0, Flat(WithAlpha(Shade(face, 1.4f), 0.5f)));
}

void Arrow(Canvas& c, bool left) {
    const float w = float(c.Width()), h = float(c.Height());
    // Tip and back swap sides for the two directions: on the 72-pixel canvas the left arrow runs
    // from x 10 to 58, the right one from 62 to 14.
    const float tip = left ? 10.0f : w - 10.0f, back = left ? w - 14.0f : 14.0f;
    c.Polygon({{tip, h / 2 + 4}, {back, 12 + 4}, {back, h - 12 + 4}}, Outlined(Shade(AMBER, 0.62f)));
    c.Polygon({{tip, h / 2}, {back, 12}, {back, h - 12}}, Outlined(AMBER));
    c.Polygon({{(tip + back) / 2, h / 2 - 4},
               {back - (left ? 6.0f : -6.0f), 22},
               {back - (left ? 6.0f : -6.0f), h / 2 - 4}},
              Flat(WithAlpha(Shade(AMBER, 1.35f), 0.6f)));
}

void Gear(Canvas& c) {
    RoundFace(c, DUSK);
    const float w = float(c.Width());
    const Vec2 m{w / 2, w / 2 - 1};
    c.Polygon(StarPoints(m, w * 0.3f, w * 0.22f, 8, 0), Outlined(CREAM));
    // The hub has the face's colour, so it reads as a hole through the gear.
    c.Circle(m, w * 0.09f, Outlined(DUSK));
}

void Back(Canvas& c) {
    RoundFace(c, DUSK);
    const float w = float(c.Width());
    const Vec2 m{w / 2, w / 2 - 1};
    c.Capsule({m.x - w * 0.18f, m.y}, {m.x + w * 0.2f, m.y}, 5, Outlined(CREAM));
    c.Polygon({{m.x - w * 0.3f, m.y}, {m.x - w * 0.06f, m.y - w * 0.2f}, {m.x - w * 0.06f, m.y + w * 0.2f}},
              Outlined(CREAM));
}

void Cup(Canvas& c) {
    RoundFace(c, DUSK);
    const float w = float(c.Width());
    const Vec2 m{w / 2, w / 2 - 1};
    c.RoundRect({m.x, m.y - w * 0.04f}, {w * 0.17f, w * 0.16f}, 6, 0, Outlined(AMBER));
    c.RoundRect({m.x, m.y + w * 0.2f}, {w * 0.14f, w * 0.04f}, 3, 0, Outlined(AMBER));
    // Bridges bowl and foot: at 80 pixels the bowl ends 9.6 below m and the foot starts at 12.8,
    // while the stem runs from 8 to 12.8.
    c.Capsule({m.x, m.y + w * 0.1f}, {m.x, m.y + w * 0.16f}, 3, Outlined(AMBER));
}

void Letter(Canvas& c) {
    RoundFace(c, DUSK);
    const float w = float(c.Width());
    const Vec2 m{w / 2, w / 2 - 1};
    c.RoundRect(m, {w * 0.24f, w * 0.16f}, 4, 0, Outlined(CREAM));
    c.Polygon(
        {{m.x - w * 0.22f, m.y - w * 0.14f}, {m.x + w * 0.22f, m.y - w * 0.14f}, {m.x, m.y + w * 0.03f}},
        Outlined(Shade(CREAM, 0.85f)));
}

void Diamond(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Polygon({{w * 0.5f, h - 4}, {4, h * 0.38f}, {w * 0.25f, 6}, {w * 0.75f, 6}, {w - 4, h * 0.38f}},
              Outlined(SKY));
    c.Polygon({{w * 0.5f, h - 8}, {w * 0.3f, h * 0.38f}, {w * 0.7f, h * 0.38f}}, Flat(Shade(SKY, 0.8f)));
    c.Polygon({{w * 0.28f, 9}, {w * 0.45f, 9}, {w * 0.36f, h * 0.34f}}, Flat(WithAlpha(CREAM, 0.7f)));
}

void Check(Canvas& c) {
    const float w = float(c.Width());
    c.Circle({w / 2, w / 2}, w / 2 - LINE, Outlined(TEAL));
    // Both strokes share the point at 0.44 and 0.68 of the width and have no outline, so no line
    // shows at the bend.
    c.Capsule({w * 0.28f, w * 0.52f}, {w * 0.44f, w * 0.68f}, 4, Flat(CREAM));
    c.Capsule({w * 0.44f, w * 0.68f}, {w * 0.74f, w * 0.34f}, 4, Flat(CREAM));
}

void PlayerSlot(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.RoundRect({w / 2, h / 2 + 3}, {w / 2 - 4, h / 2 - 6}, 16, 0, Flat(WithAlpha(INK, 0.45f)));
    c.RoundRect({w / 2, h / 2}, {w / 2 - LINE - 2, h / 2 - LINE - 4}, 16, 0, Outlined(DUSK));
    c.RoundRect({w / 2, h * 0.4f}, {w / 2 - 14, h * 0.28f}, 10, 0, Flat(NIGHT));
}

// A top-down stand-in of the arena of one difficulty: its floor colour in a checker of
// tiles, a darker rim and a few rocks.
void MapPicture(Canvas& c, Color floor, int level) {
    const float w = float(c.Width()), h = float(c.Height());
    c.RoundRect({w / 2, h / 2}, {w / 2 - 3, h / 2 - 3}, 18, 0, Outlined(Shade(floor, 0.55f)));
    const int tile = 40;
    for (int y = 0; y * tile < c.Height(); ++y)
        for (int x = 0; x * tile < c.Width(); ++x) {
            if ((x + y) % 2 != 0) continue;
            const Vec2 centre{float(x * tile + tile / 2), float(y * tile + tile / 2)};
            // Drops the tiles near the rim. At 560 x 300 the kept centres run from 60 to 500
            // across and 60 to 260 down; of those 72 places the checker paints 36.
            if (centre.x < 24 || centre.y < 24 || centre.x > w - 24 || centre.y > h - 24) continue;
            c.RoundRect(centre, {tile * 0.5f - 1, tile * 0.5f - 1}, 4, 0,
                        Flat(WithAlpha(Shade(floor, 0.9f), 0.9f)));
        }
    c.RoundRect({w / 2, h / 2}, {w / 2 - 22, h / 2 - 22}, 12, 0,
                Style{WithAlpha(floor, 0), Shade(floor, 0.5f), 6});
    // Rocks placed from the level, so each picture differs where it matters.
    for (int i = 0; i <= level + 2; ++i) {
        const float t = float(i * 97 + level * 31);
        const Vec2 p{40 + std::fmod(t * 7.3f, w - 80), 40 + std::fmod(t * 3.7f, h - 80)};
        c.Ellipse(p, {12.0f + float(i % 3) * 4, 9}, float(i * 23), Outlined(Shade(floor, 0.6f)));
    }
}

// Adds the preview's missing animations to the characters' armature: "Wait" (a slow
// breath with the arms down, looping) and "Win_Hand" (both arms up once).
bool AddMenuAnimations(const std::string& content, std::vector<Written>& written) {
    const fs::path file = fs::path(content) / "SkeletonData" / "Character_001" / "Character_001_ske.json";
    std::ifstream in(file);
    if (!in) return false;
    // ordered_json keeps the keys in the file's order when it is written back. The false turns off
    // parse exceptions, so broken JSON comes back as discarded and is caught below.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in, nullptr, false);
    in.close();
    if (doc.is_discarded() || !doc.contains("armatures") || doc["armatures"].empty()) return false;
    auto& animations = doc["armatures"][0]["animations"];
    auto has = [&animations](const char* name) {
        for (const auto& a : animations)
            if (a.value("name", "") == name) return true;
        return false;
    };
    // The check keeps a second run from adding a duplicate. It also means that keyframes edited
    // here do not reach a file that already has an animation of that name. Each row starts with
    // its frame, and the first and last poses match, so the loop has no jump.
    if (!has("Wait"))
        animations.push_back({{"name", "Wait"},
                              {"frames", 48},
                              {"playTimes", 0},
                              {"bones",
                               {{"armBack", {{"rotate", {{0.0, 4.0}, {24.0, -2.0}, {48.0, 4.0}}}}},
                                {"armFront", {{"rotate", {{0.0, -4.0}, {24.0, 2.0}, {48.0, -4.0}}}}},
                                {"body",
                                 {{"translate", {{0.0, 0.0, 0.0}, {24.0, 0.0, -1.5}, {48.0, 0.0, 0.0}}},
                                  {"scale", {{0.0, 1.0, 1.0}, {24.0, 1.02, 0.98}, {48.0, 1.0, 1.0}}}}}}}});
    if (!has("Win_Hand"))
        animations.push_back(
            {{"name", "Win_Hand"},
             {"frames", 24},
             {"playTimes", 1},
             {"bones",
              {{"armBack", {{"rotate", {{0.0, 0.0}, {8.0, -150.0}, {16.0, -150.0}, {24.0, 0.0}}}}},
               {"armFront", {{"rotate", {{0.0, 0.0}, {8.0, 150.0}, {16.0, 150.0}, {24.0, 0.0}}}}},
               {"root", {{"translate", {{0.0, 0.0, 0.0}, {8.0, 0.0, 12.0}, {24.0, 0.0, 0.0}}}}}}}});
    // Opening for writing empties the file, so this comes after the checks on the parsed document.
    // The file is rewritten and listed even when both animations were already there.
    std::ofstream out(file);
    out << doc.dump(1) << "\n";
    if (!out) return false;
    written.push_back({"SkeletonData/Character_001/Character_001_ske.json",
                       "the characters' armature also plays \"Wait\" and \"Win_Hand\" (the menus' preview)"});
    return true;
}

} // namespace

bool WriteMenus(const std::string& content, std::vector<Written>& written) {
    const Drawing pictures[] = {
        {"arrow_left", "arrow to the previous difficulty (72 x 96)", 72, 96,
         [](Canvas& c) { Arrow(c, true); }},
        {"arrow_right", "arrow to the next difficulty (72 x 96)", 72, 96, [](Canvas& c) { Arrow(c, false); }},
        {"icon_settings", "settings button (80 x 80)", 80, 80, Gear},
        {"icon_back", "back button (80 x 80)", 80, 80, Back},
        {"icon_rank", "rank button (80 x 80)", 80, 80, Cup},
        {"icon_feedback", "feedback button (80 x 80)", 80, 80, Letter},
        {"diamond", "the diamond (48 x 48)", 48, 48, Diamond},
        {"ready", "the ready room's ready mark (48 x 48)", 48, 48, Check},
        {"player_slot", "a ready room slot (140 x 200)", 140, 200, PlayerSlot},
    };
    if (!WriteDrawings(content, "sprites/ui/menus/", pictures, written)) return false;
    std::ifstream in(fs::path(content) / "Singletons" / "GameData.json");
    nlohmann::json game = nlohmann::json::parse(in, nullptr, false);
    if (game.is_discarded() || !game.contains("AllDifficulty")) return false;
    for (const auto& d : game["AllDifficulty"]) {
        // A difficulty without a level counts as 0. The level names the picture's file, so two
        // entries with the same level would share one path.
        const int level = d.value("DifficultyLevel", 0);
        Color floor = Rgb(120, 160, 100);
        if (d.contains("DifficultyMapInfor") && d["DifficultyMapInfor"].contains("MapColor")) {
            const auto& m = d["DifficultyMapInfor"]["MapColor"];
            // The array's numbers go into Color as they are, not through Rgb, with alpha 1. A
            // shorter array or another type keeps the green above; a fourth element is ignored.
            if (m.is_array() && m.size() >= 3)
                floor = Color{m[0].get<float>(), m[1].get<float>(), m[2].get<float>(), 1};
        }
        Canvas c(560, 300);
        MapPicture(c, floor, level);
        if (!Save(c, content, "sprites/ui/maps/difficulty_" + std::to_string(level) + ".png",
                  "map picture of difficulty " + std::to_string(level) + " (560 x 300; a stand-in)", written))
            return false;
    }
    return AddMenuAnimations(content, written);
}

} // namespace art
