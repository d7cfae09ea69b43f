/*
 * Checks what a hit does to a unit: the damage worked out, the health lost, knockback, events,
 * gold, the flash, and explosions or follow-up shots. Tests either call TakeDamage directly or
 * pass a hit box to OnHurtBoxAreaEntered, which also brings in the exploding effects and follow-up
 * projectiles. Chance is taken out by queuing the random values in ScriptedDraws in the order in
 * which they are drawn; an empty queue afterwards shows that each expected roll was taken. Results
 * are read from the returned triple, the unit's fields, the texts collected in Flow and the
 * recorded callbacks.
 */
#include "engine/anim/Armature.h"
#include "engine/anim/MaterialParams.h"
#include "game/arena/HurtBox.h"
#include "game/arena/Neutral.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "game/rules/effects/StatEffect.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

using Triple = Unit::DamageResult;

// Gives each test a dummy and a hit box placed well away from it, so that the box acts on the
// dummy only when a test hands it over. Health records each pair of current and maximum health
// that the dummy reports.
class Damage : public ArenaRig {
protected:
    void SetUp() override {
        ArenaRig::SetUp();
        Dummy = Spawn(DUMMY, {0, 0});
        ASSERT_NE(Dummy, nullptr);
        Box = MakeHitBox({600, 600});
        Dummy->OnHealthUpdate.Add([this](float cur, float max) { Health.emplace_back(cur, max); });
    }
    Unit* Dummy = nullptr;
    HitBox* Box = nullptr;
    std::vector<std::pair<float, float>> Health;
};

TEST_F(Damage, TakeDamageTable) {
    struct Case {
        const char* What;
        std::function<void(Unit&, HitBox&)> Arrange;
        int Value;
        bool Armor;
        // A dodged hit takes no crit roll, and a dead unit takes neither. In the protection row
        // four values serve three hits: one for each protected hit and two for the hit that lands.
        std::vector<float> Draws; // dodge roll first (dodgeable hits), then the crit roll
        // Each triple holds the damage worked out, the health really lost, and 1 for a dodge.
        // Overkill shows the difference: 50 damage to a dummy with 20 health gives {50, 20, 0}.
        std::vector<Triple> Want; // one per hit, in order
        bool Crit = false, Dodge = false, Protected = false;
        bool Events = true;
        float Slide = 5; // the knockback left after the last hit (a kill slides at least 15)
    };
    // A dodge or crit happens when its roll lies under the chance. Armor is subtracted but leaves
    // at least 1 damage, so 3 against armor 10 gives 1. With dodge capped at 0.6, a roll of 0.7 is
    // a hit although the stat says 0.9, and 0.55 is a dodge.
    const Case cases[] = {
        {"dead unit",
         [](Unit& u, HitBox&) { u.IsDead = true; },
         5,
         true,
         {},
         {{0, 0, 0}},
         false,
         false,
         false,
         false},
        {"overkill without armor",
         [](Unit& u, HitBox&) { u.CurrentStats.armor = 4; },
         50,
         false,
         {0.9f, 0.9f},
         {{50, 20, 0}},
         false,
         false,
         false,
         true,
         15},
        {"armor floor",
         [](Unit& u, HitBox&) { u.CurrentStats.armor = 10; },
         3,
         true,
         {0.9f, 0.9f},
         {{1, 1, 0}}},
        {"crit on armor",
         [](Unit& u, HitBox& b) {
             // Even doubled to 6, the hit stays below the armor of 10, so the floor of 1 holds.
             u.CurrentStats.armor = 10;
             b.Crit_chance = 0.5f;
             b.Crit_damage = 2;
         },
         3,
         true,
         {0.9f, 0.1f},
         {{1, 1, 0}},
         true},
        {"crit of a hit without armor still meets armor",
         [](Unit& u, HitBox& b) {
             // The crit doubles before armor is taken: 5 * 2 - 2 = 8, where armor first would give
             // 6. The plain hit in the overkill row ignores armor, but this one does not, although
             // both pass false for it.
             u.CurrentStats.armor = 2;
             b.Crit_chance = 1;
             b.Crit_damage = 2;
         },
         5,
         false,
         {0.9f, 0.5f},
         {{8, 8, 0}},
         true},
        {"hit protection counts down",
         [](Unit& u, HitBox&) { u.HitProtection = 2; },
         4,
         true,
         {0.9f, 0.9f, 0.9f, 0.9f},
         {{0, 0, 0}, {0, 0, 0}, {4, 4, 0}},
         false,
         false,
         true},
        {"a dodge still knocks back and raises both events",
         [](Unit& u, HitBox&) { u.CurrentStats.dodge = 0.5f; },
         4,
         true,
         {0.3f},
         {{0, 0, 1}},
         false,
         true},
        {"the dodge cap holds a dodge of 90 % at 60 %",
         [](Unit& u, HitBox&) { u.CurrentStats.dodge = 0.9f; },
         4,
         true,
         {0.7f, 0.9f, 0.55f},
         {{4, 4, 0}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The two Init calls undo what the row before did to the shared dummy, its death included,
        // and a new box drops the old crit values. Arrange has to come after them, or its changes
        // would be overwritten.
        Dummy->Init();
        Dummy->InitCurrentStats();
        Box = MakeHitBox({600, 600});
        Box->SetKnockBack({1, 0}, 5);
        c.Arrange(*Dummy, *Box);
        Flow.FloatingTexts.clear();
        Health.clear();
        ScriptedDraws draws;
        draws.Values.assign(c.Draws.begin(), c.Draws.end());

        std::vector<Triple> got;
        for (std::size_t i = 0; i < c.Want.size(); ++i)
            got.push_back(Dummy->TakeDamage(c.Value, Box, true, c.Armor, nullptr, 1, false));
        EXPECT_EQ(got, c.Want);
        EXPECT_TRUE(draws.Values.empty()) << "draws left: " << draws.Values.size();

        // A dead unit raises neither a text nor a health report, and the checks further down need
        // at least one text to look at.
        if (!c.Events) {
            EXPECT_TRUE(Flow.FloatingTexts.empty());
            EXPECT_TRUE(Health.empty());
            continue;
        }
        ASSERT_EQ(Flow.FloatingTexts.size(), c.Want.size());
        EXPECT_EQ(Health.size(), c.Want.size()) << "health is reported after every intake";
        // The flags of a row describe its first hit only; in the dodge cap row that hit lands and
        // the second one is dodged.
        const TookDamageCall& first = Flow.FloatingTexts.front();
        EXPECT_EQ(first.value, c.Want.front()[0]);
        EXPECT_EQ(first.is_crit, c.Crit);
        EXPECT_EQ(first.is_miss, c.Dodge);
        EXPECT_EQ(first.is_dodge, c.Dodge);
        EXPECT_EQ(first.is_protected, c.Protected);
        EXPECT_EQ(first.direction, (zv::Vec3{1, 0, 0}));
        // Knockback is replaced, not added up: three hits of force 5 still leave 5, while the
        // killing hit is raised to 15.
        EXPECT_EQ(Dummy->m_KnockbackVector, (zv::Vec2{c.Slide, 0})) << "every hit sets the knockback";
    }
}

TEST_F(Damage, AKillNamesTheBoxOwnerAndSlidesAtLeastFifteen) {
    Neutral* tree = Spawn<Neutral>(TREE, {300, 0});
    std::vector<Unit*> killers;
    tree->AddUnitDead([&](Unit*, Unit* killer) { killers.push_back(killer); });
    int kills = 0;
    Box->From = Dummy;
    Box->OnKilledThins = [&](Unit* u) { kills += u == tree; };
    // With a force of 0, the -15 expected below comes wholly from the minimum slide of a kill,
    // along the box's direction.
    Box->SetKnockBack({0, -1}, 0);
    tree->CurrentStats.health = 5;

    EXPECT_EQ(tree->TakeDamage(10, Box, false, true, nullptr, 1, false), (Triple{10, 5, 0}));
    EXPECT_TRUE(tree->IsDead);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(killers, (std::vector<Unit*>{Dummy}));
    EXPECT_EQ(tree->m_KnockbackVector, (zv::Vec2{0, -15}));
    EXPECT_FALSE(tree->m_HurtBox->Collider()->Enabled());
    EXPECT_EQ(tree->TakeDamage(10, Box, false, true, nullptr, 1, false), (Triple{0, 0, 0}));

    // Without a hit box there is no direction, so no slide, and no killer.
    Neutral* other = Spawn<Neutral>(TREE, {-300, 0});
    other->CurrentStats.health = 1;
    other->AddUnitDead([&](Unit*, Unit* killer) { killers.push_back(killer); });
    other->TakeDamage(3, nullptr, false, false, nullptr, 0.1f, false);
    EXPECT_EQ(killers.back(), nullptr);
    EXPECT_EQ(other->m_KnockbackVector, (zv::Vec2{}));
}

TEST_F(Damage, ACriticalKillRollsForGoldFromTheRunAndTheBoxAndMayHeal) {
    StatEffect sure, never, carried;
    sure.Key = never.Key = carried.Key = "gold_on_crit_kill";
    // These values are percentages: 100 passes on a roll of 0.5, 0 fails even on 0.01, and 50
    // passes on 0.4 but fails on 0.6. Each entry that passes adds one gold.
    sure.value = 100;
    never.value = 0;
    carried.value = 50;
    auto* list = Local->Effects.GetList<StatEffect>(EffectKey::gold_on_crit_kill);
    ASSERT_NE(list, nullptr);
    list->assign({&sure, &never});
    Local->Effects.SetInt(EffectKey::heal_on_crit_kill, 100);
    std::vector<int> heals;
    zv::Subscription healSub = EventHelper::onHealingEffect.Add([&](int v, bool) { heals.push_back(v); });

    struct Case {
        const char* What;
        float CritRoll;
        std::vector<float> GoldRolls; // the run's two entries, then the box's
        int Gold;
        HitType Type;
    };
    const Case cases[] = {
        {"no crit, no rolls", 0.9f, {}, 0, HitType::NORMAL},
        {"crit: the sure entry and the box's", 0.0f, {0.5f, 0.01f, 0.4f}, 2, HitType::GOLD_ON_CRIT_KILL},
        {"crit: the box's entry fails", 0.0f, {0.5f, 0.01f, 0.6f}, 1, HitType::GOLD_ON_CRIT_KILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Dummy->Init();
        Dummy->InitCurrentStats();
        // One health left makes the 3 damage a kill even without a crit, so the first row shows
        // that gold needs the crit and not just the kill.
        Dummy->CurrentStats.health = 1;
        Box = MakeHitBox({600, 600});
        Box->Crit_chance = 0.5f;
        Box->Crit_damage = 2;
        Box->Effects = {&carried};
        Flow.FloatingTexts.clear();
        heals.clear();
        // Gold adds up over the rows, so each row compares with its own starting amount.
        const int gold = Local->Gold;
        ScriptedDraws draws;
        draws.Values = {c.CritRoll};
        draws.Values.insert(draws.Values.end(), c.GoldRolls.begin(), c.GoldRolls.end());
        // The heal roll comes after the gold rolls and, like them, only on a critical kill; 1.0
        // still passes at 100 %.
        if (c.Gold > 0) draws.Values.push_back(1.0f); // the heal roll: at most its chance

        // With the third argument false no dodge roll is drawn, so the script starts with the crit
        // roll.
        Dummy->TakeDamage(3, Box, false, true, nullptr, 1, false);
        EXPECT_TRUE(Dummy->IsDead);
        EXPECT_TRUE(draws.Values.empty());
        EXPECT_EQ(Local->Gold - gold, c.Gold);
        ASSERT_EQ(Flow.FloatingTexts.size(), 1u);
        EXPECT_EQ(Flow.FloatingTexts[0].hitType, c.Type);
        EXPECT_EQ(heals, c.Gold > 0 ? std::vector<int>{1} : std::vector<int>{});
    }
    // The listener refers to the local heals, and the list holds pointers to effects on this
    // test's stack, so both have to be detached before those go out of scope.
    EventHelper::onHealingEffect.Remove(healSub);
    list->clear();
}

TEST_F(Damage, HitsFlashTheSlotsForATenthOfASecond) {
    ASSERT_NE(Dummy->SkeletonAniamtion, nullptr);
    const int flash = zv::MaterialParams::PropertyId("_hint_range");
    // The default of -1 tells a slot whose value was never set from one that was put back to 0.
    auto slot = [&](int i) { return Dummy->SkeletonAniamtion->SlotMaterial(i).GetFloat(flash, -1); };
    EXPECT_EQ(Dummy->SkeletonAniamtion->SlotMaterial(0).Material, "Materials/Flash");

    Dummy->TakeDamage(1, nullptr, false, false, nullptr, 1, false);
    EXPECT_FLOAT_EQ(Dummy->m_FlashTime, Unit::FLASHTIME);
    Frames(1);
    EXPECT_EQ(slot(0), 0.5f);
    EXPECT_EQ(slot(1), 0.5f);
    // Seven frames in all are about 0.117 s, past the end of the flash; six would stop right on
    // the limit, where rounding decides.
    Frames(6);
    EXPECT_EQ(slot(0), 0.0f) << "over after 0.1 s";
    EXPECT_LT(Dummy->m_FlashTime, 0);
}

} // namespace

namespace {

// A unit that counts as a player character.
class FakePlayer : public Unit {
public:
    // Follow-up shots name their source only if this is true, which lets the test compare this
    // unit with the plain dummy.
    bool IsPlayerCharacter() const override { return true; }
};

TEST_F(Damage, ExplosionsReplaceTheHitAndFollowUpShotsIgnoreTheUnitHit) {
    Neutral* tree = Spawn<Neutral>(TREE, {300, 0});
    ExplodingEffect big, small;
    big.Chance = 0.5f;
    small.Chance = 0.5f;
    std::vector<std::pair<const ExplodingEffect*, Unit*>> explosions;
    // The hook records the effect and the source but deals no damage, so a health loss in the rows
    // below can only come from the direct hit.
    ArenaHooks::Instance().Explode = [&](Unit* from, const ExplodingEffect& e, zv::Vec2 at, int damage, float,
                                         float, float, const BurningData*, bool) {
        explosions.emplace_back(&e, from);
        EXPECT_EQ(at, (zv::Vec2{300, 0}));
        EXPECT_EQ(damage, 7);
    };
    std::vector<HitBox*> shots;
    std::vector<Unit*> shotsFrom;
    // Each call returns a new, distant box, because the unit that was hit gets marked as ignored
    // on the box handed back.
    ArenaHooks::Instance().SpawnSpecialProjectile = [&](Unit* from, Unit* origin, const ProjectilesOnHit& p,
                                                        EntitySpawnerManager*, float direction) {
        EXPECT_EQ(origin, tree);
        EXPECT_EQ(p.Number, 3);
        EXPECT_EQ(direction, 0.0f);
        shotsFrom.push_back(from);
        shots.push_back(MakeHitBox({900, 900}));
        return shots.back();
    };
    Unit* player = zv::GameObject::Create("Player")->AddComponent<FakePlayer>();

    struct Case {
        const char* What;
        std::vector<float> Draws; // one per exploding effect, then dodge and crit when nothing exploded
        Unit* From;
        std::size_t Explosions;
        int HealthLost;
        Unit* ShotsFrom;
    };
    // Each exploding effect rolls on its own against 0.5. A single win replaces the direct hit, so
    // dodge and crit are drawn only when both fail: two values in the first two rows, four in the
    // last.
    const Case cases[] = {
        {"both win: two explosions, no direct damage", {0.1f, 0.2f}, player, 2, 0, player},
        {"one wins", {0.9f, 0.2f}, Dummy, 1, 0, nullptr},
        {"none wins: the hit itself", {0.9f, 0.9f, 0.9f, 0.9f}, player, 0, 7, player},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Puts health back to 1000 and the hit count to zero, which the checks below count from.
        tree->Init();
        explosions.clear();
        shots.clear();
        shotsFrom.clear();
        Box = MakeHitBox({600, 600}, 7);
        Box->Effects = {&big, &small};
        Box->From = c.From;
        Box->ProjectilesOnHit = ProjectilesOnHit(3, nullptr, true);
        int hitActions = 0;
        Box->OnHitSomeThins = [&](Unit*) { ++hitActions; };
        ScriptedDraws draws;
        draws.Values.assign(c.Draws.begin(), c.Draws.end());

        tree->OnHurtBoxAreaEntered(*Box);
        EXPECT_TRUE(draws.Values.empty());
        EXPECT_EQ(explosions.size(), c.Explosions);
        if (!explosions.empty()) {
            EXPECT_EQ(explosions.back().second, c.From);
        }
        EXPECT_EQ(1000 - tree->CurrentStats.health, c.HealthLost);
        EXPECT_EQ(tree->m_CurrentNumberOfHits, 1) << "an exploding hit still counts as a damaging hit";
        EXPECT_EQ(hitActions, 1);
        ASSERT_EQ(shots.size(), 3u);
        EXPECT_EQ(shotsFrom, std::vector<Unit*>(3, c.ShotsFrom)) << "only a player character is credited";
        // Without this mark, a shot that starts at the tree could hit it again.
        for (HitBox* shot : shots)
            EXPECT_TRUE(shot->IgnoredObjects.size() == 1 && shot->Ignores(tree));
    }
}

} // namespace
