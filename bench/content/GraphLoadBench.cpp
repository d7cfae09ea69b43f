// Loading a content database the size of the full game's: a few thousand shared effects of
// several kinds, cards with upgrade levels referencing them, monsters, and waves of groups
// whose unit entries reference the monsters. Goal: well under 50 ms for the whole load.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/GraphReader.h"
#include "engine/content/Json.h"
#include "engine/content/JsonTree.h"
#include "engine/content/KindRegistry.h"
#include "engine/core/Log.h"

namespace {

// Base of the polymorphic entries: Database deletes them through unique_ptr<Effect>, which needs
// the virtual destructor.
struct Effect {
    virtual ~Effect() = default;
    int OwnerNumber = 0;
    int EffectOwnerType = 0;
    std::string Key, TextKey, CustomKey, Remarks;
    int value = 0;
    int Storage = 0;
    int EffectSign = 3;
};
struct StatEffect : Effect {
    std::string EffectKey;
};
// Chained borrows effects that Database::Effects owns; it must not delete them, and its pointers
// hold good only as long as the database.
struct ChanceEffect : Effect {
    float Chance = 0;
    std::vector<Effect*> Chained;
};

void Describe(zv::GraphReader& r, Effect& e) {
    r.Field("OwnerNumber", e.OwnerNumber);
    r.Field("EffectOwnerType", e.EffectOwnerType);
    r.Field("Key", e.Key);
    r.Field("TextKey", e.TextKey);
    r.Field("value", e.value);
    r.Field("CustomKey", e.CustomKey);
    r.Field("Storage", e.Storage);
    r.Field("EffectSign", e.EffectSign);
    r.Field("Remarks", e.Remarks);
}
void Describe(zv::GraphReader& r, StatEffect& e) {
    // The cast picks the base overload for the shared fields; without it the call would choose
    // this same function and recurse without end.
    Describe(r, static_cast<Effect&>(e));
    r.Field("EffectKey", e.EffectKey);
}
void Describe(zv::GraphReader& r, ChanceEffect& e) {
    Describe(r, static_cast<Effect&>(e));
    r.Field("Chance", e.Chance);
    r.RefList("Chained", e.Chained);
}

struct Upgrade {
    int CardNumber = 0;
    std::vector<Effect*> Effects;
    std::string Remarks;
    void Describe(zv::GraphReader& r) {
        r.Field("CardNumber", CardNumber);
        r.RefList("Effects", Effects);
        r.Field("Remarks", Remarks);
    }
};

// Cards sit by value in Database::AllWeapon while HigherLevelCard points at another element of
// that same vector, so growing or copying the vector after a load would leave the pointers aimed
// at the old storage.
struct Card {
    int ID = 0, CardNumber = 0, Level = 1;
    std::vector<int> CardTypes;
    std::string ItemName, ItemType, IconPath, PropertyDescribe, Remarks;
    std::vector<Effect*> Effects;
    std::vector<Upgrade> UpgradeDatas;
    Card* HigherLevelCard = nullptr;
    void Describe(zv::GraphReader& r) {
        r.Field("ID", ID);
        r.Field("CardNumber", CardNumber);
        r.Field("Level", Level);
        r.Field("CardTypes", CardTypes);
        r.Field("ItemName", ItemName);
        r.Field("ItemType", ItemType);
        r.Field("IconPath", IconPath);
        r.Field("PropertyDescribe", PropertyDescribe);
        r.RefList("Effects", Effects);
        r.Field("UpgradeDatas", UpgradeDatas);
        r.Field("Remarks", Remarks);
        r.Ref("HigherLevelCard", HigherLevelCard);
    }
};

struct UnitStats {
    std::string TemplatePath;
    int Health = 3, Speed = 250, Damage = 1, Armor = 0;
    float HealthIncreaseEachWave = 2, DamageIncreaseEachWave = 1, knockback_resistance = 0;
    bool can_drop_consumables = true;
    void Describe(zv::GraphReader& r) {
        r.Field("TemplatePath", TemplatePath);
        r.Field("Health", Health);
        r.Field("HealthIncreaseEachWave", HealthIncreaseEachWave);
        r.Field("Speed", Speed);
        r.Field("Damage", Damage);
        r.Field("DamageIncreaseEachWave", DamageIncreaseEachWave);
        r.Field("Armor", Armor);
        r.Field("knockback_resistance", knockback_resistance);
        r.Field("can_drop_consumables", can_drop_consumables);
    }
};

struct Monster {
    int ID = 0, Nubmer = 0;
    std::string Name;
    UnitStats* Settings = nullptr;
    void Describe(zv::GraphReader& r) {
        r.Field("ID", ID);
        // MakeDocument spells this key the same way, so a change of spelling has to be made in
        // both places.
        r.Field("Nubmer", Nubmer);
        r.Field("Name", Name);
        r.Ref("Settings", Settings);
    }
};

struct UnitEntry {
    int min_number = 1, max_number = 1;
    float spawn_chance = 1;
    Monster* UnitData = nullptr;
    void Describe(zv::GraphReader& r) {
        r.Field("min_number", min_number);
        r.Field("max_number", max_number);
        r.Field("spawn_chance", spawn_chance);
        r.Ref("UnitData", UnitData);
    }
};

struct Group {
    float spawn_chance = 1;
    int spawn_timing = 1, repeating = 999, repeating_interval = 3, area = -1;
    bool is_boss = false;
    std::vector<UnitEntry> wave_units_data;
    void Describe(zv::GraphReader& r) {
        r.Field("spawn_chance", spawn_chance);
        r.Field("spawn_timing", spawn_timing);
        r.Field("repeating", repeating);
        r.Field("repeating_interval", repeating_interval);
        r.Field("area", area);
        r.Field("is_boss", is_boss);
        r.Field("wave_units_data", wave_units_data);
    }
};

struct Wave {
    std::string WaveNumber;
    std::vector<Group> GroupsData;
    void Describe(zv::GraphReader& r) {
        r.Field("WaveNumber", WaveNumber);
        r.Field("GroupsData", GroupsData);
    }
};

// Owns the whole graph; the raw pointers in the other types lead into these vectors, so they die
// with it. The section names given to Owned and OwnedArray are the ones references start with, as
// in @Effects/12.
struct Database {
    std::vector<std::unique_ptr<Effect>> Effects;
    std::vector<Card> AllWeapon;
    std::vector<UnitStats> AllUnitStats;
    std::vector<Monster> AllMonsters;
    std::vector<Wave> AllWaveData;
    zv::Vec3 SkeletonOffset{3, -7, 0};
    std::vector<zv::Color> LevelTextColors;
    void Describe(zv::GraphReader& r) {
        r.Field("SkeletonOffset", SkeletonOffset);
        r.Field("LevelTextColors", LevelTextColors);
        r.Owned("Effects", Effects);
        r.OwnedArray("AllWeapon", AllWeapon);
        r.OwnedArray("AllUnitStats", AllUnitStats);
        r.OwnedArray("AllMonsters", AllMonsters);
        r.OwnedArray("AllWaveData", AllWaveData);
    }
};

void RegisterKinds() {
    // The names must equal the $kind values in the document. The base type is registered too,
    // since every third entry is a plain Effect.
    zv::KindRegistry<Effect>::Register<Effect>("Effect");
    zv::KindRegistry<Effect>::Register<StatEffect>("StatEffect");
    zv::KindRegistry<Effect>::Register<ChanceEffect>("ChanceEffect");
}

// About `cards` × 2.5 kB of text.
std::string MakeDocument(int cards) {
    using J = nlohmann::ordered_json;
    // Four effects per card, 3280 for 820 cards. Effects 20 to 23 belong to card 5, and their
    // OwnerNumber, 100000 + 20 / 4, equals its CardNumber, 100005.
    const int effects = cards * 4;
    J doc = J::object();
    doc["SkeletonOffset"] = {3, -7, 0};
    doc["LevelTextColors"] = {{1, 1, 1, 1}, {0.2, 0.6, 1, 1}, {0.7, 0.3, 1, 1}, {1, 0.3, 0.3, 1}};
    J& fx = doc["Effects"] = J::array();
    for (int i = 0; i < effects; ++i) {
        // Kinds rotate by i % 3. Keys repeat after 97 entries while each TextKey is unique, and
        // value runs from -5 to 5.
        J e = {{"$kind", i % 3 == 0   ? "Effect"
                         : i % 3 == 1 ? "StatEffect"
                                      : "ChanceEffect"},
               {"OwnerNumber", 100000 + i / 4},
               {"EffectOwnerType", 2},
               {"Key", "stat_key_" + std::to_string(i % 97)},
               {"TextKey", "Txt_Effect_" + std::to_string(i)},
               {"value", i % 11 - 5},
               {"CustomKey", ""},
               {"Storage", 0},
               {"EffectSign", 3},
               {"Remarks", "authored note"}};
        if (i % 3 == 1) e["EffectKey"] = "effect_list";
        if (i % 3 == 2) {
            e["Chance"] = 0.25;
            // Points one entry ahead, so the reader meets references to effects it has not read
            // yet. The target is a plain Effect, so chains end after one link: effect 2 leads to
            // 3. The modulo matters when the last entry is a ChanceEffect: with 12 effects, 11
            // leads to 0.
            e["Chained"] = {"@Effects/" + std::to_string((i + 1) % effects)};
        }
        fx.push_back(std::move(e));
    }
    J& weapons = doc["AllWeapon"] = J::array();
    // Cards form ladders of four, levels 1 to 4, each naming the next and the fourth null. Keep
    // cards a multiple of 4: 820 ends on index 819, a level 4, while 822 would end on 821, a level
    // 2 naming card 822, which doesn't exist.
    for (int i = 0; i < cards; ++i) {
        J ups = J::array();
        // One upgrade for each of the card's four effects; the card itself lists the first two, so
        // effects 20 and 21 are referred to both by card 5 and by its upgrades.
        for (int u = 0; u < 4; ++u)
            ups.push_back({{"CardNumber", 100000 + i},
                           {"Effects", {"@Effects/" + std::to_string((i * 4 + u) % effects)}},
                           {"Remarks", ""}});
        weapons.push_back(
            {{"ID", i},
             {"CardNumber", 100000 + i},
             {"Level", i % 4 + 1},
             {"CardTypes", {6 + i % 14, 2}},
             {"ItemName", "Txt_Weapon_" + std::to_string(i / 4)},
             {"ItemType", "Txt_GameUI_Weapon"},
             {"IconPath", "sprites/weapons/weapon_" + std::to_string(i / 4)},
             {"PropertyDescribe", "a weapon"},
             {"Effects",
              {"@Effects/" + std::to_string(i * 4 % effects),
               "@Effects/" + std::to_string((i * 4 + 1) % effects)}},
             {"UpgradeDatas", std::move(ups)},
             {"Remarks", ""},
             {"HigherLevelCard", i % 4 == 3 ? J(nullptr) : J("@AllWeapon/" + std::to_string(i + 1))}});
    }
    // 820 cards give 83 monsters; the + 1 keeps the count above zero for small inputs, since the
    // waves below take a remainder by it.
    const int units = cards / 10 + 1;
    J& stats = doc["AllUnitStats"] = J::array();
    J& monsters = doc["AllMonsters"] = J::array();
    for (int i = 0; i < units; ++i) {
        stats.push_back({{"TemplatePath", "prefabs/monsters/monster_" + std::to_string(i)},
                         {"Health", 3 + i},
                         {"HealthIncreaseEachWave", 2.5},
                         {"Speed", 250},
                         {"Damage", 1},
                         {"DamageIncreaseEachWave", 0.6},
                         {"Armor", 0},
                         {"knockback_resistance", 0.1},
                         {"can_drop_consumables", true}});
        monsters.push_back({{"ID", i},
                            {"Nubmer", 3000 + i},
                            {"Name", "monster " + std::to_string(i)},
                            {"Settings", "@AllUnitStats/" + std::to_string(i)}});
    }
    J& waves = doc["AllWaveData"] = J::array();
    for (int w = 0; w < 40; ++w) {
        J groups = J::array();
        // Nine groups a wave for 820 cards, 360 in all, each with one unit entry. The highest
        // monster index is 39 + 8 = 47, so the modulo acts only with fewer monsters, and monsters
        // 48 to 82 appear in no wave.
        for (int g = 0; g < cards / 100 + 1; ++g)
            groups.push_back({{"spawn_chance", 1},
                              {"spawn_timing", g},
                              {"repeating", 999},
                              {"repeating_interval", 3},
                              {"area", -1},
                              {"is_boss", false},
                              {"wave_units_data",
                               {{{"min_number", 1},
                                 {"max_number", 3},
                                 {"spawn_chance", 1},
                                 {"UnitData", "@AllMonsters/" + std::to_string((w + g) % units)}}}}});
        waves.push_back({{"WaveNumber", std::to_string(w + 1)}, {"GroupsData", std::move(groups)}});
    }
    // The indent of 2 puts line breaks and spaces in the text, which the parsers have to get
    // through and which count in the byte rates.
    return doc.dump(2);
}

const std::string& Document() {
    // Built on the first call and kept, so the three benchmarks read the same text and their byte
    // rates can be compared. The first call must stay outside a timed loop.
    static const std::string text = MakeDocument(820);
    return text;
}

void GraphLoad(benchmark::State& state) {
    zv::Log::SetConsole(false);
    RegisterKinds();
    const std::string& text = Document();
    std::size_t problems = 0;
    for (auto _ : state) {
        // A new database each time, so building it and freeing its thousands of objects count in
        // the time as well.
        Database db;
        const zv::GraphReport report = zv::LoadGraph(text, "bench", db);
        problems += report.Problems.size();
        benchmark::DoNotOptimize(db.AllWeapon.data());
    }
    // A load that gave up on part of the document could look faster than a full one, so any
    // problem turns the result into an error.
    if (problems) state.SkipWithError("the generated document has problems");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(GraphLoad)->Unit(benchmark::kMillisecond);

// The parse alone, and the general tree the rest of the engine uses, for comparison.
void TreeParse(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        zv::JsonTree tree;
        benchmark::DoNotOptimize(tree.Parse(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(TreeParse)->Unit(benchmark::kMillisecond);

void OrderedJsonParse(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        // Declared inside the loop, like the tree in TreeParse, so freeing the parsed document is
        // part of both times.
        nlohmann::ordered_json json;
        benchmark::DoNotOptimize(zv::ParseJson(text, json));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(OrderedJsonParse)->Unit(benchmark::kMillisecond);

} // namespace
