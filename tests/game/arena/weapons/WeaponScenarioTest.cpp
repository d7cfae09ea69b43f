// Whole scenarios on the rig: the local player's weapons against a wave of followers, and
// an AI player's weapons destroyed by its death while the monsters they watched live on.
#include <algorithm>

#include "game/arena/HitBox.h"
#include "game/arena/players/AIPlayerController.h"
#include "game/rules/effects/GainStatEveryKilledEnemiesEffect.h"
#include "tests/game/arena/weapons/WeaponRig.h"

namespace {

class WeaponScenario : public WeaponRig {
protected:
    // A harmless kill effect: with it the card's shots count their kills.
    void CountKills(WeaponCard& card) {
        auto e = std::make_unique<GainStatEveryKilledEnemiesEffect>();
        e->value = 0;
        card.Effects.push_back(Keep(std::move(e)));
    }
    std::size_t LargestDeathList() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < Spawner->Enemies().size(); ++i)
            if (const Unit* u = Spawner->Enemies()[i]) n = std::max(n, u->m_UnitDeadList.Count());
        return n;
    }
};

TEST_F(WeaponScenario, AGunAndASpearClearThirtyFollowersAndTheirKillsAddUp) {
    // Followers whose touch is harmless: any damage to the player would be its own weapons'.
    Follower.Settings.Health = 3;
    zv::Subscription harmless = Spawner->OnEntitySpawn.Add([](Unit* u, EntityType) {
        std::vector<HitBox*> boxes;
        u->Owner().GetComponentsInChildren<HitBox>(boxes, true);
        for (HitBox* b : boxes)
            b->Active = false;
    });
    WeaponCard* gun = OwnWeapon(AttackType::SHOOT, 5, 60, 400);
    CountKills(*gun);
    OwnWeapon(AttackType::THRUST, 5, 40, 120);
    FirstPlayerController* p = MakePlayer();
    ASSERT_EQ(p->CurrentWeapons.size(), 2u);
    const int health = p->CurrentStats.health;

    Spawner->OnGroupSpawnTimingReached(Group(30), false);
    const bool cleared = FramesUntil(
        [&] { return Spawner->QueuedCount() == 0 && Spawner->BirthCount() == 0 && LivingFollowers() == 0; },
        60 * 60);
    ASSERT_TRUE(cleared) << LivingFollowers() << " followers left";
    int kills = 0;
    for (const WeaponBase* w : p->CurrentWeapons) {
        EXPECT_GT(w->NumberEnmiesKilledThisWave, 0) << "both weapons kill";
        kills += w->NumberEnmiesKilledThisWave;
    }
    EXPECT_EQ(kills, 30);
    EXPECT_EQ(p->CurrentStats.health, health);
    EXPECT_TRUE(std::none_of(Flow.FloatingTexts.begin(), Flow.FloatingTexts.end(),
                             [&](const TookDamageCall& c) { return c.unit == p; }))
        << "no weapon hurt its own carrier";
    Spawner->OnEntitySpawn.Remove(harmless);
}

TEST_F(WeaponScenario, AnAIPlayersDeathTakesItsWeaponsWhileTheMonstersTheyWatchedLiveOnAndDieLater) {
    Follower.Settings.Health = 1000000;
    Follower.Settings.Damage = 0;
    for (int i = 0; i < 3; ++i)
        OwnWeapon(AttackType::SHOOT, 1, 30, 400);
    OwnWeapon(AttackType::THRUST, 1, 30, 150);
    FirstPlayerController* p = MakePlayer();
    ASSERT_EQ(p->CurrentWeapons.size(), 4u);

    // A teammate beside the player, carrying the same weapons, made as the run flow makes it.
    AIPlayerController::RegisterTemplateClass();
    UnitStats& botStats = LoadTemplate("Prefabs/Player/Bot");
    UserInfo* other = PlayerManager::Instance()->AddPlayer(std::make_shared<UserInfo>(7, "ai"));
    other->RunData = std::make_unique<RunData>(other);
    other->RunData->Reset(false);
    other->RunData->Effects.SetInt(EffectKey::stat_max_hp, 100000);
    for (WeaponCard* w : Local->Weapons)
        other->RunData->AddWeapon(w, false);
    zv::GameObject* obj = zv::Prefabs::Instantiate("Prefabs/Player/Bot");
    obj->GetTransform().SetPosition({60, 0, 0});
    auto* ai = obj->GetComponent<AIPlayerController>();
    ai->SetOwnStats(botStats);
    ai->Info = other;
    other->PlayerController = ai;
    ai->InitAIData();
    Frames(1);
    ai->Init();
    ASSERT_EQ(ai->CurrentWeapons.size(), 4u);
    std::vector<zv::Ref<WeaponBase>> aiWeapons(ai->CurrentWeapons.begin(), ai->CurrentWeapons.end());

    Spawner->OnGroupSpawnTimingReached(Group(40), false);
    std::size_t largest = 0;
    // A wave of 60 s: the followers crowd both characters and every weapon watches them.
    for (int second = 0; second < 60; ++second) {
        Frames(60);
        largest = std::max(largest, LargestDeathList());
        if (second == 20) {
            // The AI dies: it hides and its weapons go, the monsters stay.
            ASSERT_FALSE(ai->IsDead);
            ASSERT_GT(ai->TakeDamage(10000000, nullptr, false, false, nullptr, 1, true)[1], 0);
            ASSERT_TRUE(ai->IsDead);
        }
    }
    // Every weapon and turret in range, plus the one listener of the run flow.
    EXPECT_LE(largest, 8u + 1u);
    EXPECT_GT(largest, 4u) << "both characters' weapons did watch them";
    EXPECT_LE(LargestDeathList(), 4u) << "the destroyed weapons left nothing on the living monsters";
    EXPECT_TRUE(std::none_of(aiWeapons.begin(), aiWeapons.end(), [](const auto& w) { return bool(w); }));
    EXPECT_TRUE(ai->CurrentWeapons.empty());

    // The monsters die later, cleanly: only the remaining weapons hear of it.
    for (std::size_t i = Spawner->Enemies().size(); i-- > 0;)
        if (Unit* u = Spawner->Enemies()[i])
            u->TakeDamage(10000000, nullptr, false, false, nullptr, 1, false);
    Frames(2);
    EXPECT_EQ(LivingFollowers(), 0);
    for (const WeaponBase* w : p->CurrentWeapons)
        EXPECT_TRUE(w->TargetsInRange().empty());
}

} // namespace
