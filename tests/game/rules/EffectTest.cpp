/*
 * Exercises the rule effects against a participant's effect table: applying them, taking them off,
 * describing them and checking their keys at load. The fixture tests take records from loaded
 * content or build them with Make, apply them to a RunData and read the table back through GetInt,
 * GetPair, GetBurning and GetList. Image turns the table into text, so one before and after
 * comparison also covers keys that no assertion names. Heals are observed through a shared event
 * whose handlers capture test locals by reference, so those handlers are removed before the locals
 * go out of scope.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/frame/EventHelper.h"
#include "game/rules/effects/BurnChanceEffect.h"
#include "game/rules/effects/BurningEffect.h"
#include "game/rules/effects/ChanceStatDamageEffect.h"
#include "game/rules/effects/ClassBonusEffect.h"
#include "game/rules/effects/ConvertStatEffect.h"
#include "game/rules/effects/HealingEffect.h"
#include "game/rules/effects/HpCapEffect.h"
#include "game/rules/effects/ItemExplodingEffect.h"
#include "game/rules/effects/ProjectileEffect.h"
#include "game/rules/effects/RemoveSpeedEffect.h"
#include "game/rules/effects/ReplaceEffect.h"
#include "game/rules/effects/StartingItemEffect.h"
#include "game/rules/effects/StatWithMaxEffect.h"
#include "game/rules/effects/StructureEffect.h"
#include "tests/game/rules/RulesContent.h"

namespace {

// Everything a table holds, as text: integers in order, the pair, the burning record and
// every list with its entries by address.
std::string Image(RunData& run) {
    // Two images agree when the values, the order of list entries and the number of times an entry
    // is listed agree, so a leftover or doubled entry makes the comparison fail.
    std::string out;
    run.Effects.ForEachInt([&](EffectKey k, int v) { out += fmt::format("{}={};", EffectKeys::Name(k), v); });
    // Both records are dereferenced below without a check, so the table must hold the pair and the
    // burning record even when no effect has been applied.
    const IntPair* pair = run.Effects.GetPair(EffectKey::remove_speed);
    const BurningData* burn = run.Effects.GetBurning(EffectKey::burn_chance);
    out += fmt::format("remove_speed={},{};burn={},{},{},{},{};", pair->first, pair->second, burn->Chance,
                       burn->Damage, burn->Duration, burn->Spread, static_cast<int>(burn->BurningType));
    for (std::size_t slot = 0; slot < EffectKeys::LIST_COUNT; ++slot) {
        // The list keys are numbered without gaps from FIRST_LIST, so slot 0 is FIRST_LIST itself
        // and the last slot lies LIST_COUNT - 1 further on.
        const auto key = static_cast<EffectKey>(EffectKeys::Index(EffectKeys::FIRST_LIST) + slot);
        out += std::string(EffectKeys::Name(key)) + "=[";
        // Generic because the lists differ in their element type. A null list prints the same as
        // an empty one, so creating a list and emptying it again does not count as a change.
        auto add = [&](const auto* list) {
            if (list)
                for (const auto* p : *list)
                    out += fmt::format("{},", static_cast<const void*>(p));
        };
        // GetList needs the element type at compile time, so the run-time kind picks it here. A
        // new list kind needs its own case, or its entries would be missing from the image and a
        // leftover would go unnoticed.
        switch (EffectKeys::ListKindOf(key)) {
        case EffectListKind::Stat:
            add(run.Effects.GetList<StatEffect>(key));
            break;
        case EffectListKind::ItemExploding:
            add(run.Effects.GetList<ItemExplodingEffect>(key));
            break;
        case EffectListKind::GainStatForEveryStat:
            add(run.Effects.GetList<GainStatForEveryStatEffect>(key));
            break;
        case EffectListKind::ChanceStatDamage:
            add(run.Effects.GetList<ChanceStatDamageEffect>(key));
            break;
        case EffectListKind::Projectile:
            add(run.Effects.GetList<ProjectileEffect>(key));
            break;
        case EffectListKind::ClassBonus:
            add(run.Effects.GetList<ClassBonusEffect>(key));
            break;
        case EffectListKind::ConvertStat:
            add(run.Effects.GetList<ConvertStatEffect>(key));
            break;
        case EffectListKind::Card:
            add(run.Effects.GetList<CardBase>(key));
            break;
        case EffectListKind::Structure:
            add(run.Effects.GetList<StructureEffect>(key));
            break;
        case EffectListKind::Effect:
            add(run.Effects.GetList<Effect>(key));
            break;
        }
        out += "];";
    }
    return out;
}

// Gives 0 for a list that is absent as well as for an empty one, so a test that expects 0 does not
// tell the two apart.
template <class T> std::size_t ListSize(RunData& run, const char* key) {
    const auto* list = run.Effects.GetList<T>(key);
    return list ? list->size() : 0;
}

// The vector owns the effect and the caller gets a reference, which stays valid when the vector
// grows because only the pointer moves. The table's lists refer to effects by address, so the
// vector has to live as long as those lists are read.
template <class T> T& Make(int value, const char* key, std::vector<std::unique_ptr<Effect>>& keep) {
    auto e = std::make_unique<T>();
    e->value = value;
    e->Key = key;
    T& ref = *e;
    keep.push_back(std::move(e));
    return ref;
}

} // namespace

using EffectsFixture = RulesContent;

// One effect of every kind, loaded through the content database, applied and taken off.
TEST_F(EffectsFixture, EveryKindAppliedAndTakenOffReturnsTheTable) {
    // The first prop of the fixture content carries one record per kind or storage variant. The
    // ids below follow its order, so adding or moving a record there means changing the count and
    // the ids here.
    const std::vector<Effect*>& all = Data->AllProp[0]->Effects;
    ASSERT_EQ(all.size(), 32u);
    const std::vector<std::string> ids = {"Effect",
                                          "Effect",
                                          "Effect",
                                          "weapon_null",
                                          "weapon_exploding",
                                          "weapon_burning",
                                          "weapon_slow_in_zone",
                                          "weapon_projectiles_on_hit",
                                          "weapon_gain_stat_every_killed_enemies",
                                          "weapon_stack",
                                          "item_exploding",
                                          "projectile",
                                          "projectile",
                                          "stat",
                                          "stat_with_max",
                                          "convert_stat",
                                          "chance_stat_damage",
                                          "Effect",
                                          "class_bonus",
                                          "structure",
                                          "turret",
                                          "starting_item",
                                          "stat_gains_modifications",
                                          "replace",
                                          "replace",
                                          "remove_speed",
                                          "hp_cap",
                                          "healing",
                                          "burn_chance",
                                          "pacifist",
                                          "mix",
                                          "Effect"};
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->GetID(), ids[i]) << i;

    // Taken before the first Apply; the comparison after the reverse un-apply depends on nothing
    // else having written to the table before this point.
    const std::string before = Image(*Local);
    int healed = 0;
    // Adds up the amounts, so a second heal anywhere between here and the Remove call would show
    // as a total above 1.
    const auto heal = EventHelper::onHealingEffect.Add([&](int v, bool) { healed += v; });
    for (Effect* e : all)
        e->Apply(*Local);

    EXPECT_EQ(Local->Effects.GetInt("stat_max_hp"), 15);
    EXPECT_EQ(Local->Effects.GetInt("weapon_slot"), 3);
    EXPECT_EQ(Local->Effects.GetInt("pacifist"), 25);
    EXPECT_EQ(Local->Effects.GetInt("stat_range"), 10);
    EXPECT_EQ(Local->Effects.GetInt("hp_start_wave"), 50);
    EXPECT_EQ(Local->Effects.GetInt("min_weapon_tier"), 3);
    EXPECT_EQ(Local->Effects.GetInt("hp_cap"), 40);
    EXPECT_EQ(Local->Effects.GetInt("gain_stat_max_hp"), -20);
    EXPECT_EQ(Local->Effects.GetInt("gain_stat_armor"), -20);
    // The pair holds the speed amount first and its cap second.
    EXPECT_EQ(*Local->Effects.GetPair(EffectKey::remove_speed), (IntPair{10, 30}));
    const BurningData* burn = Local->Effects.GetBurning(EffectKey::burn_chance);
    EXPECT_FLOAT_EQ(burn->Chance, 0.1f);
    EXPECT_EQ(burn->BurningType, BurningType::ELEMENTAL); // merging keeps the table's own type
    EXPECT_EQ(healed, 1);                                 // "consumable_heal" 0 heals at least 1
    // Of the two keys just "stats_next_wave" gets an entry; "upgrade_random_weapon" must stay
    // without one.
    for (const char* key : {"stats_next_wave", "upgrade_random_weapon"})
        EXPECT_EQ(ListSize<Effect>(*Local, key), key == std::string("stats_next_wave") ? 1u : 0u);
    EXPECT_EQ(ListSize<ItemExplodingEffect>(*Local, "explode_on_hit"), 1u);
    EXPECT_EQ(ListSize<ProjectileEffect>(*Local, "projectiles_on_death"), 1u);
    EXPECT_EQ(ListSize<ProjectileEffect>(*Local, "alien_eyes"), 1u);
    EXPECT_EQ(ListSize<StatEffect>(*Local, "stats_end_of_wave"), 1u);
    EXPECT_EQ(ListSize<StatEffect>(*Local, "consumable_stats_while_max"), 1u);
    EXPECT_EQ(ListSize<ConvertStatEffect>(*Local, "convert_stats_end_of_wave"), 1u);
    EXPECT_EQ(ListSize<ChanceStatDamageEffect>(*Local, "heal_on_dodge"), 1u);
    EXPECT_EQ(ListSize<GainStatForEveryStatEffect>(*Local, "stat_links"), 1u);
    EXPECT_EQ(ListSize<ClassBonusEffect>(*Local, "weapon_class_bonus"), 1u);
    EXPECT_EQ(ListSize<StructureEffect>(*Local, "structures"), 2u); // the structure and the turret
    // This list holds cards, not effects, and takes one entry per copy: the record grants 2 of the
    // same item, so the same address stands in it twice.
    const auto* granted = Local->Effects.GetList<CardBase>("starting_item");
    ASSERT_EQ(granted->size(), 2u);
    EXPECT_EQ((*granted)[0], Data->AllProp[1].get());
    EXPECT_EQ((*granted)[1], Data->AllProp[1].get());

    // Taken off in reverse order, every kind returns the table to where it was.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        (*it)->UnApply(*Local);
    // The handler stays on through the un-apply loop, which is what lets the last check see a heal
    // fired by UnApply. It must go before the test ends because it writes to the local total.
    EventHelper::onHealingEffect.Remove(heal);
    EXPECT_EQ(Image(*Local), before);
    EXPECT_EQ(healed, 1); // un-applying a heal does nothing
}

// The kinds that by design do not simply reverse.
TEST_F(EffectsFixture, OneWayKindsBehaveAsDesigned) {
    // Owns every effect built below until the test ends, since effects are applied again and
    // listed by address along the way.
    std::vector<std::unique_ptr<Effect>> keep;
    // Two speed removals, one taken off: the other's amount stays, the cap goes.
    auto& slowA = Make<RemoveSpeedEffect>(10, "", keep);
    auto& slowB = Make<RemoveSpeedEffect>(5, "", keep);
    slowA.Apply(*Local);
    slowB.Apply(*Local);
    slowA.UnApply(*Local);
    // The amounts are summed, so 10 + 5 - 10 leaves 5, while the second number is cleared to 0 and
    // not worked out again from slowB.
    EXPECT_EQ(*Local->Effects.GetPair(EffectKey::remove_speed), (IntPair{5, 0}));

    // Two caps, one taken off: no cap at all.
    auto& capA = Make<HpCapEffect>(40, "", keep);
    auto& capB = Make<HpCapEffect>(30, "", keep);
    capA.Apply(*Local);
    capB.Apply(*Local);
    capA.UnApply(*Local);
    // 999999 is the value that stands for no cap. Un-applying writes it without regard to capB,
    // whose 30 is lost although capB is still applied.
    EXPECT_EQ(Local->Effects.GetInt("hp_cap"), 999999);
    // Capping at the current maximum truncates it.
    auto& capNow = Make<HpCapEffect>(0, "", keep);
    // With this flag the effect's own value of 0 plays no part. The cap is taken from the maximum
    // at the moment of Apply, so the stat and its gain have to be written first.
    capNow.SetCapToCurrentMaxHp = true;
    Local->UpdateEffectValue("stat_max_hp", 37);
    Local->UpdateEffectValue("gain_stat_max_hp", 3); // 37 x 1.03 = 38.11
    capNow.Apply(*Local);
    EXPECT_EQ(Local->Effects.GetInt("hp_cap"), 38);

    // Replacements are a stack: taken off out of order they restore what they found.
    Local->UpdateEffectValue("hp_start_wave", 100);
    // The trace: a finds 100 and writes 70, b finds 70 and writes 40. Taking a off writes back
    // 100, then taking b off writes back 70, so the table ends at 70 with neither applied. Only
    // the reverse order would end at 100.
    auto& a = Make<ReplaceEffect>(70, "hp_start_wave", keep);
    auto& b = Make<ReplaceEffect>(40, "hp_start_wave", keep);
    a.Apply(*Local);
    b.Apply(*Local);
    a.UnApply(*Local);
    EXPECT_EQ(Local->Effects.GetInt("hp_start_wave"), 100);
    b.UnApply(*Local);
    EXPECT_EQ(Local->Effects.GetInt("hp_start_wave"), 70);

    // Sums are order-free; a list entry applied twice is listed twice and leaves once.
    auto& armor = Make<Effect>(-3, "stat_armor", keep);
    armor.Apply(*Local);
    armor.Apply(*Local);
    armor.UnApply(*Local);
    // Applied twice gives -6 and one un-apply adds 3 back, which leaves -3.
    EXPECT_EQ(Local->Effects.GetInt("stat_armor"), -3);
    auto& listed = Make<Effect>(1, "stat_armor", keep);
    // Naming a list here is enough to file the effect in that list; Storage stays at its default.
    listed.CustomKey = "stats_next_wave";
    listed.Apply(*Local);
    listed.Apply(*Local);
    listed.UnApply(*Local);
    // Un-applying removes one matching entry, not every entry with this address, so 2 listed
    // become 1.
    EXPECT_EQ(ListSize<Effect>(*Local, "stats_next_wave"), 1u);

    // A heal reads "consumable_heal" (at least 1 is healed) and shows what it read.
    auto& heal = Make<HealingEffect>(0, "effect_consumable_heal", keep);
    int healed = 0;
    // Assigns where the other heal handlers add up, so it holds the amount of the last heal.
    const auto sub = EventHelper::onHealingEffect.Add([&](int v, bool) { healed = v; });
    Local->UpdateEffectValue("consumable_heal", -5);
    heal.Apply(*Local);
    EventHelper::onHealingEffect.Remove(sub);
    EXPECT_EQ(healed, 1);
    // The text shows the -5 that was read, not the 1 that was healed: the lower limit applies to
    // the heal and not to the remembered amount.
    EXPECT_EQ(heal.GetText(Local, nullptr, -1, false), "Consumables heal -5");
}

// Two cases of a missing key: a sum to an unknown key starts from 0 and creates it, while list
// storage without a list name logs and leaves the table as it was.
TEST_F(EffectsFixture, MissingKeysAreLoggedAndNothingIsStored) {
    std::vector<std::unique_ptr<Effect>> keep;
    zv::Log::Capture log;
    auto& sum = Make<Effect>(4, "brand_new_rule", keep);
    sum.Apply(*Local); // read as 0 with its line, then created
    EXPECT_EQ(Local->Effects.GetInt("brand_new_rule"), 4);
    // Still one line after the GetInt above, because by then the key exists.
    EXPECT_EQ(log.Count("brand_new_rule:不存在"), 1u);

    auto& keyValue = Make<Effect>(1, "stat_armor", keep);
    keyValue.Storage = StorageMethod::KEY_VALUE; // but no list named
    const std::string before = Image(*Local);
    keyValue.Apply(*Local);
    keyValue.UnApply(*Local);
    EXPECT_EQ(Image(*Local), before);
    // The fragment matches any key name before it, so the total is 1 line from the sum plus one
    // each from Apply and UnApply with the empty list name.
    EXPECT_EQ(log.Count(":不存在"), 3u);
}

// Values one participant's application remembers stay with that participant.
TEST_F(EffectsFixture, SharedEffectsKeepEachParticipantsOwnMemory) {
    RunData* ai = AddParticipant(10001, "bot");
    std::vector<std::unique_ptr<Effect>> keep;
    // Replacement exists in two forms, a plain Effect with REPLACE storage and the ReplaceEffect
    // kind, and both have to remember the old value per participant.
    auto& replace = Make<Effect>(20, "hp_cap", keep);
    replace.Storage = StorageMethod::REPLACE;
    auto& replaceKind = Make<ReplaceEffect>(3, "weapon_slot", keep);
    Local->UpdateEffectValue("hp_cap", 500);
    ai->UpdateEffectValue("hp_cap", 800);
    ai->UpdateEffectValue("weapon_slot", 4);
    // Both participants apply before either takes off. With a single remembered value the bot's
    // 800 and 4 would overwrite the local player's, and the un-apply below would write the wrong
    // numbers back.
    for (RunData* r : {Local, ai}) {
        replace.Apply(*r);
        replaceKind.Apply(*r);
    }
    replace.UnApply(*Local);
    replaceKind.UnApply(*Local);
    EXPECT_EQ(Local->Effects.GetInt("hp_cap"), 500);
    // 6 is what the local table held from the start, as this test does not set it; the bot's 4
    // must not turn up here.
    EXPECT_EQ(Local->Effects.GetInt("weapon_slot"), 6);
    EXPECT_EQ(ai->Effects.GetInt("hp_cap"), 20); // untouched by the other's un-apply
    replace.UnApply(*ai);
    replaceKind.UnApply(*ai);
    EXPECT_EQ(ai->Effects.GetInt("hp_cap"), 800);
    EXPECT_EQ(ai->Effects.GetInt("weapon_slot"), 4);

    // Capped counters and heal amounts are per participant too, and reset per participant.
    auto& capped = Make<StatWithMaxEffect>(1, "stat_armor", keep);
    capped.CustomKey = "consumable_stats_while_max";
    capped.MaxValue = 5;
    capped.Apply(*Local);
    capped.Apply(*ai);
    // The counters start from different numbers, so the reset below can be seen to clear the local
    // 4 and leave the bot's 2.
    capped.SetCurValue(*Local, 4);
    capped.SetCurValue(*ai, 2);
    Local->ResetCache();
    EXPECT_EQ(capped.CurValue(*Local), 0);
    EXPECT_EQ(capped.CurValue(*ai), 2);

    auto& heal = Make<HealingEffect>(0, "effect_consumable_heal", keep);
    int localHealed = 0;
    std::vector<int> bodyHeals;
    const auto sub = EventHelper::onHealingEffect.Add([&](int v, bool) { localHealed += v; });
    // Records heals that go to a participant's body. It must stay empty, because the local heal
    // goes through the event and the bot has no body to heal.
    RunHooks::Instance().HealPlayer = [&](PlayerController*, int v, bool) { bodyHeals.push_back(v); };
    Local->UpdateEffectValue("consumable_heal", 3);
    ai->UpdateEffectValue("consumable_heal", 7);
    heal.Apply(*Local);
    heal.Apply(*ai); // no body yet: the local player is not healed by another's card
    EventHelper::onHealingEffect.Remove(sub);
    // The bot's 7 must not reach the event: if it did, the total would be 10.
    EXPECT_EQ(localHealed, 3);
    EXPECT_TRUE(bodyHeals.empty());
    // The amount is remembered per participant, so the bot's later heal does not replace the 3
    // read for the local player.
    EXPECT_EQ(heal.LastAmount(*Local), 3);
    EXPECT_EQ(heal.LastAmount(*ai), 7);
    EXPECT_EQ(heal.value, 0); // the shared object is never written
}

TEST_F(EffectsFixture, KeysAreCheckedOnceWhenContentLoads) {
    // Has to exist before the content is read, since the key faults are logged during the load.
    zv::Log::Capture log;
    const auto data = GameData::FromText(R"({"PropEffects": [
        {"$kind": "Effect", "Key": "stat_armr", "value": 1},
        {"$kind": "StatEffect", "Key": "stat_armor", "EffectKey": "weapon_slot"},
        {"$kind": "Effect", "Key": "stat_armor", "Storage": 1},
        {"$kind": "StatWithMaxEffect", "Key": "stat_armor", "CustomKey": "consumable_stats_while_max"},
        {"$kind": "NoSuchEffect"}]})",
                                         "Bad");
    ASSERT_NE(data, nullptr);
    // The name given to FromText opens each path. Record 0 has an unknown key, record 1 a real key
    // that is no list, and record 2 asks for Storage 1 with no list named; record 3 is accepted.
    EXPECT_EQ(log.Count("Bad/PropEffects/0: Key \"stat_armr\" is not a key"), 1u);
    EXPECT_EQ(log.Count("Bad/PropEffects/1: EffectKey \"weapon_slot\" is not a list"), 1u);
    EXPECT_EQ(log.Count("Bad/PropEffects/2: CustomKey \"\" is not a list"), 1u);
    EXPECT_EQ(log.Count("Bad/PropEffects/3"), 0u);
    // The unknown kind still takes up its position, so references by index to the records around
    // it keep their meaning.
    EXPECT_EQ(data->PropEffects.size(), 5u);
    EXPECT_EQ(data->PropEffects[4], nullptr); // an unknown kind leaves its slot empty
    EXPECT_EQ(dynamic_cast<StatWithMaxEffect*>(data->PropEffects[3].get())->MaxValue, 0);
}

// Description lines through the fixture translations.
TEST_F(EffectsFixture, DescriptionTexts) {
    std::vector<std::unique_ptr<Effect>> keep;
    auto& hp = Make<Effect>(5, "stat_max_hp", keep);
    auto& armor = Make<Effect>(-3, "stat_armor", keep);
    auto& zero = Make<Effect>(0, "stat_armor", keep);
    auto& padded = Make<Effect>(2, "stat_armor", keep);
    padded.TextKey = "Txt_Effect_Padded";
    // Goes to position 3. The value and the key's name fill 0 and 1, so position 2 is padded with
    // an empty string, which shows as the two bars side by side and gets no colour tags.
    padded.CustomArgs.push_back(
        {3, Sign::FROM_ARG, ArgValue::UNIQUE_WEAPONS, ArgFormat::ARG_VALUE_AS_NUMBER});
    auto& pct = Make<Effect>(15, "stat_armor", keep);
    pct.TextKey = "Txt_Effect_Padded";
    pct.EffectSign = Sign::NEGATIVE;
    // Replaces position 1, the stat name, with 15 percent written as 0.15; NEUTRAL leaves it
    // uncoloured. Nothing lies beyond it, so no padding happens and {2} and {3} stay in the text
    // as they are.
    pct.CustomArgs.push_back({1, Sign::NEUTRAL, ArgValue::VALUE, ArgFormat::PERCENT});
    // These records are picked by position in the fixture's effect list, so inserting one there
    // shifts them all.
    auto* capped = dynamic_cast<StatWithMaxEffect*>(Data->PropEffects[14].get());
    auto* tier = Data->PropEffects[24].get();
    auto* hpCap = Data->PropEffects[26].get();
    auto& perWeapon = Make<StatEffect>(2, "stat_armor", keep);
    perWeapon.EffectKey = "additional_weapon_effects";
    perWeapon.TextKey = "Txt_Effect_Stat";
    auto* burn = Data->PropEffects[28].get();
    // Writes to the loaded record itself, not to a copy. 0.155 is 15.5 percent, which shows as 15
    // because it is floored; rounding up would show 16.
    dynamic_cast<BurnChanceEffect*>(burn)->BurningData.Chance = 0.155f;

    struct Case {
        const Effect* effect;
        std::string colored;
        std::string plain;
    };
    // A positive value gives green, a negative one red and zero no tags, unless EffectSign
    // overrides it: 15 with a NEGATIVE sign is red. The colour need not match the sign printed in
    // an argument, as the green -0% shows.
    const Case cases[] = {
        {&hp, "<color=#28D121>+5</color> Max HP", "+5 Max HP"},
        {&armor, "<color=red>-3</color> Armor", "-3 Armor"},
        {&zero, "+0 Armor", "+0 Armor"},
        {&padded, "<color=#28D121>2</color>|<color=#28D121>Armor</color>||<color=#28D121>3</color>",
         "2|Armor||3"},
        {&pct, "<color=red>15</color>|0.15|{2}|{3}", "15|0.15|{2}|{3}"},
        {capped,
         "<color=#28D121>+1</color> <color=#28D121>Armor</color> at full health (up to "
         "<color=#28D121>10</color>)",
         "+1 Armor at full health (up to 10)"},
        {tier, "Weapons start at tier <color=#28D121>Ⅲ</color>", "Weapons start at tier Ⅲ"},
        // Without a cap the current maximum is shown; the key takes an operator.
        {hpCap, "Max HP is capped at <color=#28D121>+10</color>", "Max HP is capped at +10"},
        {&perWeapon,
         "<color=#28D121>+2</color> <color=#28D121>Armor</color>, <color=#28D121>-0%</color> per weapon",
         "+2 Armor, -0% per weapon"},
        // value 0 colours nothing; the chance is floored.
        {burn, "15% chance to burn for 3 x 3", "15% chance to burn for 3 x 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.effect->GetText(Local, nullptr, -1, true), c.colored) << c.effect->Key;
        EXPECT_EQ(c.effect->GetText(Local, nullptr, -1, false), c.plain) << c.effect->Key;
    }
}

TEST(BurningDataTest, MergeRemoveAndCopies) {
    BurningData global;
    BurnChanceEffect a, b;
    a.BurningData = BurningData(0.1f, 3, 3, 0, BurningType::ENGINEERING);
    b.BurningData = BurningData(0.05f, 1, 2, 1, BurningType::ENGINEERING);
    global.Merge(a.BurningData);
    global.Merge(b.BurningData);
    // Merging adds and removing subtracts field by field: damage 3 + 1 - 3 = 1, duration 3 + 2 - 3
    // = 2, spread 0 + 1 - 0 = 1. The type takes no part, so the record keeps ELEMENTAL although
    // both sources are ENGINEERING.
    global.Remove(a.BurningData);
    EXPECT_FLOAT_EQ(global.Chance, 0.05f);
    EXPECT_FLOAT_EQ(global.Damage, 1.0f);
    EXPECT_EQ(global.Duration, 2);
    EXPECT_EQ(global.Spread, 1);
    EXPECT_EQ(global.BurningType, BurningType::ELEMENTAL);

    // A weapon's live stats take a copy of its marker's record: same source, own numbers.
    BurningEffect marker;
    int weapon = 0;
    marker.BurningData = BurningData(0.2f, 4, 5, 1, BurningType::ENGINEERING);
    // Any distinct address will do as the source, since the test compares the pointer and does not
    // follow it.
    marker.BurningData.From = reinterpret_cast<zv::Component*>(&weapon);
    BurningData live = marker.BurningData.Clone();
    // Damage becomes 4 + 1 = 5 in the clone alone; the marker must keep its 4, or each merge would
    // make the weapon's base numbers grow.
    live.Merge(global);
    EXPECT_EQ(live.From, marker.BurningData.From);
    EXPECT_EQ(live.BurningType, BurningType::ENGINEERING); // the weapon's own colour
    EXPECT_FLOAT_EQ(live.Damage, 5.0f);
    EXPECT_FLOAT_EQ(marker.BurningData.Damage, 4.0f);
    EXPECT_EQ(marker.BurningData.Duration, 5);
}

TEST_F(EffectsFixture, DescriptionArgumentsOfTheKinds) {
    using Args = std::vector<std::string>;
    const auto& fx = Data->PropEffects;
    auto* link = dynamic_cast<GainStatForEveryStatEffect*>(fx[17].get());
    link->StatScaled = "living_enemy";
    link->NumberStatScaled = 4;
    link->value = 2;
    RunHooks::Instance().LivingEnemyCount = [] { return 12; };
    bool fighting = false;
    // Reads the local flag by reference, so flipping it below changes the answer without setting
    // the hook again.
    RunHooks::Instance().InFight = [&] { return fighting; };
    EXPECT_EQ(link->GetArgs(Local, nullptr, -1), (Args{"2", "stat_armor", "4", "living_enemy", "0"}));
    fighting = true;
    // 12 living enemies at 2 per 4 make 6. Outside a fight the same count gives 0, as the check
    // above shows.
    EXPECT_EQ(link->GetArgs(Local, nullptr, -1), (Args{"2", "stat_armor", "4", "living_enemy", "6"}));
    GainStatForEveryStatEffect perHp; // a maximum of 0 or less counts as 10
    perHp.Key = "stat_armor";
    perHp.value = 2;
    perHp.StatScaled = "stat_max_hp";
    perHp.NumberStatScaled = 4;
    Local->UpdateEffectValue("stat_max_hp", 0);
    // 10 / 4 x 2 = 5: the quotient 2.5 is not cut to 2 before the multiplication, which would give
    // 4.
    EXPECT_EQ(perHp.GetArgs(Local, nullptr, -1).back(), "5");

    Local->CurrentOtherCharacter = Data->AllCharacter[1].get();
    // Puts a cap in force for the hp cap case below, which would otherwise show the current
    // maximum; the character set above serves the "char_b" case in the same way.
    Local->UpdateEffectValue("hp_cap", 40);
    auto* unique = dynamic_cast<StatEffect*>(fx[32].get());
    struct Case {
        const Effect* effect;
        Args args;
    };
    // Arguments come before the text is laid out: stat names are mostly still keys and numbers
    // carry no plus sign or colour, which GetText adds. The gain change is an exception, with "Max
    // HP" already translated.
    const Case cases[] = {
        {fx[4].get(), {"25"}},                                         // explosion chance
        {fx[12].get(), {"1", "0", "1", "", "3"}},                      // periodic volley
        {fx[14].get(), {"1", "stat_armor", "10"}},                     // capped stat
        {fx[15].get(), {"50", "materials", "stat_max_hp", "10", "1"}}, // conversion
        {fx[16].get(), {"5", "2", ""}},                                // chance heal
        {fx[18].get(), {"3", "stat_damage", "Txt_Type_Gun"}},          // class bonus
        {fx[19].get(), {}},                                            // structure
        {fx[21].get(), {"2", "item_granted"}},                         // starting item
        {fx[22].get(), {"Max HP", "20"}},                              // gain change
        {fx[25].get(), {"10", "30"}},                                  // speed removal
        {fx[26].get(), {"40"}},                                        // a cap in force
        {fx[29].get(), {"0.25"}},                                      // pacifist
        {fx[30].get(), {"char_b"}},                                    // second character
        {unique, {"5", "stat_percent_damage", "+0%"}},                 // per distinct weapon
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.effect->GetArgs(Local, nullptr, -1), c.args) << c.effect->GetID();
}

TEST_F(EffectsFixture, ValuesOnCardsAndOwnership) {
    Effect own, upgradeOnly, other;
    own.Key = upgradeOnly.Key = "stat_armor";
    own.value = 2;
    upgradeOnly.value = 3;
    other.Key = "stat_dodge";
    UpgradeData level;
    // A different object with the same key as own, so the upgrade's share has to be found by key
    // and not by address.
    level.Effects = {&upgradeOnly};
    CardBase card;
    // The null entry checks that the search passes over empty slots; SetOwner below drops it.
    card.Effects = {nullptr, &own};
    card.UpgradeDatas = {&level};
    EXPECT_EQ(own.GetValue(Local, &card, -1), 2);
    EXPECT_EQ(own.GetValue(Local, &card, 0), 2);
    // Level 1 counts the first upgrade entry: 2 + 3 = 5. Levels -1 and 0 add no upgrade, and
    // without a card the effect's own value is used whatever the level.
    EXPECT_EQ(own.GetValue(Local, &card, 1), 5);
    EXPECT_EQ(own.GetValue(Local, nullptr, 1), 2);
    EXPECT_EQ(other.GetValue(Local, &card, 1), 0); // matches neither list

    own.SetOwner(&card);
    // SetOwner removes the null entry and does not list an effect twice that the card already
    // holds.
    EXPECT_EQ(card.Effects, (std::vector<Effect*>{&own}));
    other.SetOwner(&card);
    // An effect the card does not hold yet is appended after the existing ones.
    EXPECT_EQ(card.Effects, (std::vector<Effect*>{&own, &other}));
}
