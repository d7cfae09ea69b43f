/*
 * Checks how a run plans its special waves: which waves bring a horde or an elite, which monster
 * each elite gets, and how long the data behind the plan stays loaded. The planning tests set
 * RunData::Difficulty, feed the random source, call InitElitesSpawn and then read
 * Local->ElitesSpawn; difficulty and draws must be in place before that call. Scripted draws pin
 * down exact plans and the order of draws, while a seeded generator checks ranges and frequencies.
 * Further tests cover the text form of an entry and use weak pointers to see what keeps a database
 * alive.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "tests/game/rules/ItemsContent.h"

namespace {
// Compares plans as wave#type#card text, which leaves out UnitStats, so that pointer needs a check
// of its own.
std::vector<std::string> Texts(const std::vector<ElitesSpawn>& plan) {
    std::vector<std::string> out;
    for (const ElitesSpawn& e : plan)
        out.push_back(e.ToString());
    return out;
}
using Strings = std::vector<std::string>;
} // namespace

TEST_F(ItemsContent, ElitePlanPerDifficultyLevelInItsOrderOfDraws) {
    struct Case {
        const char* what;
        int level;
        int character; // card number, 0 for none
        std::vector<float> floats;
        std::vector<int> ints;
        Strings plan;
        Strings calls;
    };
    // Integer ranges leave out their upper bound: "i 10 12" gives 10 or 11. In the "level 4" row
    // the first entry draws wave 11, then 0.9 against chance 0.4 makes it an elite, and index 1 of
    // three picks 6202, which leaves the pool. The second draws 0.1, a horde, then wave 13. The
    // third draws 0.0 yet stays an elite, at wave 17, and index 0 of the remaining two is 6201. So
    // the first entry draws its wave before its chance, the later two the other way round.
    const std::vector<Case> cases = {
        {"level 0", 0, 0, {}, {}, {}, {}},
        {"level 1", 1, 0, {}, {}, {}, {}},
        {"level 2 horde at the chance", 2, 0, {0.4f}, {11}, {"11#2#0"}, {"i 10 12", "f"}},
        {"level 3 elite above it", 3, 0, {0.41f}, {10, 2}, {"10#1#6203"}, {"i 10 12", "f", "i 0 3"}},
        {"level 4",
         4,
         0,
         {0.9f, 0.1f, 0.0f},
         {11, 1, 13, 17, 0},
         {"11#1#6202", "13#2#0", "17#1#6201"},
         {"i 10 12", "f", "i 0 3", "f", "i 13 15", "f", "i 16 18", "i 0 2"}},
        {"level 4, no horde for the character",
         4,
         1036,
         {0.01f, 0.1f, 0.2f},
         {10, 0, 14, 0, 16, 0},
         {"10#1#6201", "14#1#6202", "16#1#6203"},
         {"i 10 12", "f", "i 0 3", "f", "i 13 15", "i 0 2", "f", "i 16 18", "i 0 1"}},
        {"the character's horde needs a draw of exactly 0",
         4,
         1036,
         {0.0f, 0.5f, 0.5f},
         {11, 13, 0, 16, 0},
         {"11#2#0", "13#1#6201", "16#1#6202"},
         {}},
    };
    for (const Case& c : cases) {
        RunData::Difficulty = Difficulty(c.level);
        Local->CurrentCharacter = c.character ? ByNumber(Data->AllCharacter, c.character) : nullptr;
        Local->ElitesSpawn = {ElitesSpawn(3, EliteType::HORDE, 0, nullptr)}; // replaced by every plan
        Rand.Script(c.floats, c.ints);
        Local->InitElitesSpawn(10, 0.4f);
        EXPECT_EQ(Texts(Local->ElitesSpawn), c.plan) << c.what;
        // A row with a plan but no calls skips the check of the order; a row with neither demands
        // that nothing was drawn, as at levels 0 and 1.
        if (!c.calls.empty() || c.plan.empty()) {
            EXPECT_EQ(Rand.Calls, c.calls) << c.what;
        }
        for (const ElitesSpawn& e : Local->ElitesSpawn) {
            if (e.Type == EliteType::HORDE) {
                EXPECT_EQ(e.UnitStats, nullptr) << c.what;
                continue;
            }
            // One record per monster: the plan points at the game database's own entry.
            const MonsterSettings* m = nullptr;
            for (const MonsterSettings& s : Data->AllMonsters)
                if (s.Nubmer == e.CardNumber) m = &s;
            ASSERT_NE(m, nullptr) << c.what;
            EXPECT_EQ(e.UnitStats, &m->Settings) << c.what;
        }
    }
}

TEST_F(ItemsContent, SeededPlansKeepTheirWindowsAndDistinctElites) {
    zv::Random seeded(7);
    zv::Random::SetGlobal(&seeded);
    // Inclusive bounds for each entry: base wave 10 plus 0, 3 or 6, with two possible waves each.
    const int windows[3][2] = {{10, 11}, {13, 14}, {16, 17}};
    int hordes = 0;
    for (int level = 2; level <= 4; ++level) {
        RunData::Difficulty = Difficulty(level);
        for (int run = 0; run < 300; ++run) {
            Local->InitElitesSpawn(10, 0.4f);
            const auto& plan = Local->ElitesSpawn;
            ASSERT_EQ(plan.size(), level < 4 ? 1u : 3u);
            // Starts empty for each plan, because an elite may come back in another run but not
            // within one.
            std::set<int> elites;
            for (std::size_t i = 0; i < plan.size(); ++i) {
                EXPECT_GE(plan[i].Wave, windows[i][0]);
                EXPECT_LE(plan[i].Wave, windows[i][1]);
                if (plan[i].Type == EliteType::HORDE) {
                    ++hordes;
                } else {
                    EXPECT_TRUE(elites.insert(plan[i].CardNumber).second) << "an elite twice in one plan";
                }
            }
            if (level == 4) {
                EXPECT_EQ(plan.back().Type, EliteType::ELITE);
            }
        }
    }
    // The generator is a local, so the global pointer goes back to the fixture's Rand before it is
    // destroyed.
    zv::Random::SetGlobal(&Rand);
    // 300 + 300 + 600 entries may be hordes, each with chance 0.4.
    EXPECT_NEAR(hordes / 1200.0, 0.4, 0.06);
}

TEST_F(ItemsContent, AnElitePoolSmallerThanThePlanLeavesTheRestPlain) {
    Service->Elites.resize(1);
    RunData::Difficulty = Difficulty(4);
    zv::Log::Capture log;
    // Each 0.9 rules out a horde, so three entries want the one elite. The first takes wave 10 and
    // index 0. The others still draw waves 13 and 16, but with the pool empty they draw no index,
    // log a message and add no entry.
    Rand.Script({0.9f, 0.9f, 0.9f}, {10, 0, 13, 16});
    Local->InitElitesSpawn(10, 0.4f);
    EXPECT_EQ(Texts(Local->ElitesSpawn), Strings{"10#1#6201"});
    EXPECT_EQ(log.Count("no elite monster left"), 2u);
    EXPECT_EQ(Rand.IntCalls(), (Strings{"10 12", "0 1", "13 15", "16 18"}));
}

TEST_F(ItemsContent, WaveQueriesAndTheResetPlan) {
    Local->ElitesSpawn = {ElitesSpawn(10, EliteType::ELITE, 6201, nullptr),
                          ElitesSpawn(13, EliteType::HORDE, 0, nullptr)};
    struct Case {
        int wave;
        bool any, elite, horde;
    };
    for (const Case& c :
         {Case{10, true, true, false}, Case{13, true, false, true}, Case{12, false, false, false}}) {
        RunData::GameWave = c.wave;
        // NONE asks for a special wave of either kind, while the other two values match only their
        // own.
        EXPECT_EQ(Local->IsEliteWave(EliteType::NONE), c.any) << c.wave;
        EXPECT_EQ(Local->IsEliteWave(EliteType::ELITE), c.elite) << c.wave;
        EXPECT_EQ(Local->IsEliteWave(EliteType::HORDE), c.horde) << c.wave;
    }

    // A reset without a difficulty leaves the plan; with one it plans base wave 10, chance 0.4.
    Local->Reset(false);
    EXPECT_EQ(Local->ElitesSpawn.size(), 2u);
    RunData::Difficulty = Difficulty(2);
    // 0.3 is within the chance of 0.4, so the single level 2 entry is a horde at wave 10 and
    // replaces both entries set above.
    Rand.Script({0.3f}, {10});
    Local->Reset(true);
    EXPECT_EQ(Texts(Local->ElitesSpawn), Strings{"10#2#0"});
}

TEST(ElitesSpawnText, RoundTripsAndRefusesOtherText) {
    EXPECT_EQ(ElitesSpawn(16, EliteType::ELITE, 2105, nullptr).ToString(), "16#1#2105");
    EXPECT_EQ(ElitesSpawn(13, EliteType::HORDE, 0, nullptr).ToString(), "13#2#0");
    for (const char* text : {"16#1#2105", "13#2#0", "10#1#2031"}) {
        const auto e = ElitesSpawn::FromString(text);
        ASSERT_TRUE(e) << text;
        EXPECT_EQ(e->ToString(), text);
        // The text holds numbers only, so a parsed entry knows its monster by card number and has
        // no stats pointer.
        EXPECT_EQ(e->UnitStats, nullptr);
    }
    const auto e = ElitesSpawn::FromString("10#1#2031");
    EXPECT_EQ(e->Wave, 10);
    EXPECT_EQ(e->Type, EliteType::ELITE);
    EXPECT_EQ(e->CardNumber, 2031);
    // All three fields must be present and purely numeric, with nothing after the last one. Types
    // 0 and 3 are refused although they are numbers.
    for (const char* bad :
         {"", "10", "10#1", "10#1#", "10#3#0", "10#0#0", "a#1#2", "10#1#2#", "10#1#2x", "10 #1#2"})
        EXPECT_FALSE(ElitesSpawn::FromString(bad)) << bad;
}

// An elite's record is the catalogue's own: the plan points at it, so clearing the catalogue's
// cache unloads the template the elite wave loaded.
TEST_F(ItemsContent, ClearingTheCatalogueReachesThePlannedElite) {
    zv::Random seeded(11);
    zv::Random::SetGlobal(&seeded);
    RunData::Difficulty = Difficulty(4);
    Local->InitElitesSpawn(10, 0.4f);
    ASSERT_EQ(Local->ElitesSpawn.size(), 3u);
    UnitStats* elite = Local->ElitesSpawn[2].UnitStats; // the third entry is always an elite
    ASSERT_NE(elite, nullptr);
    const zv::PrefabId id =
        zv::Prefabs::Register("Prefabs/Elites/Test", [](zv::GameObject&, const nlohmann::ordered_json&) {});
    // Set through the plan's pointer and cleared through Data: this works only while both reach
    // the same record. A copy in the plan would keep its template.
    elite->SetTemplate(id);
    Data->ClearCache();
    EXPECT_FALSE(elite->HasTemplate());
    zv::Prefabs::Clear();
}

namespace {

// The run flow forgets the item database when the game scene goes, while the run lives on with
// elite settings and set bonuses that point into it.
TEST_F(ItemsContent, DatabasesTheRunPointsIntoLiveAsLongAsTheRun) {
    Local->Reset(false);
    // Weak pointers watch without owning. Once SetInstance(nullptr) drops the singleton's own
    // hold, a database that has not expired is being held by the run.
    const std::weak_ptr<ItemService> items = SignletonsDataBase<ItemService>::Loaded();
    const std::weak_ptr<GameData> data = SignletonsDataBase<GameData>::Loaded();
    SignletonsDataBase<ItemService>::SetInstance(nullptr);
    SignletonsDataBase<GameData>::SetInstance(nullptr);
    EXPECT_FALSE(items.expired());
    EXPECT_FALSE(data.expired());

    // A restart replays the same run: it keeps what it held, and the reloaded ones too.
    ASSERT_NE(ItemService::Instance(), nullptr);
    ASSERT_NE(SignletonsDataBase<GameData>::Instance(), nullptr);
    Local->Reset(true);
    EXPECT_FALSE(items.expired());
    // A new run lets go of the old ones.
    Local->Reset(false);
    EXPECT_TRUE(items.expired());
    EXPECT_TRUE(data.expired());

    const std::weak_ptr<ItemService> current = SignletonsDataBase<ItemService>::Loaded();
    SignletonsDataBase<ItemService>::SetInstance(nullptr);
    // With the singleton's hold gone, the run is the last owner, so clearing the player has to
    // release the database.
    PlayerManager::Instance()->ClearPlayer();
    EXPECT_TRUE(current.expired());
}

// The game may forget a database after the run's reset and load it again when the next card is
// picked: the run holds the new one from the moment it points into it.
TEST_F(ItemsContent, DatabasesLoadedAfterTheResetAreHeldWhenTheRunPointsIntoThem) {
    Local->Reset(false);
    SignletonsDataBase<GameData>::SetInstance(nullptr);
    SignletonsDataBase<ItemService>::SetInstance(nullptr);

    GameData* later = SignletonsDataBase<GameData>::Instance();
    ASSERT_NE(later, nullptr);
    ASSERT_FALSE(later->AllWeapon.empty());
    WeaponCard* weapon = later->AllWeapon.front().get();
    Local->AddWeapon(weapon, false);
    RunData::Difficulty = later->AllDifficulty[4].get();
    Local->InitElitesSpawn(10, 0.4f); // loads the item database again for its elites
    // Taken only now, because the item database was forgotten above and comes back during
    // InitElitesSpawn.
    const std::weak_ptr<GameData> data = SignletonsDataBase<GameData>::Loaded();
    const std::weak_ptr<ItemService> items = SignletonsDataBase<ItemService>::Loaded();
    ASSERT_FALSE(items.expired());
    ASSERT_FALSE(Local->ElitesSpawn.empty());

    SignletonsDataBase<GameData>::SetInstance(nullptr);
    SignletonsDataBase<ItemService>::SetInstance(nullptr);
    EXPECT_FALSE(data.expired());
    EXPECT_FALSE(items.expired());
    ASSERT_EQ(Local->Weapons.size(), 1u);
    // Reading the weapon relies on the run's hold, as the singleton has already let the database
    // go.
    EXPECT_EQ(Local->Weapons[0]->CardNumber, weapon->CardNumber);
    // Difficulty is static and points into the database, so it is reset before the run releases
    // that memory.
    RunData::Difficulty = nullptr;
}

} // namespace
