/*
 * Checks weapon stat records from content to use: how the fixture content fills them, how numeric
 * properties are looked up and changed by name, how attack timing follows from range and speed,
 * which upgrade entry a preview returns, and how asset paths and value colours resolve. The tests
 * that need content run on a fixture that points the content root at its own folder and has the
 * game data singleton built anew from there. The others fill records by hand and need no content.
 * Upgrade levels are read from the store, which the fixture opens in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/frame/SignletonsDataBase.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/cards/WeaponUpgradeData.h"
#include "game/rules/content/GameData.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "tests/game/rules/RunFixture.h"

namespace {

// The weapons fixture content as the game's content database.
class WeaponTemplates : public RunFixture {
protected:
    // The store and the content root are set before the data is asked for, because the singleton
    // is cleared here and built again from whatever root is current. Left uncleared, an instance
    // from an earlier test would answer instead of the weapons content.
    void SetUp() override {
        zv::Store::Instance().OpenInMemory();
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/rules/weapons");
        SignletonsDataBase<GameData>::SetInstance(nullptr);
        RunFixture::SetUp();
        Data = SignletonsDataBase<GameData>::Instance();
        ASSERT_NE(Data, nullptr);
        // The tests index entries 0 and 1 directly. A fatal failure in SetUp keeps the test body
        // from running, so a short list cannot lead to a read past its end.
        ASSERT_EQ(Data->AllWeapon.size(), 2u);
    }
    // The singleton outlives the test, so it is emptied again and later tests do not see the two
    // weapons of this content.
    void TearDown() override {
        RunFixture::TearDown();
        SignletonsDataBase<GameData>::SetInstance(nullptr);
    }

    // Borrowed from the singleton, not owned; usable from the end of SetUp until TearDown clears
    // the instance.
    GameData* Data = nullptr;
};

} // namespace

TEST_F(WeaponTemplates, TemplatesLoadWithTheirKindTheirFieldsAndTheDefaultsOfWhatIsNotWritten) {
    // The cast is the check of the kind: it gives null when the record was built as another type,
    // so it is asserted before any field is read.
    const auto* sling = dynamic_cast<const RangedWeaponStats*>(Data->AllWeapon[0]->Stats.get());
    ASSERT_NE(sling, nullptr);
    EXPECT_EQ(sling->damage, 10);
    EXPECT_EQ(sling->maxRange, 400);
    ASSERT_EQ(sling->ScalingStats.size(), 1u);
    EXPECT_EQ(sling->ScalingStats[0].StatName, "stat_ranged_damage");
    EXPECT_EQ(sling->Piercing, 1);
    EXPECT_TRUE(sling->InCreaseProjectileSpeedWithRange);
    EXPECT_EQ(sling->ProjectileTemplatePath, "Projectiles/Stone");
    EXPECT_EQ(sling->col_pos(), "<color=#11ff11>{0}</color>");
    // Not written: the record's defaults.
    EXPECT_FLOAT_EQ(sling->critChance, 0.03f);
    EXPECT_FLOAT_EQ(sling->critDamage, 1.5f);
    EXPECT_EQ(sling->Recoil, 25);
    EXPECT_EQ(sling->AdditionalCooldownEveryXShots, -1);
    EXPECT_FLOAT_EQ(sling->PiercingDmgReduction, 0.3f);
    EXPECT_FLOAT_EQ(sling->BounceDmgReduction, 0.5f);
    EXPECT_EQ(sling->col_neg(), "<color=red>{0}</color>");
    EXPECT_EQ(sling->before(), "<color=#FFB800>  (");

    const auto* spear = dynamic_cast<const MeleeWeaponStats*>(Data->AllWeapon[1]->Stats.get());
    ASSERT_NE(spear, nullptr);
    EXPECT_TRUE(spear->DealDmgOnReturen);
    EXPECT_TRUE(spear->AlternateAttackType);
    EXPECT_FLOAT_EQ(spear->RecoilDuration, 0.2f);
    // A format set on one record leaves every other record's.
    EXPECT_EQ(spear->col_pos(), "<color=#00ff00>{0}</color>");

    ASSERT_EQ(Data->AllWeapon[0]->UpgradeDatas.size(), 2u);
    // Entries are numbered from 0 and levels from 1, so index 1 is the upgrade to level 2.
    const auto* up = dynamic_cast<const WeaponUpgradeData*>(Data->AllWeapon[0]->UpgradeDatas[1]);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->CoolDown, -6);
}

TEST(WeaponStatsProperties, EveryNumericPropertyIsFoundByItsNameWithItsType) {
    // One of the two member pointers is set in each row, and isFloat tells which. The null one
    // must not be applied to a record.
    struct Case {
        const char* name;
        bool isFloat;
        float WeaponStats::*floatField;
        int WeaponStats::*intField;
    };
    const Case cases[] = {
        {"CoolDown", false, nullptr, &WeaponStats::coolDown},
        {"Damage", false, nullptr, &WeaponStats::damage},
        {"MinRange", false, nullptr, &WeaponStats::minRange},
        {"MaxRange", false, nullptr, &WeaponStats::maxRange},
        {"Knockback", false, nullptr, &WeaponStats::knockback},
        {"DamageStack", false, nullptr, &WeaponStats::DamageStack},
        {"Accuracy", true, &WeaponStats::accuracy, nullptr},
        {"CritChance", true, &WeaponStats::critChance, nullptr},
        {"CritDamage", true, &WeaponStats::critDamage, nullptr},
        {"EffectScale", true, &WeaponStats::effectScale, nullptr},
        {"LifeSteal", true, &WeaponStats::lifeSteal, nullptr},
        {"AttackSpeedMod", true, &WeaponStats::AttackSpeedMod, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WeaponStatProperty* p = WeaponStats::FindProperty(c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->IsFloat(), c.isFloat);
        WeaponStats s;
        const float before = s.GetProperty(*p);
        // The amount has a fraction so that the two kinds differ: a float field gains the full
        // 2.5, an int field gains 2.
        s.AddToProperty(*p, 2.5f);
        if (c.isFloat) {
            // Reads the field itself rather than asking GetProperty again, so a name bound to the
            // wrong field fails even when reading and adding agree with each other.
            EXPECT_FLOAT_EQ(s.*c.floatField, before + 2.5f);
        } else {
            EXPECT_EQ(s.*c.intField, static_cast<int>(before) + 2); // whole amounts only
        }
    }
    // Lookup is by exact spelling: "Damage" is found while "damage" is not. Recoil and Piercing
    // are fields of the ranged record but not properties that can be looked up here.
    for (const char* name : {"damage", "coolDown", "Recoil", "Piercing", ""})
        EXPECT_EQ(WeaponStats::FindProperty(name), nullptr) << name;
}

TEST(WeaponStatsTiming, MeleeSwingsReachFurtherWithAttackSpeedUpToAPoint) {
    struct Case {
        float attackSpeed;
        float distance;
        float rangeFactor;
    };
    // The divisor is 70 at rest, 70 x 1.1 = 77 at 0.3, and stops at 120 (not 140 at 3).
    for (const Case& c : {Case{0.0f, 140.0f, 2.0f}, Case{0.3f, 154.0f, 2.0f}, Case{3.0f, 240.0f, 2.0f},
                          Case{-3.0f, 140.0f, 2.0f}, Case{0.0f, -10.0f, 0.0f}}) {
        // The factor is distance over divisor: 140 / 70, 154 / 77 and 240 / 120 all give 2. A
        // speed of -3 keeps the divisor at 70 instead of shrinking it, and a negative distance
        // gives 0 rather than a negative factor.
        MeleeShootingData d;
        d.AttackSpeed = c.attackSpeed;
        EXPECT_FLOAT_EQ(d.GetRangeFactor(c.distance), c.rangeFactor) << c.attackSpeed;
    }

    MeleeWeaponStats spear;
    spear.maxRange = 140;
    spear.RecoilDuration = 0.3f;
    MeleeShootingData rest;
    rest.Init(nullptr, spear, true);
    EXPECT_FLOAT_EQ(rest.RangeFactor, 2.0f);
    EXPECT_FLOAT_EQ(rest.AttackDuration, 0.2f + 0.3f);
    EXPECT_FLOAT_EQ(rest.BackDuration, 0.2f);
    EXPECT_FLOAT_EQ(rest.GetShootingTotalDuration(), 0.25f + 0.2f + 0.3f);
    // At rest the attack lasts 0.2 plus 0.15 times the range factor. The full 140 gives factor 2
    // and 0.5 seconds; a target at 70 gives factor 1 and 0.35.
    rest.UpdateAttackDuration(70.0f);
    EXPECT_FLOAT_EQ(rest.AttackDuration, 0.2f + 0.15f);

    // The weapon's own attack speed counts only with the global stats.
    spear.AttackSpeedMod = 100;
    // A modifier of 100 reads as a speed of 1.0. The divisor becomes 70 x 4/3 = 93.3, the factor
    // 140 / 93.3 = 1.5, and the attack 0.1 + 0.15 x 1.5 = 0.325 seconds.
    MeleeShootingData fast;
    fast.Init(nullptr, spear, true);
    EXPECT_FLOAT_EQ(fast.AttackSpeed, 1.0f);
    EXPECT_FLOAT_EQ(fast.BackDuration, 0.2f / 4.0f);
    EXPECT_FLOAT_EQ(fast.AttackDuration, 0.1f + 0.15f * 140.0f / (70.0f * (1.0f + 1.0f / 3.0f)));
    // The same object is initialised again, so this also shows that Init replaces the earlier
    // speed of 1.0 instead of keeping it.
    fast.Init(nullptr, spear, false);
    EXPECT_FLOAT_EQ(fast.AttackSpeed, 0.0f);

    RangedShootingData shot;
    shot.Init(nullptr, spear, true);
    EXPECT_FLOAT_EQ(shot.GetShootingTotalDuration(), 0.6f);
}

TEST_F(WeaponTemplates, AnUpgradePreviewIsTheNextLevelNotYetBought) {
    const WeaponCard* sling = Data->AllWeapon[0].get();
    const WeaponCard* spear = Data->AllWeapon[1].get();
    // The bought level is stored under the item name with this suffix. With 1 stored, the next
    // level is 2, which is entry 1 of the list.
    zv::Store::Instance().SetInt(sling->ItemName + "_LevelUp", 1);
    struct Case {
        int weapon;
        int level;
        const UpgradeData* expected;
    };
    const Case cases[] = {
        {101, 2, sling->UpgradeDatas[1]},
        {101, 1, nullptr}, // level 1 is bought already
        {101, 3, nullptr}, // past the entries
        {101, -1, nullptr},
        {-1, 2, nullptr},
        {999, 2, nullptr},
        {102, 1, nullptr}, // a weapon without upgrade entries
    };
    // Pointers are compared, so the result has to be the very entry the card holds and not an
    // equal copy.
    for (const Case& c : cases)
        EXPECT_EQ(WeaponStats::GetUpgradeData(c.weapon, c.level), c.expected) << c.weapon << " " << c.level;
    (void)spear;
}

TEST(WeaponStatsAssets, AssetsOfAnEmptyPathAreNoneWithoutAnError) {
    // Captures both halves of the test: the log must still be empty after the empty paths, and
    // only then is a path that leads nowhere tried, which has to be named in the log.
    zv::Log::Capture log;
    RangedWeaponStats s;
    EXPECT_EQ(s.GetRandomShootAudioClip(), nullptr);
    EXPECT_EQ(s.CustomOnCooldownSprite(), nullptr);
    EXPECT_FALSE(s.ProjectileScene());
    EXPECT_TRUE(log.Lines().empty());

    s.ProjectileTemplatePath = "Projectiles/Nowhere";
    EXPECT_FALSE(s.ProjectileScene());
    EXPECT_TRUE(log.Contains("Projectiles/Nowhere"));
}

TEST(WeaponStatsColours, ValuesAreColouredAgainstTheTemplates) {
    WeaponStats s;
    // A first argument above the second takes the positive format, one below takes the negative,
    // and equal values take the neutral.
    EXPECT_EQ(s.GetColor(2, 1), s.col_pos());
    EXPECT_EQ(s.GetColor(1, 2), s.col_neg());
    EXPECT_EQ(s.GetColor(1, 1), "<color=white>{0}</color>");
    // Formats belong to the record: changing the copy must leave the original's neutral format
    // alone.
    WeaponStats copy = s;
    copy.Setcol_neutral("<b>{0}</b>");
    EXPECT_EQ(copy.GetColor(1, 1), "<b>{0}</b>");
    EXPECT_EQ(s.GetColor(1, 1), "<color=white>{0}</color>");
}
