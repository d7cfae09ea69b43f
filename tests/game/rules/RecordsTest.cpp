/*
 * Loads fixture records from JSON text and checks what the rules code gets from them: defaults for
 * unwritten fields, pointers shared between catalogues and waves, corrected monster positions and
 * templates cached by path. The helpers set the global content root and read the text, which a
 * database's FromText turns into an object, or into null when it cannot be parsed. Other tests
 * build small records by hand to pin down how live stats are copied and how a spawn record hands
 * out its stats. Checks on logged messages need the capture opened before the call that logs.
 */
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/GameStoreData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/effects/StructureEffect.h"
#include "game/rules/records/LiveStats.h"
#include "game/rules/records/SpawnData.h"

namespace {

std::filesystem::path RecordsFixtures() {
    return std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/rules/records";
}

// Sets the process-wide content root on each call, so a test does not rely on what ran before it.
// A missing file is reported here by its path and becomes an empty string, so the caller still has
// text to pass on.
std::string FixtureText(const std::string& relative) {
    zv::Content::SetRoot(RecordsFixtures());
    const std::optional<std::string> text = zv::Content::LoadText(relative);
    EXPECT_TRUE(text) << relative;
    return text.value_or("");
}

// Reads the database afresh, so a test may change its records without touching another's. The
// result must be kept for as long as pointers into its catalogues are used.
std::shared_ptr<GameData> LoadGood() {
    return GameData::FromText(FixtureText("good/Singletons/GameData.json"), "good/GameData");
}

} // namespace

// A record written as {} keeps the defaults every reader relies on.
TEST(RecordsTest, EmptyRecordsReadAsTheirDefaults) {
    // An empty object writes no field, so what is read back below is what the types start with.
    UnitStats unit;
    WaveGroupData group;
    WaveUnitData entry;
    ASSERT_TRUE(zv::LoadGraph("{}", "unit", unit).Ok());
    ASSERT_TRUE(zv::LoadGraph("{}", "group", group).Ok());
    ASSERT_TRUE(zv::LoadGraph("{}", "entry", entry).Ok());

    struct Case {
        const char* Name;
        double Got;
        double Want;
    };
    // The cast to double lets integers, floats, flags and the enum share one table, with flags
    // read as 1 or 0. The wanted values are small whole numbers, which a double holds exactly.
    const Case cases[] = {
        {"Health", static_cast<double>(unit.Health), 3},
        {"HealthIncreaseEachWave", static_cast<double>(unit.HealthIncreaseEachWave), 2},
        {"Speed", static_cast<double>(unit.Speed), 250},
        {"SpeedRandomization", static_cast<double>(unit.SpeedRandomization), 0},
        {"Damage", static_cast<double>(unit.Damage), 1},
        {"DamageIncreaseEachWave", static_cast<double>(unit.DamageIncreaseEachWave), 1},
        {"CoinsDropped", static_cast<double>(unit.CoinsDropped), 1},
        {"BaseDropChance", static_cast<double>(unit.BaseDropChance), 1},
        {"ItemDropChance", static_cast<double>(unit.ItemDropChance), 1},
        {"knockback_resistance", static_cast<double>(unit.knockback_resistance), 0},
        {"can_drop_consumables", static_cast<double>(unit.can_drop_consumables), 1},
        {"always_drop_consumables", static_cast<double>(unit.always_drop_consumables), 0},
        {"Armor", static_cast<double>(unit.Armor), 0},
        {"ArmorIncreaseEachWave", static_cast<double>(unit.ArmorIncreaseEachWave), 0},
        {"group spawn_chance", static_cast<double>(group.spawn_chance), 1},
        {"spawn_timing", static_cast<double>(group.spawn_timing), 1},
        {"repeating", static_cast<double>(group.repeating), 999},
        {"repeating_interval", static_cast<double>(group.repeating_interval), 3},
        {"reduce_repeating_interval", static_cast<double>(group.reduce_repeating_interval), 0},
        {"min_repeating_interval", static_cast<double>(group.min_repeating_interval), 1},
        {"area", static_cast<double>(group.area), -1},
        {"spawn_dist_away_from_edges", static_cast<double>(group.spawn_dist_away_from_edges), 0},
        {"spawn_edge_of_map", static_cast<double>(group.spawn_edge_of_map), 0},
        {"is_neutral", static_cast<double>(group.is_neutral), 0},
        {"is_boss", static_cast<double>(group.is_boss), 0},
        {"min_difficulty", static_cast<double>(group.min_difficulty), 0},
        {"min_wave", static_cast<double>(group.min_wave), 0},
        {"max_wave", static_cast<double>(group.max_wave), 99},
        {"UnitType", static_cast<double>(static_cast<int>(entry.UnitType)),
         static_cast<int>(EntityType::ENEMY)},
        {"min_number", static_cast<double>(entry.min_number), 1},
        {"max_number", static_cast<double>(entry.max_number), 1},
        {"entry spawn_chance", static_cast<double>(entry.spawn_chance), 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.Got, c.Want) << c.Name;
    // A list and a pointer do not fit the number table, so they are checked apart: no entries, and
    // no unit assigned.
    EXPECT_TRUE(group.wave_units_data.empty());
    EXPECT_EQ(entry.UnitData, nullptr);
}

// Waves and group lists point into the shared catalogues: one monster and one unit entry
// stay one object however many groups use them.
TEST(RecordsTest, GroupsAndEntriesShareTheCatalogueRecords) {
    const std::shared_ptr<GameData> data = LoadGood();
    ASSERT_NE(data, nullptr);
    // Sizes are asserted before element addresses are taken, because operator[] does not check its
    // index.
    ASSERT_EQ(data->AllMonsters.size(), 3u);
    ASSERT_EQ(data->AllWaveUnitData.size(), 2u);
    // The checks below compare addresses, not contents, so a loader that copied a record into a
    // group would fail even with equal fields.
    WaveUnitData* slimes = &data->AllWaveUnitData[0];
    WaveUnitData* boss = &data->AllWaveUnitData[1];

    ASSERT_EQ(data->AllWaveData.size(), 20u);
    const WaveGroupData& first = data->AllWaveData[0].GroupsData.at(0);
    EXPECT_EQ(first.spawn_timing, 2);
    EXPECT_EQ(first.repeating, 999); // unwritten fields keep their defaults
    ASSERT_EQ(first.wave_units_data.size(), 2u);
    EXPECT_EQ(first.wave_units_data[0], slimes);
    EXPECT_EQ(first.wave_units_data[1], boss);
    EXPECT_EQ(data->HordeGroups.at(0).wave_units_data.at(0), slimes);
    EXPECT_EQ(data->GroupsDataInAllWaves.at(0).min_difficulty, 3);
    // The two endless lists point into different catalogues, one at unit entries and the other at
    // monsters.
    EXPECT_EQ(data->EndlessUnitGroups.at(0), boss);
    EXPECT_EQ(data->EndlessEnemy.at(0), &data->AllMonsters[1]);
    EXPECT_EQ(slimes->UnitData, &data->AllMonsters[0]);
    EXPECT_EQ(boss->UnitType, EntityType::BOSS);
    EXPECT_FLOAT_EQ(boss->spawn_chance, 0.5f);

    const MonsterSettings& slime = data->AllMonsters[0];
    EXPECT_EQ(slime.Nubmer, 6001);
    EXPECT_EQ(slime.Settings.Health, 4);
    EXPECT_EQ(slime.Settings.Speed, 250);
    EXPECT_EQ(slime.Settings.UnitInformation, "Txt_Slime");
    EXPECT_EQ(data->PlayerStats.Health, 10);
    EXPECT_EQ(data->PlayerStats.Speed, 400);
    EXPECT_EQ(data->AIPlayerStats.Health, 12);
    EXPECT_EQ(data->AIPlayerTemplate, "Prefabs/AIPlayer");
    EXPECT_EQ(data->FlashMaterial, "Materials/Flash");
    // Both values replace a default, -1 for area and 999 for repeating. The 0 matters: it must
    // count as written and not as a missing field.
    EXPECT_EQ(data->EliteGroup.area, 200);
    EXPECT_EQ(data->EliteGroup.repeating, 0);

    // The director changes only its clone: same entries, a list and timings of its own.
    WaveGroupData clone = data->EliteGroup.Clone();
    // Only the clone's own list of pointers grows. The entry itself still belongs to data, so a
    // clone must not be used after its database is gone.
    clone.wave_units_data.push_back(boss);
    clone.area = 10;
    EXPECT_TRUE(data->EliteGroup.wave_units_data.empty());
    EXPECT_EQ(data->EliteGroup.area, 200);
    // The list is copied pointer by pointer, so equal vectors here mean the very same entries.
    WaveGroupData firstClone = first.Clone();
    EXPECT_EQ(firstClone.wave_units_data, first.wave_units_data);
}

TEST(RecordsTest, MonsterIdsAreKeptEqualToTheirPositions) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(FixtureText("good/Singletons/GameData.json"));
    // The monster at position 1 now claims ID 7. Loading is expected to go on and put the position
    // back, and the count of 1 in the message shows that the other monsters already matched.
    doc["AllMonsters"][1]["ID"] = 7;
    const std::string text = doc.dump();
    zv::Log::Capture log;
    const std::shared_ptr<GameData> data = GameData::FromText(text, "renumber");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->AllMonsters[1].ID, 1);
    EXPECT_TRUE(log.Contains("1 cards had an ID other than their position"));
}

// Monster templates are looked up once and cached until the database drops them between waves.
TEST(RecordsTest, ClearCacheUnloadsEveryMonsterTemplate) {
    // The registry is global. Emptying it first makes sure that the bat's template is missing,
    // whatever was registered earlier.
    zv::Prefabs::Clear();
    // The builder does nothing, because the test needs the id and never creates the object.
    const zv::PrefabId slime = zv::Prefabs::Register("Prefabs/Slime", [](zv::GameObject&, const auto&) {});
    const std::shared_ptr<GameData> data = LoadGood();
    ASSERT_NE(data, nullptr);
    UnitStats& slimeStats = data->AllMonsters[0].Settings;
    UnitStats& batStats = data->AllMonsters[1].Settings;

    // This first call looks the path up and stores the id, which HasTemplate then reports.
    EXPECT_EQ(slimeStats.Template(), slime);
    EXPECT_TRUE(slimeStats.HasTemplate());
    {
        zv::Log::Capture log;
        // An unregistered path gives an id that tests false and a log line that names the path.
        EXPECT_FALSE(batStats.Template());
        EXPECT_TRUE(log.Contains("Prefabs/Bat"));
    }
    // Gives the bat a cached template by hand. After its failed lookup it may have nothing cached,
    // and the check after ClearCache would then hold even if only the first monster were cleared.
    batStats.SetTemplate(slime);
    data->ClearCache();
    EXPECT_FALSE(slimeStats.HasTemplate());
    EXPECT_FALSE(batStats.HasTemplate());
    // The next read finds it again.
    EXPECT_EQ(slimeStats.Template(), slime);
    zv::Prefabs::Clear();
}

TEST(RecordsTest, LiveStatsCopyTakesHealthOnlyWhenAsked) {
    const LiveStats source{7, 300, 4, 2, 0.25f};
    LiveStats kept{50, 0, 0, 0, 0.0f};
    // True means that the target keeps its own health: 50 stays while the other four fields are
    // taken over. With false the 7 comes across as well.
    kept.Copy(source, true);
    EXPECT_EQ(kept.health, 50);
    EXPECT_EQ(kept.speed, 300);
    EXPECT_EQ(kept.damage, 4);
    EXPECT_EQ(kept.armor, 2);
    EXPECT_FLOAT_EQ(kept.dodge, 0.25f);
    kept.Copy(source, false);
    EXPECT_EQ(kept.health, 7);

    UnitStats type;
    type.Health = 9;
    type.Speed = 120;
    type.Damage = 3;
    type.Armor = 40;
    LiveStats fromType{1, 1, 1, 5, 0.5f};
    // Copying from a unit type takes health, speed and damage. The type's armor of 40 must not
    // replace the 5 already there, and dodge stays at 0.5.
    fromType.Copy_State(type);
    EXPECT_EQ(fromType.health, 9);
    EXPECT_EQ(fromType.speed, 120);
    EXPECT_EQ(fromType.damage, 3);
    EXPECT_EQ(fromType.armor, 5);
    EXPECT_FLOAT_EQ(fromType.dodge, 0.5f);
}

TEST(RecordsTest, SpawnDataGivesItsStatsOnlyAsTheirOwnKind) {
    UnitStats unit;
    StructureEffect structure;
    SpawnData spawn;
    // Before InitData there are no stats to hand out, so the answer is null.
    EXPECT_EQ(spawn.GetData<UnitStats>(), nullptr);

    // The record keeps the address it is given, not a copy, so unit and structure must outlive its
    // use.
    spawn.InitData(EntityType::ENEMY, zv::Vec2{3, 4}, &unit);
    EXPECT_EQ(spawn.UnitType, EntityType::ENEMY);
    EXPECT_FLOAT_EQ(spawn.SpawnPos.y, 4.0f);
    EXPECT_EQ(spawn.GetData<UnitStats>(), &unit);
    {
        zv::Log::Capture log;
        // Asking for another kind gives null and one log line instead of a pointer cast to the
        // wrong type.
        EXPECT_EQ(spawn.GetData<StructureEffect>(), nullptr);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // A record taken again from the cache forgets its former stats.
    spawn.InitData(EntityType::STRUCTURE, zv::Vec2{}, &structure);
    EXPECT_EQ(spawn.GetData<StructureEffect>(), &structure);
    // The type is spelled out because nullptr has no pointed-to type to deduce. The call must also
    // drop the structure stored just before, or the next check would still find it.
    spawn.InitData<UnitStats>(EntityType::ENEMY, zv::Vec2{}, nullptr);
    EXPECT_EQ(spawn.GetData<StructureEffect>(), nullptr);
    EXPECT_EQ(spawn.GetData<UnitStats>(), nullptr);
}

TEST(RecordsTest, PassAndScalingDatabasesReadTheirFields) {
    const std::shared_ptr<GameStoreData> store =
        GameStoreData::FromText(FixtureText("good/Singletons/GameStoreData.json"), "store");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->LowToMiddleCurrencyRatio, 10);
    EXPECT_EQ(store->MiddleToHighCurrencyRatio, 5);
    EXPECT_FLOAT_EQ(store->PassMaxEX, 900.0f);
    ASSERT_EQ(store->PassData.size(), 2u);
    EXPECT_TRUE(store->PassData[0].IsFree);
    EXPECT_FALSE(store->PassData[1].IsFree);
    // at(0) throws on an empty list, which fails the test instead of reading past the end.
    const STORE::PassItemData& gun = store->PassData[1].PassItemDatas.at(0);
    EXPECT_EQ(gun.ItemCardType, STORE::PassItemType::Weapon);
    EXPECT_EQ(gun.Value, 11);
    EXPECT_TRUE(gun.IsLimit);
    EXPECT_EQ(store->PassData[0].PassItemDatas.at(0).IconPath, "sprites/diamond");

    const std::shared_ptr<ProgressData> progress =
        ProgressData::FromText(FixtureText("good/Singletons/ProgressData.json"), "progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_FLOAT_EQ(progress->EnemyScaling.Health, 1.5f);
    EXPECT_FLOAT_EQ(progress->EnemyScaling.Damage, 1.0f);
    EXPECT_FLOAT_EQ(progress->EnemyScaling.Speed, 0.75f);

    // Text that is not JSON gives null, not a database filled with defaults.
    EXPECT_EQ(GameStoreData::FromText("not json", "broken"), nullptr);
}
