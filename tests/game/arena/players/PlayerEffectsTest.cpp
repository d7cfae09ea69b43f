// What the run's effects make a player character do to others: the alien-eyes volleys and
// the chance-based stat damages on a random enemy.
#include <numbers>

#include "game/arena/EntitySpawnerManager.h"
#include "game/rules/effects/ChanceStatDamageEffect.h"
#include "game/rules/effects/ProjectileEffect.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "tests/game/arena/SpawnerRig.h"
#include "tests/game/arena/players/PlayerRig.h"

namespace {

// Checks what effect entries in the run's lists make a player do to others. The volley test
// replaces the arena's projectile hook with a recorder and counts shots over a known number of
// frames. The damage test needs real enemies, so its fixture puts the hero into the spawner's rig
// and compares enemy health before and after a call. In both, the effects the set-up reads are
// written before the hero's Init.
class PlayerVolleys : public PlayerRig {};

TEST_F(PlayerVolleys, AlienEyesFireEveryThreeSecondsEvenlyAroundTheCircleUntilTheCleanUp) {
    // An entry's value is its number of shots, so the two entries make volleys of 2 + 1 = 3, of
    // which the first two seek a target.
    for (auto [value, seeks] : {std::pair{2, true}, std::pair{1, false}}) {
        auto* eye = ListEntry<ProjectileEffect>(EffectKey::alien_eyes, "", value);
        eye->WeaponStats = std::make_unique<RangedWeaponStats>();
        eye->AutoTargetEnemy = seeks;
    }
    struct Shot {
        Unit* from;
        bool seeks;
        float direction;
    };
    std::vector<Shot> shots;
    // The recorder holds references to this test's locals; the rig's TearDown replaces the whole
    // hook table, so it does not stay behind for later tests. Returning null means no projectile
    // is made.
    WeaponService::Arena().ManageSpecialSpawnProjectile =
        [&](Unit* from, Unit* origin, const RangedWeaponStats&, bool autoTarget, EntitySpawnerManager*,
            float direction) -> Projectile* {
        EXPECT_EQ(from, origin);
        shots.push_back({from, autoTarget, direction});
        return nullptr;
    };
    FirstPlayerController* p = MakePlayer();
    // Three seconds at 60 frames a second are 180 frames. Nothing may be fired by frame 175, and
    // the first volley must be out by frame 185.
    Frames(175);
    EXPECT_TRUE(shots.empty());
    Frames(10);
    ASSERT_EQ(shots.size(), 3u);
    // Three shots share the full circle, giving directions of about 0, 2.094 and 4.189 radians.
    const float third = 2.0f * std::numbers::pi_v<float> / 3.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shots[i].from, p);
        EXPECT_NEAR(shots[i].direction, third * static_cast<float>(i), 1e-5f);
        EXPECT_EQ(shots[i].seeks, i < 2);
    }
    Frames(180);
    EXPECT_EQ(shots.size(), 6u);
    p->CleanUp();
    // Long enough for two more volleys, had the clean-up not stopped the timer.
    Frames(400);
    EXPECT_EQ(shots.size(), 6u);
}

// The spawner's rig with the hero as the local participant's body.
class PlayerStatDamage : public SpawnerRig {
protected:
    // Does by hand what the player rig's MakePlayer does, since this fixture derives from the
    // spawner's rig. The maximum health, the stats and the links between hero and participant must
    // be in place before Init, and one frame has to pass first so that the body has started.
    void SetUp() override {
        SpawnerRig::SetUp();
        FirstPlayerController::RegisterTemplateClass();
        LoadTemplate(PlayerRig::HERO);
        Local->Effects.SetInt(EffectKey::stat_max_hp, 100);
        zv::GameObject* obj = zv::Prefabs::Instantiate(PlayerRig::HERO);
        ASSERT_NE(obj, nullptr);
        Hero = obj->GetComponent<FirstPlayerController>();
        Hero->Stats = &StatsOf(PlayerRig::HERO);
        UserInfo* me = PlayerManager::Instance()->GetMyPlayer();
        Hero->Info = me;
        me->PlayerController = Hero;
        Hero->Rigidbody->SetPosition({-900, -900});
        Frames(1);
        Hero->Init();
    }
    // Adds an entry worth a percentage of maximum health to a run list. The list holds plain
    // pointers, so m_Kept owns the entry for the life of the fixture.
    ChanceStatDamageEffect* Entry(EffectKey list, int chance, int value) {
        auto e = std::make_unique<ChanceStatDamageEffect>();
        e->Key = "stat_max_hp";
        e->value = value;
        e->Chance = chance;
        ChanceStatDamageEffect* kept = e.get();
        m_Kept.push_back(std::move(e));
        Local->Effects.GetList<ChanceStatDamageEffect>(list)->push_back(kept);
        return kept;
    }
    // Healths come in the spawner's own order, so two results can be compared by index only while
    // no enemy appears or goes in between.
    std::vector<int> Healths() {
        std::vector<int> out;
        for (Unit* u : Spawner->GetllAllEnemies())
            out.push_back(u->CurrentStats.health);
        return out;
    }

    FirstPlayerController* Hero = nullptr;
    std::vector<std::unique_ptr<ChanceStatDamageEffect>> m_Kept;
};

TEST_F(PlayerStatDamage, WonRollsAddUpOnOneRandomEnemy) {
    const EffectKey list = EffectKey::dmg_when_pickup_gold_from_luck;
    Entry(list, 100, 3); // 3 % of 100 health: 3
    Entry(list, 100, 1); // 1 % is below the least of 1 point: 1
    Entry(list, 0, 50);  // never wins

    {
        // Nobody to hit: nothing is even rolled.
        ScriptedDraws draws;
        draws.Values = {0.0f, 0.0f, 0.0f};
        Hero->HandleStatDamages(list);
        // Three rolls were on offer, one per entry, and none was taken: the search for a target
        // comes before the rolling.
        EXPECT_EQ(draws.Taken, 0);
    }

    Spawner->OnGroupSpawnTimingReached(Group(2), false);
    ASSERT_TRUE(FramesUntil([&] { return LivingFollowers() == 2; }, 300));
    const std::vector<int> before = Healths();
    // The scripted draws ended with their scope. Chances of 100 and 0 fix which entries win, so
    // only the choice of enemy is left to chance.
    Hero->HandleStatDamages(list);
    std::vector<int> after = Healths();
    ASSERT_EQ(after.size(), 2u);
    // If the first enemy is unharmed the second is taken as the one hit. Should nobody be hit, the
    // loss below is 0 instead of 3 + 1 = 4 and the test fails.
    const int hit = after[0] != before[0] ? 0 : 1;
    EXPECT_EQ(after[static_cast<std::size_t>(1 - hit)], before[static_cast<std::size_t>(1 - hit)]);
    EXPECT_EQ(before[static_cast<std::size_t>(hit)] - after[static_cast<std::size_t>(hit)], 4);

    // A heal deals the heal list's damages; when no roll wins nobody is hit.
    Entry(EffectKey::dmg_when_heal, 0, 50);
    Hero->CurrentStats.health = 50;
    const std::vector<int> unchanged = Healths();
    Hero->OnHealingEffect(5, false);
    EXPECT_EQ(Hero->CurrentStats.health, 55);
    EXPECT_EQ(Healths(), unchanged);
}

} // namespace
