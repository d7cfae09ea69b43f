/*
 * Tests what sets each monster kind apart: speed gains, boosts, heals, spawn requests, hatching, a
 * turning ring and shots when hurt. The fixture listens to the spawn-request and boost events and
 * records each with the current frame number, so tests can check both what was asked for and when.
 * Time has to pass through Step, since it alone advances that number. Several tests stop a frame
 * or so short of a timer's mark, check that nothing happened, then step over it.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/arena/HitBox.h"
#include "game/arena/Pivot.h"
#include "game/arena/attacks/AttackBehavior.h"
#include "game/arena/monsters/MonsterKinds.h"
#include "game/arena/monsters/UnknownMonster.h"
#include "game/rules/records/MonsterSettings.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

class CountingAttack : public AttackBehavior {
public:
    int Shots = 0;
    void Shoot() override { ++Shots; }
};

class KindsRig : public ArenaRig {
protected:
    void SetUp() override {
        ArenaRig::SetUp();
        MonsterKinds::RegisterAll();
        for (const char* p : {"Still", "KindFly", "KindPursuer", "KindSpawner", "KindLostSpawner", "KindEgg",
                              "KindTree", "KindHealer", "KindBuffer"})
            LoadTemplate(std::string("Prefabs/Monsters/") + p);
        MonsterSettings still;
        still.Name = "Still";
        still.Settings = StatsOf("Prefabs/Monsters/Still");
        // The list stores a copy, and spawn requests point at the settings inside that copy. The
        // tests look for it at index 0, so it has to be the first entry.
        GameData::Instance()->AllMonsters.push_back(still);
        // The handlers capture the fixture, so TearDown has to remove them before it is destroyed;
        // a later event would otherwise write into a dead object.
        m_Requests = EventHelper::onWantedToSpawnAnEnemy.Add([this](UnitStats* s, zv::Vec2 at) {
            Requests.push_back({s, at, Frame});
        });
        m_Boosts = EventHelper::onStatsBoosted.Add([this](MonsterController* m) {
            Boosted.push_back({m, Frame});
        });
    }
    void TearDown() override {
        EventHelper::onWantedToSpawnAnEnemy.Remove(m_Requests);
        EventHelper::onStatsBoosted.Remove(m_Boosts);
        ArenaRig::TearDown();
    }
    template <class T> T* Make(const char* name, zv::Vec2 at) {
        return Spawn<T>(std::string("Prefabs/Monsters/") + name, at);
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so an event raised during the first frame is recorded
            // as frame 1.
            ++Frame;
            Frames(1);
        }
    }

    struct Request {
        UnitStats* Stats;
        zv::Vec2 At;
        int Frame;
    };
    struct Boost {
        MonsterController* Monster;
        int Frame;
    };
    std::vector<Request> Requests;
    std::vector<Boost> Boosted;
    int Frame = 0;

private:
    zv::Subscription m_Requests, m_Boosts;
};

} // namespace

TEST_F(KindsRig, EachKindNamedByItsTemplateIsBuiltWithItsOwnFields) {
    EXPECT_NE(Make<Fly>("KindFly", {0, 0}), nullptr);
    EXPECT_NE(Make<Pursuer>("KindPursuer", {100, 0}), nullptr);
    auto* spawner = Make<SpawnerEnemy>("KindSpawner", {200, 0});
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->EnemyToSpawnName, "Still");
    EXPECT_NE(Make<SlasherEgg>("KindEgg", {300, 0}), nullptr);
    auto* tree = Make<CorruptedTree>("KindTree", {400, 0});
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->m_Pivot, nullptr);
    EXPECT_FLOAT_EQ(tree->m_Pivot->RotationSpeed, 2);
    auto* healer = Make<HealerEnemy>("KindHealer", {-300, 0});
    ASSERT_NE(healer, nullptr);
    EXPECT_FLOAT_EQ(healer->Heal, 30);
    EXPECT_NE(healer->m_TriggerRelay, nullptr);
    auto* buffer = Make<ENEMY::Buffer>("KindBuffer", {-600, 0});
    ASSERT_NE(buffer, nullptr);
    EXPECT_NE(buffer->m_TriggerRelay, nullptr);
}

TEST_F(KindsRig, ThePursuerGainsEachSecondUpToItsCapAndATouchResetsIt) {
    auto* p = Make<Pursuer>("KindPursuer", {0, 0});
    ASSERT_NE(p, nullptr);
    Step(61);
    EXPECT_EQ(p->BonusSpeed, 45);
    // Twelve more seconds would bring thirteen gains, 13 * 45 = 585, but the bonus stops after
    // ten, at 450.
    Step(60 * 12);
    EXPECT_EQ(p->BonusSpeed, 450);
    EXPECT_FLOAT_EQ(p->nb_times_boosted, 10);
    // The touch goes through the body's hit action, which the monster wired when it started.
    ASSERT_TRUE(p->m_HitBox->OnHitSomeThins);
    p->m_HitBox->OnHitSomeThins(nullptr);
    EXPECT_EQ(p->BonusSpeed, 0);
    Step(61);
    EXPECT_EQ(p->BonusSpeed, 45);
    // Dead, it gains nothing; taken again from its pool it starts from nothing.
    p->Die(nullptr, {}, false);
    // Two seconds pass, enough for two gains if the dead monster still counted time.
    Step(120);
    EXPECT_EQ(p->BonusSpeed, 45);
    p->IsDead = false;
    p->Init();
    EXPECT_EQ(p->BonusSpeed, 0);
    Step(61);
    EXPECT_EQ(p->BonusSpeed, 45);
}

TEST_F(KindsRig, TheBufferBoostsAQuarterSecondAfterSpawningThenEveryFourSeconds) {
    auto* buffer = Make<ENEMY::Buffer>("KindBuffer", {0, 0});
    auto* other = Make<MonsterController>("Still", {40, 0});
    ASSERT_TRUE(buffer && other);
    const int damage = other->CurrentStats.damage;
    // A quarter of a second is 15 frames, so 14 must show nothing and 16 must show the boost.
    Step(14);
    EXPECT_TRUE(Boosted.empty());
    Step(2);
    // One pick gives two records: the chosen monster first, then the buffer itself.
    ASSERT_EQ(Boosted.size(), 2u);
    EXPECT_EQ(Boosted[0].Monster, other);
    EXPECT_EQ(Boosted[1].Monster, buffer);
    EXPECT_TRUE(other->IsBoosted);
    EXPECT_GT(other->CurrentStats.damage, damage);
    // The body's hit box holds its own damage number, so a boost has to reach it too or touches
    // would still deal the old damage.
    EXPECT_EQ(other->m_HitBox->Damage, other->CurrentStats.damage);
    // Never the same monster twice in one life: the next picks cost their 4 seconds and boost nothing.
    Step(60 * 9);
    EXPECT_EQ(Boosted.size(), 2u);
    // The boosted one leaves, a fresh one comes: boosted at the next 4-second mark (frame 736).
    other->Owner().GetTransform().SetPosition({600, 0, 0});
    auto* fresh = Make<MonsterController>("Still", {-40, 0});
    Boosted.clear();
    // From frame 556 this steps 177 frames, to 733, three short of the mark at 16 + 3 * 240 = 736.
    // The six frames after it end at 739.
    Step(736 - Frame - 3);
    EXPECT_TRUE(Boosted.empty());
    Step(6);
    ASSERT_EQ(Boosted.size(), 2u);
    EXPECT_EQ(Boosted[0].Monster, fresh);
}

TEST_F(KindsRig, TheHealerHealsOnEntryOnly) {
    auto* healer = Make<HealerEnemy>("KindHealer", {0, 0});
    auto* hurt = Make<MonsterController>("Still", {400, 0});
    ASSERT_TRUE(healer && hurt);
    RunData::GameWave = 2;
    hurt->CurrentStats.health = 10;
    Step(2);
    EXPECT_EQ(hurt->CurrentStats.health, 10);
    // In: healed once by 30 + 10 per wave.
    hurt->Owner().GetTransform().SetPosition({40, 0, 0});
    Step(3);
    // On wave 2 the heal is 30 + 2 * 10 = 50, which takes the monster from 10 to 60.
    EXPECT_EQ(hurt->CurrentStats.health, 60);
    // Staying in heals nothing more.
    hurt->CurrentStats.health = 20;
    Step(30);
    EXPECT_EQ(hurt->CurrentStats.health, 20);
    // Out and in again: healed again, never above its maximum.
    hurt->Owner().GetTransform().SetPosition({400, 0, 0});
    Step(3);
    // A heal of 50 would give 140 from here, so the check shows that it stops at the maximum.
    hurt->CurrentStats.health = 90;
    hurt->Owner().GetTransform().SetPosition({40, 0, 0});
    Step(3);
    EXPECT_EQ(hurt->CurrentStats.health, hurt->MaxStats.health);
    // A dead healer heals nobody.
    healer->Die(nullptr, {}, false);
    // Heals come on entry, so the monster has to leave and come back; staying inside would prove
    // nothing about the dead healer.
    hurt->Owner().GetTransform().SetPosition({400, 0, 0});
    Step(3);
    hurt->CurrentStats.health = 10;
    hurt->Owner().GetTransform().SetPosition({40, 0, 0});
    Step(3);
    EXPECT_EQ(hurt->CurrentStats.health, 10);
}

TEST_F(KindsRig, AZoneNeverBuffsOrHealsItsOwnMonster) {
    auto* buffer = Make<ENEMY::Buffer>("KindBuffer", {0, 0});
    // The 600 units keep the healer out of the buffer's zone, so each is alone in its own.
    auto* healer = Make<HealerEnemy>("KindHealer", {600, 0});
    ASSERT_TRUE(buffer && healer);
    healer->CurrentStats.health = 10;
    // Twenty frames take the buffer past its first boost at a quarter of a second.
    Step(20);
    EXPECT_TRUE(Boosted.empty()) << "alone in its zone, the buffer boosts nobody";
    EXPECT_EQ(healer->CurrentStats.health, 10);
}

TEST_F(KindsRig, AKilledSpawnerAsksForThreeAtOnceAndNoneAtCleanUp) {
    auto* killed = Make<SpawnerEnemy>("KindSpawner", {0, 0});
    auto* cleared = Make<SpawnerEnemy>("KindSpawner", {300, 0});
    ASSERT_TRUE(killed && cleared);
    Step(1);
    // The last argument tells a clean-up (true) from a kill (false); only the kill asks for new
    // monsters.
    cleared->Die(nullptr, {}, true);
    EXPECT_TRUE(Requests.empty());
    killed->Die(nullptr, {}, false);
    // No frame runs between the death and this check, so the requests are raised inside Die
    // itself.
    ASSERT_EQ(Requests.size(), 3u);
    for (const Request& r : Requests) {
        EXPECT_EQ(r.Stats, &GameData::Instance()->AllMonsters[0].Settings);
        EXPECT_EQ(r.Frame, Frame);
        // The killed spawner stood at the origin, so the length of the position is its distance
        // from the spawner. The 0.01 allows for float rounding.
        EXPECT_LE(r.At.Length(), 100.0f + 0.01f);
    }
}

TEST_F(KindsRig, ASpawnerWhoseMonsterIsUnknownAsksForNothingAndSaysSoOncePerWave) {
    zv::Log::Capture log;
    RunData::GameWave = 1;
    // Three deaths in one wave must leave a single log line; after the reset below, a fourth adds
    // the second.
    for (int i = 0; i < 3; ++i)
        Make<SpawnerEnemy>("KindLostSpawner", {0, 0})->Die(nullptr, {}, false);
    EXPECT_TRUE(Requests.empty());
    EXPECT_EQ(log.Count("no monster named \"Nobody\""), 1u);
    ForgetUnknownMonsterLogs(); // the next wave's entry
    Make<SpawnerEnemy>("KindLostSpawner", {0, 0})->Die(nullptr, {}, false);
    EXPECT_EQ(log.Count("no monster named \"Nobody\""), 2u);
}

TEST_F(KindsRig, TheEggHatchesAndDies) {
    auto* egg = Make<SlasherEgg>("KindEgg", {0, 0});
    ASSERT_NE(egg, nullptr);
    int deaths = 0;
    egg->AddUnitDead([&](Unit*, Unit*) { ++deaths; });
    Step(1);
    ASSERT_NE(egg->m_CurrentAttackBehavior, nullptr);
    // Shooting is the hatching: the same call asks for the monster and kills the egg. The death
    // counter would show a death reported twice.
    egg->m_CurrentAttackBehavior->Shoot();
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Stats, &GameData::Instance()->AllMonsters[0].Settings);
    EXPECT_TRUE(egg->IsDead);
    EXPECT_EQ(deaths, 1);
}

TEST_F(KindsRig, TheTreeTurnsItsRingEachFrame) {
    auto* tree = Make<CorruptedTree>("KindTree", {0, 0});
    ASSERT_NE(tree, nullptr);
    Step(1);
    const float start = tree->m_Pivot->m_Rotation;
    Step(30);
    // Half a second at speed 2 turns the ring by 1 radian. The absolute value accepts either
    // direction.
    EXPECT_NEAR(std::abs(tree->m_Pivot->m_Rotation - start), 1.0f, 0.01f);
}

TEST_F(KindsRig, TheFlyShootsWhenHurtByItsChance) {
    // Chances of 1 and 0 leave nothing to luck, so four hurts must give exactly four shots or
    // none.
    for (float chance : {1.0f, 0.0f}) {
        auto* fly = Make<Fly>("KindFly", {0, 0});
        auto* attack = fly->Owner().AddComponent<CountingAttack>();
        fly->m_CurrentAttackBehavior = attack;
        fly->ProjChance = chance;
        for (int i = 0; i < 4; ++i)
            fly->OnHurt();
        EXPECT_EQ(attack->Shots, chance > 0 ? 4 : 0) << chance;
    }
}
