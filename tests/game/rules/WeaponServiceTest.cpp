/*
 * Checks how a weapon's template, its owner's run stats, bought levels, stacking copies and class
 * bonuses become the live stats a weapon fights with, and how those are described in text. The
 * tests set up a run, have WeaponService fold it into a fresh copy of a template and read fields
 * of that copy; several then check that the template is unchanged. Rules that need no content go
 * through a table on the plain run fixture, while levels, copies, classes and card tooltips use
 * the weapons content. Run stats, store entries and weapon lists must be in place before the
 * service is called, since the copy is computed at that moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "game/frame/ServerGameConfig.h"
#include "game/frame/SignletonsDataBase.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/BurningEffect.h"
#include "game/rules/effects/ClassBonusEffect.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"
#include "tests/game/rules/RulesContent.h"

namespace {

// The weapons fixture content: a ranged sling with two upgrade levels and a stacking
// effect, a melee spear, class bonuses, and their English labels.
class WeaponsRun : public RulesContent {
protected:
    // Set in the constructor, so the path is already in place when SetUp calls the base fixture.
    WeaponsRun() { ContentRoot = Fixtures() / "weapons"; }
    void SetUp() override {
        RulesContent::SetUp();
        // A fatal failure in the base SetUp only leaves that function; without this check the
        // lines below would go on with content that did not load.
        if (HasFatalFailure()) return;
        // Guards the two index reads below. The order in the content matters too: the sling comes
        // first, the spear second.
        ASSERT_EQ(Data->AllWeapon.size(), 2u);
        Sling = Data->AllWeapon[0].get();
        Spear = Data->AllWeapon[1].get();
    }

    // Writes the bought level where the service looks it up: under the card's name plus a suffix.
    // The key names no participant, so the service itself must keep the level away from other
    // participants' weapons.
    static void SetBoughtLevel(const WeaponCard* card, int level) {
        zv::Store::Instance().SetInt(card->ItemName + "_LevelUp", level);
    }
    // The content's own template, not a copy. The cast is unchecked and holds because the sling is
    // authored as a ranged weapon.
    const RangedWeaponStats& SlingStats() const {
        return static_cast<const RangedWeaponStats&>(*Sling->Stats);
    }

    // Both point into Data, which keeps the cards; they are set in SetUp once the content is known
    // to hold two weapons.
    WeaponCard* Sling = nullptr;
    WeaponCard* Spear = nullptr;
};

// Chooses the path through the service: Melee uses the melee template and call, the other two the
// ranged ones. Structure differs from Ranged only by the flag passed as the last argument.
enum class Owner { Ranged, Melee, Structure };

// One row of the table: the run's stats, a change to the template, who owns the weapon, and the
// one live field to read with its expected value. To add a rule, add a row; the loop needs no
// change.
struct Case {
    const char* what;
    std::vector<std::pair<EffectKey, int>> run;
    // Runs on the template before the service sees it. An empty function means the template keeps
    // its defaults plus the damage and range the loop sets.
    std::function<void(WeaponStats&)> edit;
    Owner owner;
    bool exploding;
    // Returns double so that int and float fields fit the same row type; the comparison narrows
    // both sides back to float.
    std::function<double(const WeaponStats&)> field;
    double expected;
    // Has a default so that rows not about burning can leave it out; the loop writes it into the
    // run in each case.
    BurningData runBurning{};
};

// Unchecked casts: a row that uses R must have a Ranged or Structure owner, because a melee row's
// stats are of another type.
const RangedWeaponStats& R(const WeaponStats& s) {
    return static_cast<const RangedWeaponStats&>(s);
}
RangedWeaponStats& R(WeaponStats& s) {
    return static_cast<RangedWeaponStats&>(s);
}

// Named readers for the fields that many rows share; fields read by a few rows use a lambda in
// place.
double CoolDown(const WeaponStats& s) {
    return s.coolDown;
}
double Damage(const WeaponStats& s) {
    return s.damage;
}
double MaxRange(const WeaponStats& s) {
    return s.maxRange;
}

} // namespace

// Template and owner stats in, live fields out.
TEST_F(RunFixture, LiveStatsFoldTheOwnersStatsIntoACopyOfTheTemplate) {
    using K = EffectKey;
    // The rows start from damage 10, range 150 and cooldown 60. Attack speed +50 divides the wait,
    // 60 / 1.5 = 40, while -50 multiplies it, 60 * 1.5 = 90. Recoil 25 / 1.5 = 16.67 is cut to 16.
    // Damage ties go to the even number, so 12.5 gives 12 and 13.5 gives 14. Scaling adds 7 * 0.5
    // = 3.5 cut to 3, hence 13. Explosion damage joins percent damage before multiplying: 20 + 50
    // gives 10 * 1.7 = 17, and a structure, which skips the 20, gets 15.
    const Owner ranged = Owner::Ranged, melee = Owner::Melee, structure = Owner::Structure;
    // clang-format off
    const std::vector<Case> cases{
        {"attack speed +50 shortens the wait", {{K::stat_attack_speed, 50}}, {}, ranged, false, CoolDown, 40},
        {"and the recoil", {{K::stat_attack_speed, 50}}, {}, ranged, false,
         [](const WeaponStats& s) { return double(s.Recoil); }, 16},
        {"and the recoil's duration", {{K::stat_attack_speed, 50}}, {}, ranged, false,
         [](const WeaponStats& s) { return double(s.RecoilDuration); }, 0.1f / 1.5f},
        {"attack speed -50 lengthens it by half", {{K::stat_attack_speed, -50}}, {}, ranged, false, CoolDown, 90},
        {"negative attack speed leaves the recoil", {{K::stat_attack_speed, -50}}, {}, ranged, false,
         [](const WeaponStats& s) { return double(s.Recoil); }, 25},
        {"no weapon waits less than 2 frames", {{K::stat_attack_speed, 3000}}, {}, ranged, false, CoolDown, 2},
        {"the weapon's own attack speed adds to the owner's", {{K::stat_attack_speed, 20}},
         [](WeaponStats& s) { s.AttackSpeedMod = 30; }, ranged, false, CoolDown, 40},
        {"a structure ignores attack speed", {{K::stat_attack_speed, 50}}, {}, structure, false, CoolDown, 60},
        {"percent damage 25: 12.5 ties to 12", {{K::stat_percent_damage, 25}}, {}, ranged, false, Damage, 12},
        {"percent damage 35: 13.5 ties to 14", {{K::stat_percent_damage, 35}}, {}, ranged, false, Damage, 14},
        {"damage never drops below 1", {{K::stat_percent_damage, -300}}, {}, ranged, false, Damage, 1},
        {"a structure ignores percent damage", {{K::stat_percent_damage, 25}}, {}, structure, false, Damage, 10},
        {"scaling adds the stat share truncated", {{K::stat_ranged_damage, 7}},
         [](WeaponStats& s) { s.ScalingStats = {{"stat_ranged_damage", 0.5f}}; }, ranged, false, Damage, 13},
        {"an exploding weapon adds explosion damage", {{K::stat_percent_damage, 20}, {K::explosion_damage, 50}}, {},
         ranged, true, Damage, 17},
        {"explosion damage needs an exploding weapon", {{K::stat_percent_damage, 20}, {K::explosion_damage, 50}},
         {}, ranged, false, Damage, 12},
        {"a structure still gets the explosion bonus", {{K::stat_percent_damage, 20}, {K::explosion_damage, 50}},
         {}, structure, true, Damage, 15},
        {"crit chance 0.03 with 5 points", {{K::stat_crit_chance, 5}}, {}, ranged, false,
         [](const WeaponStats& s) { return double(s.critChance); }, 0.08f},
        {"a structure keeps its crit chance", {{K::stat_crit_chance, 5}}, {}, structure, false,
         [](const WeaponStats& s) { return double(s.critChance); }, 0.03f},
        {"lifesteal rounds to 2 decimals", {{K::stat_lifesteal, 3}}, [](WeaponStats& s) { s.lifeSteal = 0.004f; },
         ranged, false, [](const WeaponStats& s) { return double(s.lifeSteal); }, 0.03f},
        {"range -100 on a 150 ranged weapon", {{K::stat_range, -100}}, {}, ranged, false, MaxRange, 50},
        {"range -100 on a 50 ranged weapon", {{K::stat_range, -100}}, [](WeaponStats& s) { s.maxRange = 50; },
         ranged, false, MaxRange, WeaponService::MIN_RANGE},
        {"a melee weapon keeps half the range stat", {{K::stat_range, 100}}, {}, melee, false, MaxRange, 200},
        {"a negative range stat never lengthens a melee weapon", {{K::stat_range, -300}}, {}, melee, false,
         MaxRange, WeaponService::MIN_RANGE},
        {"half a negative range stat", {{K::stat_range, -100}}, {}, melee, false, MaxRange, 100},
        {"a structure ignores the range stat", {{K::stat_range, 100}}, {}, structure, false, MaxRange, 150},
        {"no_min_range clears the minimum range", {{K::no_min_range, 1}},
         [](WeaponStats& s) { s.minRange = 100; }, ranged, false,
         [](const WeaponStats& s) { return double(s.minRange); }, 0},
        {"knockback adds the run's", {{K::knockback, 3}}, [](WeaponStats& s) { s.knockback = 5; }, ranged, false,
         [](const WeaponStats& s) { return double(s.knockback); }, 8},
        {"knockback never goes negative", {{K::knockback, -10}}, [](WeaponStats& s) { s.knockback = 5; }, structure,
         false, [](const WeaponStats& s) { return double(s.knockback); }, 0},
        {"projectile speed grows with range", {{K::stat_range, 200}},
         [](WeaponStats& s) { R(s).InCreaseProjectileSpeedWithRange = true; }, ranged, false,
         [](const WeaponStats& s) { return double(R(s).ProjectileSpeed); }, 4980},
        {"projectile speed stops at 6000", {{K::stat_range, 1000}},
         [](WeaponStats& s) { R(s).InCreaseProjectileSpeedWithRange = true; }, ranged, false,
         [](const WeaponStats& s) { return double(R(s).ProjectileSpeed); }, 6000},
        {"projectile speed stays without the growth flag", {{K::stat_range, 200}}, {}, ranged, false,
         [](const WeaponStats& s) { return double(R(s).ProjectileSpeed); }, 3000},
        {"piercing adds the run's", {{K::piercing, 2}}, [](WeaponStats& s) { R(s).Piercing = 1; }, ranged, false,
         [](const WeaponStats& s) { return double(R(s).Piercing); }, 3},
        {"piercing reduction never below 0", {{K::piercing_damage, 50}}, {}, ranged, false,
         [](const WeaponStats& s) { return double(R(s).PiercingDmgReduction); }, 0},
        {"bounce reduction drops by the run's bounce damage", {{K::bounce_damage, 10}}, {}, ranged, false,
         [](const WeaponStats& s) { return double(R(s).BounceDmgReduction); }, 0.5f - 0.1f},
        {"bounces add the run's", {{K::bounce, 2}}, {}, ranged, false,
         [](const WeaponStats& s) { return double(R(s).Bounce); }, 2},
        {"burning of chance 0 takes the run's chance", {}, {}, ranged, false,
         [](const WeaponStats& s) { return double(s.BurningData.Chance); }, 0.25f, BurningData(0.25f, 2, 3, 0, {})},
        {"and the run's duration", {}, {}, ranged, false,
         [](const WeaponStats& s) { return double(s.BurningData.Duration); }, 3, BurningData(0.25f, 2, 3, 0, {})},
        {"burning of a positive chance keeps its own chance", {},
         [](WeaponStats& s) { s.BurningData = BurningData(0.2f, 3, 4, 0, {}); }, ranged, false,
         [](const WeaponStats& s) { return double(s.BurningData.Chance); }, 0.2f, BurningData(0.25f, 2, 3, 0, {})},
        {"and its duration", {}, [](WeaponStats& s) { s.BurningData = BurningData(0.2f, 3, 4, 0, {}); }, ranged,
         false, [](const WeaponStats& s) { return double(s.BurningData.Duration); }, 4,
         BurningData(0.25f, 2, 3, 0, {})},
        {"and adds only the run's damage", {}, [](WeaponStats& s) { s.BurningData = BurningData(0.2f, 3, 4, 0, {}); },
         ranged, false, [](const WeaponStats& s) { return double(s.BurningData.Damage); }, 5,
         BurningData(0.25f, 2, 3, 0, {})},
        {"burning damage takes elemental and percent damage", {{K::stat_elemental_damage, 2}, {K::stat_percent_damage, 50}},
         [](WeaponStats& s) { s.BurningData = BurningData(0.2f, 3, 4, 0, {}); }, ranged, false,
         [](const WeaponStats& s) { return double(s.BurningData.Damage); }, 10, BurningData(0.25f, 2, 3, 0, {})},
        {"a structure's own burning skips elemental damage", {{K::stat_elemental_damage, 2}},
         [](WeaponStats& s) { s.BurningData = BurningData(0.2f, 3, 4, 0, {}); }, structure, false,
         [](const WeaponStats& s) { return double(s.BurningData.Damage); }, 5, BurningData(0.25f, 2, 3, 0, {})},
        {"burning spreads by the run's spread", {{K::burning_spread, 2}}, {}, ranged, false,
         [](const WeaponStats& s) { return double(s.BurningData.Spread); }, 2},
    };
    // clang-format on

    ExplodingEffect exploding;
    // The service learns that a weapon explodes from its effect list, so one effect of that kind
    // is enough. The list holds a plain pointer to the local above.
    const std::vector<Effect*> explodingList{&exploding};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one run, so it is reset first; otherwise the stats of one row would add to
        // those of the next.
        Local->Reset(false);
        // A stat the run does not accept ends the test here, as the row would otherwise be judged
        // without the stat it is about.
        for (const auto& [key, value] : c.run)
            ASSERT_TRUE(Local->UpdateEffectValue(key, value));
        *Local->Effects.GetBurning(EffectKey::burn_chance) = c.runBurning;

        // Fresh templates for each row, so an edit made by one row cannot reach another.
        RangedWeaponStats rangedTemplate;
        MeleeWeaponStats meleeTemplate;
        // The cast gives both arms the base type as a reference, so t names the template itself
        // and the edits below reach the object handed to the service.
        WeaponStats& t = c.owner == Owner::Melee ? static_cast<WeaponStats&>(meleeTemplate) : rangedTemplate;
        // Set before the edit, so a row can still replace them, as the one that starts from range
        // 50 does.
        t.damage = 10;
        t.maxRange = 150;
        if (c.edit) c.edit(t);
        // Taken after the edit, so the check below covers what the service does and not what the
        // row did.
        const int templateDamage = t.damage;
        // A weapon that does not explode passes no list at all, so these rows also cover a null
        // effect list.
        const auto* effects = c.exploding ? &explodingList : nullptr;
        const bool isStructure = c.owner == Owner::Structure;

        // Held by the base type because the two calls return different kinds; the row's reader
        // casts back where it needs a ranged field.
        std::unique_ptr<WeaponStats> live;
        if (c.owner == Owner::Melee)
            live = WeaponService::InitMeleeStats(Local, &meleeTemplate, -1, 0, nullptr, effects, false);
        else
            live =
                WeaponService::InitRangedStats(Local, &rangedTemplate, -1, 0, nullptr, effects, isStructure);
        // Compared as floats, because the fractional expectations such as 0.08f are float values
        // and the live fields come from float arithmetic.
        EXPECT_FLOAT_EQ(static_cast<float>(c.field(*live)), static_cast<float>(c.expected));
        EXPECT_EQ(t.damage, templateDamage); // the template is never touched
        // No row edits the cooldown, so the default 60 must still stand, even where the live copy
        // went down to 2.
        EXPECT_EQ(t.coolDown, 60);
    }
}

// The base call returns a base pointer, yet the object behind it must be of the template's kind,
// and its lists must be copies. Shared lists would let a level or bonus on one live weapon change
// the template for later ones.
TEST_F(RunFixture, TheCopyHasTheTemplatesKindAndItsOwnLists) {
    MeleeWeaponStats melee;
    melee.ScalingStats = {{"stat_melee_damage", 1.0f}};
    melee.AlternateAttackType = true;
    const std::unique_ptr<WeaponStats> base =
        WeaponService::InitBaseStats(Local, &melee, -1, 0, nullptr, nullptr, false);
    ASSERT_NE(dynamic_cast<MeleeWeaponStats*>(base.get()), nullptr);
    // Writes 3 into the copy; the template must still read 1 on the next line.
    base->ScalingStats[0].StatScale = 3.0f;
    EXPECT_FLOAT_EQ(melee.ScalingStats[0].StatScale, 1.0f);

    // A field that only the melee kind has comes over from the template; with a null template it
    // falls back to the default, false.
    EXPECT_TRUE(
        WeaponService::InitMeleeStats(Local, &melee, -1, 0, nullptr, nullptr, false)->AlternateAttackType);
    EXPECT_FALSE(
        WeaponService::InitMeleeStats(Local, nullptr, -1, 0, nullptr, nullptr, false)->AlternateAttackType);
    // Without a template: the defaults of the kind, with the owner's stats.
    const auto fresh = WeaponService::InitRangedStats(nullptr, nullptr, -1, 0, nullptr, nullptr, false);
    // The run is null here as well as the template, so neither may be required. The range ends at
    // the minimum instead of below it.
    EXPECT_EQ(fresh->coolDown, 60);
    EXPECT_EQ(fresh->maxRange, WeaponService::MIN_RANGE);
    EXPECT_EQ(fresh->ProjectileSpeed, 3000);
}

// The card number given to the service is what ties a template to its bought level. The same
// template and level are folded once for the local player and once for another participant, so the
// run is the only difference between the two results.
TEST_F(WeaponsRun, BoughtLevelsApplyToTheLocalPlayersWeaponsOnly) {
    RunData* ai = AddParticipant(10001, "bot");
    // Levels add up: level 2 holds both entries, 10 + 2 + 3 = 15 damage, while crit and scaling
    // stay at what entry 1 gave, 0.08 and 0.5 + 0.25 = 0.75. Level 5 must give the same as level
    // 2.
    struct Level {
        int bought;
        int damage;
        float critChance;
        float rangedScale;
    };
    // Entry 1: +2 damage, +0.05 crit, +0.25 ranged scaling (its range scaling is not the
    // weapon's own and is dropped); entry 2: +3 damage. Levels past the entries are not there.
    for (const Level& l : {Level{0, 10, 0.03f, 0.5f}, Level{1, 12, 0.08f, 0.75f}, Level{2, 15, 0.08f, 0.75f},
                           Level{5, 15, 0.08f, 0.75f}}) {
        SCOPED_TRACE(l.bought);
        // The level is stored before the call, which reads it each time; live stats made earlier
        // do not follow.
        SetBoughtLevel(Sling, l.bought);
        const auto mine = WeaponService::InitRangedStats(Local, &SlingStats(), Sling->CardNumber, -1, nullptr,
                                                         nullptr, false);
        EXPECT_EQ(mine->damage, l.damage);
        EXPECT_FLOAT_EQ(mine->critChance, l.critChance);
        // Still one scaling stat: the entry's range scaling was not appended to the list. The
        // check also guards the index read below.
        ASSERT_EQ(mine->ScalingStats.size(), 1u);
        EXPECT_FLOAT_EQ(mine->ScalingStats[0].StatScale, l.rangedScale);

        const auto theirs =
            WeaponService::InitRangedStats(ai, &SlingStats(), Sling->CardNumber, -1, nullptr, nullptr, false);
        // The template's own 10 and 0.5, whatever level is stored.
        EXPECT_EQ(theirs->damage, 10);
        EXPECT_FLOAT_EQ(theirs->ScalingStats[0].StatScale, 0.5f);
    }
    // Not a weapon card: nothing bought.
    EXPECT_EQ(WeaponService::InitRangedStats(Local, &SlingStats(), 999, -1, nullptr, nullptr, false)->damage,
              10);
    // After all the levels above the content's scaling is still 0.5, so the additions went into
    // the copies' own lists.
    EXPECT_FLOAT_EQ(SlingStats().ScalingStats[0].StatScale, 0.5f);
}

// The first copy adds nothing and each further one adds 3, so n copies give 10 + 3 * (n - 1): 13
// for two, 16 for three. The card number is -1, which keeps bought levels out of the sum.
TEST_F(WeaponsRun, EveryFurtherOwnedCopyOfAStackingWeaponAddsItsValueOnce) {
    RunData* ai = AddParticipant(10001, "bot");
    // Filled before the loop, so if copies were counted across participants, the rows with none or
    // one of Local's own would already show more than 10.
    ai->Weapons = {Sling, Sling, Sling, Spear};
    for (const auto& [copies, damage] :
         std::vector<std::pair<int, int>>{{0, 10}, {1, 10}, {2, 13}, {3, 16}}) {
        SCOPED_TRACE(copies);
        // Replaces the whole list, so copies from the row before do not pile up. The spear added
        // after it must not count as a copy of the sling.
        Local->Weapons.assign(static_cast<std::size_t>(copies), Sling);
        Local->Weapons.push_back(Spear);
        EXPECT_EQ(
            WeaponService::InitRangedStats(Local, &SlingStats(), -1, -1, nullptr, &Sling->Effects, false)
                ->damage,
            damage);
    }
    // Another participant's copies count for that participant only.
    EXPECT_EQ(
        WeaponService::InitRangedStats(ai, &SlingStats(), -1, -1, nullptr, &Sling->Effects, false)->damage,
        16);
}

// The bonuses are first applied to the run and take effect when a weapon is folded with a class
// list that matches. The list comes in as an argument, apart from the template, so leaving it out
// gives no bonus even for the same weapon.
TEST_F(WeaponsRun, ClassBonusesAddToTheNamedPropertyOfWeaponsOfThatClass) {
    for (int i = 3; i <= 6; ++i)
        Data->WeaponEffects[static_cast<std::size_t>(i)]->Apply(*Local);
    const std::vector<CardType> slingClasses = Sling->CardTypes; // class 10
    const auto live =
        WeaponService::InitRangedStats(Local, &SlingStats(), -1, -1, &slingClasses, nullptr, false);
    // The bonus of 5 points becomes 0.05, while the crit bonus of 1 is added as it is: 0.03 + 1 =
    // 1.03. A life steal value in content is therefore on a different scale from the other float
    // properties.
    EXPECT_FLOAT_EQ(live->lifeSteal, 0.05f);  // authored in points
    EXPECT_FLOAT_EQ(live->critChance, 1.03f); // other float properties take the value as it stands
    EXPECT_EQ(live->knockback, 5);            // the class 16 bonus is not this weapon's

    // The same run, folded for the spear with its own classes, shows that the choice of bonuses
    // follows the weapon's list.
    const auto spear =
        WeaponService::InitMeleeStats(Local, static_cast<const MeleeWeaponStats*>(Spear->Stats.get()), -1, -1,
                                      &Spear->CardTypes, nullptr, false);
    EXPECT_EQ(spear->knockback, 2);
    // Without a class list no bonus applies.
    EXPECT_FLOAT_EQ(
        WeaponService::InitRangedStats(Local, &SlingStats(), -1, -1, nullptr, nullptr, false)->lifeSteal,
        0.0f);
}

// A bad name is found at load time, not when a weapon is first folded. It does not stop the load:
// the data comes back and the entries keep their positions.
TEST_F(RunFixture, AStatNameOutsideTheWeaponPropertiesIsReportedWhenTheContentLoads) {
    // The capture must exist before the load, since the names are reported while the text is read.
    zv::Log::Capture log;
    const auto data = GameData::FromText(R"({"WeaponEffects": [
        {"$kind": "ClassBonusEffect", "StatName": "Sharpness"},
        {"$kind": "WeaponStackEffect", "StatName": "damage"},
        {"$kind": "ClassBonusEffect", "StatName": "AttackSpeedMod"}]})",
                                         "Weapons");
    ASSERT_NE(data, nullptr);
    // Two of the three entries are reported, the unknown name and \"damage\" in that exact
    // spelling. The message also gives the entry's path, here index 1, so an author can find it.
    EXPECT_EQ(log.Count("names no weapon property"), 2u);
    EXPECT_TRUE(log.Contains("Sharpness"));
    EXPECT_TRUE(log.Contains("Weapons/WeaponEffects/1"));
    // The accepted name resolves to a property; index 2 is still the third entry, as the reported
    // ones were not removed.
    EXPECT_NE(static_cast<ClassBonusEffect*>(data->WeaponEffects[2].get())->StatProperty(), nullptr);
}

// The third argument marks the burning as the run's own. The record set here has a far larger
// chance, damage and duration, so if it were mixed in, the values below would show it.
TEST_F(RunFixture, BurningOfTheRunItselfKeepsItsChanceAndTakesTheStats) {
    *Local->Effects.GetBurning(EffectKey::burn_chance) = BurningData(0.5f, 9, 9, 0, {});
    ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::stat_elemental_damage, 1));
    ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::burning_spread, 1));
    const BurningData global =
        WeaponService::InitBurningData(Local, BurningData(0.1f, 2, 3, 0, {}), true, false);
    EXPECT_FLOAT_EQ(global.Chance, 0.1f);
    // Damage 2 plus 1 elemental is 3; adding the run's record would have brought in another 9.
    EXPECT_FLOAT_EQ(global.Damage, 3.0f);
    EXPECT_EQ(global.Duration, 3);
    EXPECT_EQ(global.Spread, 1);
    // A negative chance takes nothing of the run's record.
    EXPECT_FLOAT_EQ(
        WeaponService::InitBurningData(Local, BurningData(-1.0f, 2, 3, 0, {}), false, false).Damage, 3.0f);
}

// A scale is shown as a percentage before the stat's bracketed number, 0.25 as 25%, but a scale of
// exactly 1 shows the bracketed number alone. The list form puts one colour tag around all its
// parts, and the single form only around the percentage.
TEST_F(RunFixture, ScalingStatTexts) {
    const std::vector<ScalingStat> list{{"stat_melee_damage", 0.5f}, {"stat_range", 1.25f}};
    EXPECT_EQ(WeaponService::GetScalingStatsIcons(list), "<color=white>50%[11]125%[12]</color>");
    EXPECT_EQ(WeaponService::GetScalingStatsText("stat_armor", 1.0f), "[0]");
    EXPECT_EQ(WeaponService::GetScalingStatsText("stat_speed", 0.25f), "<color=white>25%</color>[15]");
    ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::stat_melee_damage, 3));
    ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::stat_range, 8));
    // 3 * 0.5 + 8 * 1.25 = 11.5. The sum keeps its fraction here; it is cut only when added to a
    // weapon's damage.
    EXPECT_FLOAT_EQ(WeaponService::GetScalingStatsValue(Local, list), 11.5f);

    zv::Log::Capture log;
    // An unknown stat gives an empty text and a log line instead of an error, so a description
    // around it can still be built.
    EXPECT_EQ(WeaponService::GetScalingStatsText("stat_damage", 1.0f), "");
    EXPECT_TRUE(log.Contains("stat_damage is not a scaling stat"));
    // The descriptions reach the same service through the run's hooks.
    EXPECT_EQ(RunHooks::Instance().GetScalingStatsText("stat_luck", 1.0f), "[10]");
}

// The exact tooltip of a ranged weapon whose live values differ from its template.
TEST_F(WeaponsRun, TooltipOfARangedWeaponComparesTheLiveCopyWithItsTemplate) {
    // Values chosen so that the tooltip shows better, worse and equal lines at once: damage 10 *
    // 1.5 = 15, range 300 + 50 = 350, and crit 3 + 2 = 5 percent come out green, knockback 2 - 1 =
    // 1 red, and the unchanged cooldown and bounce count white.
    RangedWeaponStats t;
    t.damage = 10;
    t.NbProjectiles = 3;
    t.ScalingStats = {{"stat_ranged_damage", 1.0f}};
    t.maxRange = 300;
    t.knockback = 2;
    t.Bounce = 1;
    // Gives the last tooltip line: the wait of 1.2s times 2 is 2.4s after every third shot.
    t.AdditionalCooldownEveryXShots = 3;
    t.AdditionalCooldownMultiplier = 2.0f;
    ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::stat_percent_damage, 50));
    ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::stat_crit_chance, 2));
    ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::stat_range, 50));
    ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::stat_lifesteal, 5));
    // Lowers the damage lost per bounce from 50 to 40 percent. The smaller number is the better
    // one here, so it is green.
    ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::bounce_damage, 10));
    ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::knockback, -1));

    // Made after the stats above, which it folds in; t stays as it was and serves as the value to
    // compare with.
    auto live = WeaponService::InitRangedStats(Local, &t, -1, -1, nullptr, nullptr, false);
    EXPECT_EQ(
        live->GetText(Local, t, -1, -1),
        "<color=#FBB20A>Damage</color> : <color=#00ff00>15</color>X3| <color=#555555>10X3</color> "
        "(<color=white>100%[13]</color>)\r\n"
        "<color=#FBB20A>Critical</color> : X<color=white>1.5</color> (<color=#00ff00>5</color>%) \r\n"
        "<color=#FBB20A>Cooldown</color> : <color=white>1.2</color>s\r\n"
        "<color=#FBB20A>Knockback</color> : <color=red>1</color>\r\n"
        "<color=#FBB20A>Range</color> : <color=#00ff00>350</color> | <color=#555555>300</color>\r\n"
        "<color=#FBB20A>Bounces</color> : <color=white>1</color> (-<color=#00ff00>40</color>% damage)\r\n"
        "<color=#FBB20A>Life steal</color> : <color=#00ff00>5%</color>\r\n"
        "Every 3 shots: <color=white>2.4</color>s\r\n");
}

// The number passed to the card's text is the level to preview, and the preview appears only while
// that level is not bought. The added amounts stand apart in their own colour and are not part of
// the live value before them.
TEST_F(WeaponsRun, TheCardsTooltipPreviewsTheNextLevelUntilItIsBought) {
    SetBoughtLevel(Sling, 1);
    const std::string preview = Sling->GetWeaponStatsText(2);
    // Level 1 is in the live damage (10 + 2); level 2 shows what it would add.
    EXPECT_NE(preview.find("<color=#11ff11>12</color><color=#FFB800>  (+3)  </color>"), std::string::npos)
        << preview;
    // A level can also shorten the wait, so the sign of a change may be minus and still mean a
    // better weapon.
    EXPECT_NE(preview.find("<color=#FFB800>  (-0.1s)  </color>"), std::string::npos) << preview;
    EXPECT_NE(preview.find("<color=#FFB800>  (+20)  </color>"), std::string::npos) << preview;
    EXPECT_NE(preview.find("Life steal</color> : <color=white>0%</color><color=#FFB800>  (+10%)  </color>"),
              std::string::npos)
        << preview;

    // Once level 2 is bought, its 3 damage is in the live value, and a leftover preview would
    // promise it twice. No plus sign may remain anywhere in the text.
    SetBoughtLevel(Sling, 2);
    EXPECT_EQ(Sling->GetWeaponStatsText(2).find('+'), std::string::npos);
    // With -1 there is no level to preview, so the text must match that of a level already bought.
    EXPECT_EQ(Sling->GetWeaponStatsText(-1), Sling->GetWeaponStatsText(2));
}
