/*
 * Produces the art and data of the phase between levels: keeper marks and glows, an animated
 * portal with its button, and floors, borders and map files. WriteRestPhase runs the steps in turn
 * and stops at the first that returns false. Pictures go through Canvas and Save, the portal's
 * parts through a SheetWriter and a hand-built skeleton, and the maps are read, completed and
 * written back in place. The pieces refer to one another by name: skeleton slots name sheet parts,
 * and map files name sprites drawn here, so a renamed picture must be renamed at its users too.
 */
#include "tools/art/RestPhase.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "tools/art/Canvas.h"
#include "tools/art/Drawings.h"
#include "tools/art/SheetWriter.h"

namespace art {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr Color INK = Rgb(31, 23, 36);
constexpr Color WHITE = Rgb(255, 255, 255);
constexpr Color AMBER = Rgb(255, 186, 64);
constexpr Color VIOLET = Rgb(140, 90, 255);
constexpr Color CYAN = Rgb(90, 220, 255);
// The four tiers' colours, as the card frames show them.
const Color TIERS[4] = {Rgb(176, 184, 204), Rgb(40, 128, 255), Rgb(200, 40, 240), Rgb(240, 36, 46)};
// Shares its index with TIERS and is used only in descriptions.
const char* TIER_WORDS[4] = {"grey", "blue", "purple", "red"};
// Counts both the floor pictures and the map files, numbered from 0. Raising it requires a further
// Arena file with a spawn zone, because WriteMap fails without one.
constexpr int MAPS = 6;
// The safe circle's points and how far past the arena's farthest corner it reaches.
constexpr int CIRCLE_POINTS = 32;
constexpr float CIRCLE_MARGIN = 1.05f;
// The circle's random targets keep to this part of its reach.
constexpr float TARGET_PART = 0.7f;

Style Outlined(Color fill, float width = 3) {
    return Style{fill, INK, width};
}
Style Flat(Color fill) {
    return Style{fill, INK, 0};
}

// Gives nothing both for a file that can't be opened and for one that doesn't parse, so callers
// need a single test. The ordered type keeps the keys in file order when a document is written
// back.
std::optional<json> ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

// ---- the keepers ----

// The tip mark under the name the keepers load: the units' "!" mark with its names changed.
bool WriteTipMark(const std::string& content, std::vector<Written>& written) {
    // Needs the TipMark armature on disk: a missing picture or JSON file ends the step with false.
    const fs::path src = fs::path(content) / "SkeletonData" / "TipMark";
    const fs::path dst = fs::path(content) / "SkeletonData" / "GanTanHao";
    fs::create_directories(dst);
    std::error_code ec;
    fs::copy_file(src / "TipMark_tex.png", dst / "GanTanHao_tex.png", fs::copy_options::overwrite_existing,
                  ec);
    if (ec) return false;
    for (const char* part : {"_ske.json", "_tex.json"}) {
        std::optional<json> doc = ReadJson(src / (std::string("TipMark") + part));
        if (!doc) return false;
        // The two files carry different keys, so each is changed only where it exists and none is
        // added.
        if (doc->contains("name")) (*doc)["name"] = "GanTanHao";
        if (doc->contains("image")) (*doc)["image"] = "GanTanHao_tex.png";
        // Every armature gets the same name without a look at its old one, which fits a source
        // that holds a single armature.
        if (doc->contains("armatures"))
            for (auto& a : (*doc)["armatures"])
                a["name"] = "GanTanHao";
        if (!WriteJson((dst / (std::string("GanTanHao") + part)).string(), *doc)) return false;
    }
    written.push_back({"SkeletonData/GanTanHao/",
                       "the tip mark over a rest-phase keeper: the bobbing \"!\" (animation \"Sprite\")"});
    return true;
}

// The glow under a keeper's icon of each tier: a soft halo in the tier's colour in a thin rim.
bool WriteTierGlows(const std::string& content, std::vector<Written>& written) {
    for (int t = 0; t < 4; ++t) {
        Canvas c(96, 96);
        // The halo's radius of 46 stays 2 pixels inside the canvas's half width of 48, so it isn't
        // cut off square at the sides.
        c.Glow({48, 48}, 46, WithAlpha(TIERS[t], 0.85f));
        c.Arc({48, 48}, 40, 0, 360, 4, WithAlpha(Shade(TIERS[t], 1.3f), 0.9f));
        if (!Save(c, content, "sprites/npcs/tier_" + std::to_string(t + 1) + ".png",
                  std::string("glow under a keeper's icon of tier ") + std::to_string(t + 1) + " (" +
                      TIER_WORDS[t] + ")",
                  written))
            return false;
    }
    return true;
}

// ---- the portal ----

json Bone(const std::string& name, const char* parent, float scale) {
    // A null parent makes a root bone. A scale of 1 is left out, as it is the value a bone has
    // without the keys.
    json b{{"name", name}};
    if (parent) b["parent"] = parent;
    if (scale != 1) {
        b["scaleX"] = scale;
        b["scaleY"] = scale;
    }
    return b;
}

// The image must be the name of a part added to the sheet, and the bone one from the bone list.
// The slot has a single display, so nothing is ever switched.
json Slot(const std::string& name, const std::string& bone, const std::string& image) {
    return {{"name", name}, {"bone", bone}, {"displays", json::array({{{"image", image}}})}};
}

// A ring of light on the floor with a turning swirl inside, drawn at twice its size (the
// root bone halves it): about 150 world units across at the portal's scale.
bool WritePortal(const std::string& content, std::vector<Written>& written) {
    // The folder must exist before the skeleton and the sheet are written into it. The part names
    // "glow", "ring" and "swirl" added below are the ones the slots ask for.
    const std::string name = "Portal";
    const std::string folder = content + "/SkeletonData/" + name;
    fs::create_directories(folder);
    SheetWriter sheet;
    {
        Canvas c(240, 240);
        c.Glow({120, 120}, 118, WithAlpha(VIOLET, 0.7f));
        // The point given with each part is the middle of its canvas, here and for the ring and
        // the swirl. A canvas that changes size needs its point changed too, or the layers no
        // longer share a centre.
        sheet.Add(Part{"glow", std::move(c), {120, 120}});
    }
    {
        Canvas c(204, 204);
        c.Arc({102, 102}, 92, 0, 360, 14, Shade(VIOLET, 0.7f));
        // Lies on the same radius as the wider arc before it, so 4 pixels of dark violet remain on
        // either side of the bright line.
        c.Arc({102, 102}, 92, 0, 360, 6, CYAN);
        for (int i = 0; i < 8; ++i) {
            // The studs sit 45 degrees apart, and each star is turned by the same angle as its
            // place, so the ring looks alike after any multiple of 45 degrees.
            const float a = zv::DEG2RAD * 45.0f * float(i);
            const Vec2 at{102 + std::cos(a) * 92, 102 + std::sin(a) * 92};
            c.Polygon(StarPoints(at, 9, 4, 4, 45.0f * float(i)), Outlined(WHITE, 2));
        }
        sheet.Add(Part{"ring", std::move(c), {102, 102}});
    }
    {
        Canvas c(168, 168);
        c.Circle({84, 84}, 80, Flat(WithAlpha(Shade(VIOLET, 0.45f), 0.85f)));
        for (int arm = 0; arm < 3; ++arm)
            for (int i = 0; i < 14; ++i) {
                // Dividing by 13 lets the 14 dots run from t = 0 to exactly 1. Along an arm the
                // dots move outward, grow and darken. The last one has a distance of 74 and a
                // radius of 8, reaching 82 from the middle, still inside the canvas's 84.
                const float t = float(i) / 13;
                const float a = zv::DEG2RAD * (120.0f * float(arm) + 260.0f * t);
                const float r = 10 + 64 * t;
                c.Circle({84 + std::cos(a) * r, 84 + std::sin(a) * r}, 3 + 5 * t,
                         Flat(WithAlpha(Shade(CYAN, 1.2f - 0.5f * t), 0.9f)));
            }
        sheet.Add(Part{"swirl", std::move(c), {84, 84}});
    }
    // Swirl and ring hang from the root and take its half size and its pulse with them, while each
    // can turn by itself.
    json bones =
        json::array({Bone("root", nullptr, 0.5f), Bone("swirl", "root", 1), Bone("ring", "root", 1)});
    // The slots are listed from back to front: the glow lies under the swirl and the ring on top.
    json slots = json::array(
        {Slot("Glow", "root", "glow"), Slot("Swirl", "swirl", "swirl"), Slot("Ring", "ring", "ring")});
    // "Sprite" loops: the swirl turns once, the ring a quarter the other way, the glow breathes.
    json anim{{"name", "Sprite"},
              {"frames", 48},
              {"playTimes", 0},
              {"bones",
               {{"swirl", {{"rotate", json::array({json::array({0, 0}), json::array({48, -360})})}}},
                {"ring", {{"rotate", json::array({json::array({0, 0}), json::array({48, 90})})}}},
                {"root",
                 {{"scale", json::array({json::array({0, 1, 1}), json::array({24, 1.06f, 1.06f}),
                                         json::array({48, 1, 1})})}}}}}};
    // The animation's last keys show the same picture as its first, so the loop has no visible
    // jump: the swirl makes a full turn, and the ring's 90 degrees move its eight studs exactly
    // two places on.
    json arm{{"name", name}, {"bones", bones}, {"slots", slots}, {"animations", json::array({anim})}};
    // At 24 frames a second the 48 frames of the animation last two seconds.
    if (!WriteJson(folder + "/" + name + "_ske.json",
                   {{"name", name}, {"frameRate", 24}, {"armatures", json::array({std::move(arm)})}}))
        return false;
    if (!sheet.Write(folder, name)) return false;
    written.push_back({"SkeletonData/Portal/", "the portal of the rest phase: a ring of light with a turning "
                                               "swirl (animation \"Sprite\")"});

    // Its Go button: an amber disc with a double chevron pointing on.
    Canvas go(150, 150);
    // The shadow has the disc's size but lies 4 pixels lower, so only a crescent shows beneath.
    go.Circle({75, 79}, 68, Flat(WithAlpha(INK, 0.45f)));
    go.Circle({75, 75}, 68, Outlined(AMBER, 4));
    go.Circle({75, 68}, 54, Flat(WithAlpha(Shade(AMBER, 1.2f), 0.6f)));
    // The same outline is drawn twice, 30 pixels apart: its tip at x 84 lands on 68 and then on
    // 98.
    for (float dx : {-16.0f, 14.0f})
        go.Polygon(
            {{52 + dx, 44}, {84 + dx, 75}, {52 + dx, 106}, {40 + dx, 94}, {60 + dx, 75}, {40 + dx, 56}},
            Outlined(WHITE, 3));
    return Save(go, content, "sprites/ui/portal_go.png", "the portal's Go button (150 x 150)", written);
}

// ---- the maps ----

// A floor tile in the map's colour, seamless: stone slabs with seams and a little grit.
Canvas FloorTile(Color tint, std::uint64_t seed) {
    constexpr int W = 256;
    Canvas c(W, W);
    // The tint's channels, from 0 to 1, are first moved to 40 to 160 and then darkened. A channel
    // of 0.5 becomes 100 before Shade, and even a black map colour leaves slabs that can be told
    // from black.
    const Color base =
        Shade(Rgb(int(tint.r * 120 + 40), int(tint.g * 120 + 40), int(tint.b * 120 + 40)), 0.55f);
    const Color seam = Shade(base, 0.72f);
    // Fills the whole tile with the seam colour; the slabs laid over it leave gaps, and those gaps
    // are the seams.
    c.RoundRect({W / 2.0f, W / 2.0f}, {W / 2.0f, W / 2.0f}, 0, 0, Flat(seam));
    const float h = W / 4.0f;
    for (int i = 0; i < 16; ++i) {
        const Vec2 mid{h * 0.5f + h * float(i % 4), h * 0.5f + h * float(i / 4)};
        // The remainder runs through 0, 2, 4, 1, 3 and repeats, so neighbouring slabs differ a
        // little: slab 2 gets 14 % 5 = 4, thus k = 0.1 and a factor of 1.06.
        const float k = float(i * 7 % 5) * 0.025f;
        // Each slab stops 2 pixels short of its 64-pixel cell. Two slabs leave a seam of 4, and so
        // do the edges of two tiles side by side, which is what hides the repeat.
        c.RoundRect(mid, {h * 0.5f - 2, h * 0.5f - 2}, 7, 0, Flat(Shade(base, 0.96f + k)));
    }
    zv::Random random(seed);
    for (int i = 0; i < 90; ++i) {
        // Centres keep 6 pixels from the edge and radii stay below 2.4, so no grain is cut off at
        // the border, where the cut would show when the tile repeats.
        const Vec2 p{random.Range(6.0f, W - 6.0f), random.Range(6.0f, W - 6.0f)};
        c.Circle(p, random.Range(0.8f, 2.4f), Flat(Shade(base, random.Range(0.78f, 1.12f))));
    }
    return c;
}

bool WriteMapArt(const std::string& content, const json& game, std::vector<Written>& written) {
    for (int i = 0; i < MAPS; ++i) {
        // This grey stays for a map without a difficulty entry or with a colour of fewer than
        // three numbers.
        Color tint = Rgb(140, 150, 170);
        if (game.contains("AllDifficulty") && i < int(game["AllDifficulty"].size())) {
            // Both keys must be in the entry: the object is const, so operator[] can't add a
            // missing one.
            const json& colour = game["AllDifficulty"][std::size_t(i)]["DifficultyMapInfor"]["MapColor"];
            if (colour.is_array() && colour.size() >= 3)
                tint = {colour[0].get<float>(), colour[1].get<float>(), colour[2].get<float>(), 1};
        }
        // The index is part of the seed, so each map gets its own scatter of grit, and the same
        // one on the next run.
        if (!Save(FloorTile(tint, 20261228 + std::uint64_t(i)), content,
                  "sprites/maps/floor_" + std::to_string(i) + ".png",
                  "floor tile of map " + std::to_string(i) +
                      " in its difficulty's colour (repeats seamlessly)",
                  written))
            return false;
    }
    Canvas border(64, 32);
    // All three strips run the full width without detail along it, so stretching the bar
    // lengthwise doesn't distort it.
    border.RoundRect({32, 16}, {32, 16}, 0, 0, Flat(Rgb(70, 58, 72)));
    border.RoundRect({32, 9}, {32, 4}, 0, 0, Flat(Rgb(150, 128, 140)));
    border.RoundRect({32, 27}, {32, 3}, 0, 0, Flat(Rgb(40, 32, 44)));
    if (!Save(border, content, "sprites/maps/border.png",
              "a bar of the arena's border (stretched along an edge)", written))
        return false;
    Canvas post(48, 48);
    post.Circle({24, 24}, 21, Outlined(Rgb(110, 92, 106), 3));
    post.Circle({21, 20}, 8, Flat(Rgb(160, 138, 150)));
    if (!Save(post, content, "sprites/maps/post.png", "a post at a corner of the arena's border", written))
        return false;
    Canvas ring(512, 512);
    // The bright band covers radii 241 to 251 and the faint one after it 232 to 240, so the glow
    // lies on the inner side of the edge.
    ring.Arc({256, 256}, 246, 0, 360, 10, WithAlpha(Rgb(90, 200, 255), 0.9f));
    ring.Arc({256, 256}, 236, 0, 360, 8, WithAlpha(Rgb(90, 200, 255), 0.35f));
    return Save(ring, content, "sprites/maps/circle.png", "the edge of Live mode's safe circle", written);
}

// Entries that aren't pairs are passed over. No zone, or points that aren't a list, gives an empty
// result, which WriteMap treats as a failure.
std::vector<Vec2> Outline(const json& map) {
    std::vector<Vec2> out;
    const json* points = map.contains("SpawnZone") ? &map["SpawnZone"]["points"] : nullptr;
    if (!points || !points->is_array()) return out;
    for (const json& p : *points)
        if (p.is_array() && p.size() == 2) out.push_back({p[0].get<float>(), p[1].get<float>()});
    return out;
}

// Rounds to tenths: 12.34 becomes 12.3.
json Point(float x, float y) {
    return json::array({std::round(x * 10) / 10, std::round(y * 10) / 10});
}

// Everything of a map but its spawn zone, which its author keeps.
bool WriteMap(const std::string& content, int index) {
    const std::string rel = "Maps/Arena_" + std::to_string(index) + ".json";
    // The old map is fully in memory before the same file is opened for writing further down,
    // which empties it.
    std::optional<json> old = ReadJson(fs::path(content) / rel);
    if (!old) return false;
    const std::vector<Vec2> outline = Outline(*old);
    // Fewer than three points enclose no area. Leaving here keeps the file as it was.
    if (outline.size() < 3) return false;
    // The reach is the largest single coordinate, whatever its sign: points (900, -500) and
    // (-1000, 300) give 1000. The circle's radius is then 1050 and the targets lie 735 from the
    // centre.
    float reach = 0;
    for (Vec2 p : outline)
        reach = std::max({reach, std::abs(p.x), std::abs(p.y)});
    const float r = reach * CIRCLE_MARGIN;
    json circle = json::array();
    // Steps of 11.25 degrees starting at (r, 0). The first point isn't repeated at the end.
    for (int i = 0; i < CIRCLE_POINTS; ++i) {
        const float a = 360.0f * zv::DEG2RAD * float(i) / float(CIRCLE_POINTS);
        circle.push_back(Point(std::cos(a) * r, std::sin(a) * r));
    }
    const float t = r * TARGET_PART;
    json doc;
    // The zone is copied whole, including keys not read here. Anything else added to the file by
    // hand is lost on the next run.
    doc["SpawnZone"] = (*old)["SpawnZone"];
    // The extent adds 400 to the reach and rounds up to a full hundred: 1250 gives 1650 and then
    // 1700. The tile size of 512 shows the 256-pixel picture at twice its size.
    doc["Floor"] = {{"sprite", "sprites/maps/floor_" + std::to_string(index)},
                    {"tileSize", 512},
                    {"extent", std::ceil((reach + 400) / 100) * 100}};
    doc["Border"] = {{"sprite", "sprites/maps/border"}, {"post", "sprites/maps/post"}, {"width", 28}};
    doc["LiveModeCircle"] = {{"layer", "MoveArea"},
                             {"scaleX", 1},
                             {"scaleY", 1},
                             {"sprite", "sprites/maps/circle"},
                             {"points", std::move(circle)}};
    // One target on each half axis, at the shortened radius t.
    doc["LiveModeCirclePos"] = json::array({Point(-t, 0), Point(t, 0), Point(0, -t), Point(0, t)});
    // The portal's place is fixed and not worked out from the outline, so a spawn zone of unusual
    // shape needs a look at it.
    doc["EnterNextLevel"] = {
        {"x", 0}, {"y", 380}, {"radius", 70}, {"layer", "NPC"}, {"goButton", "sprites/ui/portal_go.png"}};
    std::ofstream out(fs::path(content) / rel);
    out << doc.dump(1) << "\n";
    return static_cast<bool>(out);
}

} // namespace

// The game database is read only for the floor colours, yet without it no map file is touched. The
// rewritten maps are not added to the list of written files.
bool WriteRestPhase(const std::string& content, std::vector<Written>& written) {
    if (!WriteTipMark(content, written) || !WriteTierGlows(content, written) ||
        !WritePortal(content, written))
        return false;
    std::optional<json> game = ReadJson(fs::path(content) / "Singletons" / "GameData.json");
    if (!game || !WriteMapArt(content, *game, written)) return false;
    for (int i = 0; i < MAPS; ++i)
        if (!WriteMap(content, i)) return false;
    return true;
}

} // namespace art
