/*
 * Checks that reported events go only to an installed sink, and that random player names load from
 * content and are drawn evenly. The name tests depend on two globals, the content root and the
 * random generator, which they set before asking for names. Draws are made repeatable by a seed or
 * forced to the ends of the list by a replacement generator.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frame/RandomNames.h"
#include "game/frame/Reporter.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ReporterTest, EventsReachOnlyAnInstalledSinkAndAreDroppedOtherwise) {
    std::vector<std::pair<std::string, std::string>> got;
    Reporter::Event("StartGame", ""); // no sink yet: dropped
    // The sink receives string views, and emplace_back copies them into strings that last until
    // the comparison.
    Reporter::SetSink([&](std::string_view ev, std::string_view label) { got.emplace_back(ev, label); });
    Reporter::Event("GameClick", "Live");
    Reporter::Event("StartGame");
    Reporter::SetSink({});
    Reporter::Event("GameFail", ""); // the host is gone: dropped, not kept for later
    EXPECT_FALSE(Reporter::HasSink());
    const std::vector<std::pair<std::string, std::string>> want{{"GameClick", "Live"}, {"StartGame", ""}};
    EXPECT_EQ(got, want);
}

class RandomNamesTest : public ::testing::Test {
protected:
    void SetUp() override { zv::Content::SetRoot(ZV_SOURCE_DIR "/content"); }
    // One test installs a generator that lives on its own stack, so the global must not keep
    // pointing to it.
    void TearDown() override { zv::Random::SetGlobal(nullptr); }
};

// Uses no fixture and stands before the RandomNamesTest cases, so the first ask meets a folder
// without names. That empty result must not be kept, or the later root would have no effect.
TEST(RandomNamesFirstAsk, AskedBeforeTheContentFolderIsSetTheNamesLoadOnceItIs) {
    const std::filesystem::path empty = zv_test::MakeTempFolder("zv_names");
    zv::Content::SetRoot(empty);
    zv::Log::SetConsole(false);
    EXPECT_TRUE(RandomNames::RandomNameArray().empty());
    EXPECT_EQ(RandomNames::GetRandomName(), "");
    zv::Content::SetRoot(ZV_SOURCE_DIR "/content");
    EXPECT_EQ(RandomNames::RandomNameArray().size(), 3140u);
    EXPECT_FALSE(RandomNames::GetRandomName().empty());
    std::filesystem::remove_all(empty);
}

TEST_F(RandomNamesTest, TheListHoldsThousandsOfChineseAndLatinNames) {
    const auto& names = RandomNames::RandomNameArray();
    ASSERT_EQ(names.size(), 3140u);
    std::size_t latin = 0;
    for (const auto& n : names) {
        EXPECT_FALSE(n.empty());
        // In UTF-8 a first byte below 0x80 is ASCII. Without the cast, a signed char would make
        // the lead bytes of Chinese names negative and count them as Latin.
        latin += static_cast<unsigned char>(n[0]) < 0x80;
    }
    EXPECT_GT(latin, 500u);
    EXPECT_GT(names.size() - latin, 500u);
    // Names must be unique, since the spread test below maps each name back to one index.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST_F(RandomNamesTest, DrawsAreSeededAndSpreadOverTheWholeList) {
    const auto& names = RandomNames::RandomNameArray();
    const std::set<std::string> en(RandomNames::RandomNameArray_En().begin(),
                                   RandomNames::RandomNameArray_En().end());
    auto draw = [](std::uint64_t seed, int n) {
        zv::Random::Global().Seed(seed);
        std::vector<std::string> got;
        for (int i = 0; i < n; ++i)
            got.push_back(RandomNames::GetRandomName());
        return got;
    };
    EXPECT_EQ(draw(11, 50), draw(11, 50));

    // 31,400 draws, ten per name on average: index the draws into ten equal bands of the list.
    std::map<std::string, std::size_t> indexOf;
    for (std::size_t i = 0; i < names.size(); ++i)
        indexOf[names[i]] = i;
    std::array<int, 10> bands{};
    for (const auto& n : draw(12, 31400)) {
        ASSERT_TRUE(indexOf.count(n)) << n;
        EXPECT_FALSE(en.count(n));
        // Each band covers 314 names: index 313 gives 3130 / 3140 = 0, and index 314 gives 1.
        ++bands[indexOf[n] * 10 / names.size()];
    }
    // The standard deviation of a band is about 53 draws, so 250 leaves nearly five of them as
    // margin.
    for (int b : bands)
        EXPECT_NEAR(b, 3140, 250);
}

// Forces the integer draw to either end of its range. The using declaration keeps the base
// overloads visible, which the override would otherwise hide.
struct EdgeRandom : zv::Random {
    bool high = false;
    int Range(int minInclusive, int maxExclusive) override { return high ? maxExclusive - 1 : minInclusive; }
    using zv::Random::Range;
};

TEST_F(RandomNamesTest, TheFirstAndLastEntriesCanComeUp) {
    const auto& names = RandomNames::RandomNameArray();
    EdgeRandom edge;
    zv::Random::SetGlobal(&edge);
    EXPECT_EQ(RandomNames::GetRandomName(), names.front());
    edge.high = true;
    EXPECT_EQ(RandomNames::GetRandomName(), names.back());
    // An explicit index wraps round the list in both directions: 3142 becomes 2, and -1 becomes
    // the last entry.
    EXPECT_EQ(RandomNames::GetRandomName(3140 + 2), names[2]);
    EXPECT_EQ(RandomNames::GetRandomName(-1), names.back());
}

} // namespace
