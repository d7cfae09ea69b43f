/*
 * Checks the static helpers for rounding, ranges, facing, text, random picks and arena points,
 * mostly through tables of inputs and expected results. Random picks draw from the global
 * generator, translations use the current language, and arena points are forwarded to whichever
 * spawn area is installed. Those three are shared state, so a test sets what it needs first, and
 * the arena test also removes its area again.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/text/Localization.h"
#include "game/frame/ArenaPointSource.h"
#include "game/frame/ExtensionsStatic.h"

namespace {

TEST(ExtensionsStaticTest, NumericHelpers) {
    struct RoundCase {
        float value;
        int expected;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and values beyond the int
    // range stop at its limits.
    const RoundCase rounds[] = {{0.5f, 0},   {1.5f, 2}, {-1.5f, -2}, {2.5f, 2},        {3.5f, 4},
                                {-2.5f, -2}, {2.4f, 2}, {-2.6f, -3}, {1e10f, INT_MAX}, {-1e10f, INT_MIN}};
    for (const auto& c : rounds)
        EXPECT_EQ(ExtensionsStatic::FloatToInt(c.value), c.expected) << c.value;

    struct BetweenCase {
        float number;
        int lo, hi;
        bool including, expected;
    };
    // The flag decides both ends together: 5 and 10 are inside 5..10 only when it is set.
    const BetweenCase betweens[] = {{5, 5, 10, false, false},   {5, 5, 10, true, true},
                                    {10, 5, 10, true, true},    {10, 5, 10, false, false},
                                    {7.5f, 5, 10, false, true}, {4.9f, 5, 10, true, false}};
    for (const auto& c : betweens)
        EXPECT_EQ(ExtensionsStatic::IsBetween(c.number, c.lo, c.hi, c.including), c.expected)
            << c.number << " in " << c.lo << ".." << c.hi << (c.including ? " incl" : " excl");

    struct FacingCase {
        float angle;
        bool right;
    };
    // Right means strictly less than 90 degrees either way, so straight up and straight down count
    // as left.
    const FacingCase facings[] = {{0, true},   {89.9f, true}, {-89.9f, true},
                                  {90, false}, {-90, false},  {180, false}};
    for (const auto& c : facings)
        EXPECT_EQ(ExtensionsStatic::IsFacingRight(c.angle), c.right) << c.angle;

    // The points are exactly 5 apart, and a distance equal to the tolerance still counts as equal.
    EXPECT_TRUE(ExtensionsStatic::VectorsApproxEqual({0, 0}, {3, 4}, 5));
    EXPECT_FALSE(ExtensionsStatic::VectorsApproxEqual({0, 0}, {3, 4}, 4.99f));

    EXPECT_EQ(ExtensionsStatic::GetIntToStringLimitLength(123456, 4, "..."), "1234...");
    EXPECT_EQ(ExtensionsStatic::GetIntToStringLimitLength(123456, 6, "..."), "123456");
    // The limit counts characters including the minus sign, so "-42" cut to 2 becomes "-4" before
    // the suffix is added.
    EXPECT_EQ(ExtensionsStatic::GetIntToStringLimitLength(-42, 2, "+"), "-4+");
}

TEST(ExtensionsStaticTest, TranslationFillsNumberedPlaceholders) {
    ASSERT_TRUE(zv::Localization::LoadLanguage(
        "en", R"({"Txt_Test_Range": "from {0} to {1}, then {2}; again {0}", "Txt_Test_Word": "apple"})"));
    zv::Localization::SetLanguage("en");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // Each argument is itself looked up as a key and used as it stands when there is no such text.
    // A placeholder without an argument stays in the result, and a repeated one is filled each
    // time.
    const Case cases[] = {
        {{"3", "10"}, "from 3 to 10, then {2}; again 3"},
        {{"Txt_Test_Word", "x", "y"}, "from apple to x, then y; again apple"},
        {{}, "from {0} to {1}, then {2}; again {0}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionsStatic::GetTranslation("Txt_Test_Range", c.args), c.expected);
}

TEST(ExtensionsStaticTest, RandomElementsAreSeededAndReachEveryEntry) {
    const std::vector<int> list{10, 20, 30, 40};
    // Reseeds before drawing, so equal seeds must give equal sequences.
    auto draw = [&](std::uint64_t seed) {
        zv::Random::Global().Seed(seed);
        std::vector<int> got;
        for (int i = 0; i < 200; ++i)
            got.push_back(ExtensionsStatic::GetRandomElementList(list));
        return got;
    };
    const auto first = draw(7);
    EXPECT_EQ(first, draw(7));
    // With four entries, the chance that 200 even draws miss a given one is about 1e-25.
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{10, 20, 30, 40}));

    const std::array<std::string, 2> array{"a", "b"};
    const auto& pick = ExtensionsStatic::GetRandomElementArray(std::span<const std::string>(array));
    EXPECT_TRUE(pick == "a" || pick == "b");

    zv::Log::SetConsole(false);
    zv::Log::Capture capture;
    // An empty list gives the element type's default value and one log line.
    EXPECT_EQ(ExtensionsStatic::GetRandomElementList(std::vector<int>{}), 0);
    EXPECT_EQ(capture.Lines().size(), 1u);
}

// Stands in for the arena and notes each request as text, with floats at the six decimals
// std::to_string writes.
struct RecordingArea : ArenaPointSource {
    std::vector<std::string> calls;
    zv::Vec2 GetRandomPointDistanceEdge(float distance) override {
        calls.push_back("edge " + std::to_string(distance));
        return {1, 2};
    }
    zv::Vec2 GetRandomPointInsideCircle(zv::Vec2 center, float radius, float edge) override {
        calls.push_back("circle " + std::to_string(center.x) + "," + std::to_string(center.y) + " r" +
                        std::to_string(radius) + " e" + std::to_string(edge));
        // Returns the rightmost point of the circle, so the radius passed in can be read from the
        // result.
        return center + zv::Vec2{radius, 0};
    }
};

TEST(ExtensionsStaticTest, ArenaPointsComeFromTheSpawnArea) {
    zv::Log::SetConsole(false);
    {
        zv::Log::Capture capture;
        // Without an area the helper falls back to the given centre, or to the origin when there
        // is none, and logs each time.
        EXPECT_EQ(ExtensionsStatic::GetRandPosInArea({5, 6}, 100, 64), (zv::Vec2{5, 6}));
        EXPECT_EQ(ExtensionsStatic::GetRandPos(64), (zv::Vec2{}));
        EXPECT_EQ(capture.Count("no spawn area"), 2u);
    }
    RecordingArea area;
    ExtensionsStatic::SetSpawnArea(&area);
    EXPECT_EQ(ExtensionsStatic::GetRandPos(64), (zv::Vec2{1, 2}));
    // The size of 100 is halved to a radius of 50, so the point lands at 5 + 50 = 55.
    EXPECT_EQ(ExtensionsStatic::GetRandPosInArea({5, 6}, 100, 64), (zv::Vec2{55, 6}));
    // The helper keeps a pointer to this local, so it has to be cleared before the area goes out
    // of scope.
    ExtensionsStatic::SetSpawnArea(nullptr);
    EXPECT_EQ(area.calls,
              (std::vector<std::string>{"edge 64.000000", "circle 5.000000,6.000000 r50.000000 e64.000000"}));
}

} // namespace
