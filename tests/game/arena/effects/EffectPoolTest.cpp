/*
 * Tests the manager that plays hit sparks, boosts and coin glints and shows the hit flashes.
 * Effects are made when needed in the wave's cache scene, counted while they play, and parked for
 * reuse once they stop; 101 may play at a time. The flashes are a fixed ring of 25 that the
 * manager owns and fills one a frame. The tests feed it hits and events, run frames to let bursts
 * end, and compare its counters with the objects that exist.
 */
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorComponent.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/MonsterController.h"
#include "game/arena/effects/BurningParticles.h"
#include "game/arena/effects/EffectPoolManager.h"
#include "game/arena/effects/HitFlash.h"
#include "game/arena/effects/ParticleEvent.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

using Json = nlohmann::ordered_json;

// The manager of the game scene over two small effects (a burst that lives 0.5 s) and the
// default flash, with a cache scene made by the run flow's stand-in.
class EffectPool : public ArenaRig {
protected:
    void SetUp() override {
        ArenaRig::SetUp();
        const Json burst = {
            {"particles", {{"duration", 0.1}, {"lifetime", 0.5}, {"burst", 2}, {"maxParticles", 4}}}};
        Spark = ParticleEvent::RegisterTemplate("Fx/Spark", burst);
        Puff = ParticleEvent::RegisterTemplate("Fx/Puff", burst);
        ArenaHooks::Instance().CreateCacheScene = [this](std::string_view name) {
            CacheScenes.emplace_back(name);
            return zv::SceneManager::CreateScene(std::string(name));
        };
        Pool = zv::GameObject::Create("EffectPoolManager")->AddComponent<EffectPoolManager>();
        Pool->HitPartycle = Spark;
        // Four kinds of effect share one template, and so one queue of parked objects; the spark
        // has a queue of its own.
        Pool->StatsBoostParticles = Pool->HealParticles = Pool->SpeedRemoveParticles =
            Pool->GoldPickUpParticles = Puff;
        Pool->HitEffect = HitFlash::RegisterTemplate("Fx/Flash", Json::object());
        // Leaving the clean-up is how a wave begins, and it asks for the cache scene. The hook
        // above must therefore be in place by now.
        Pool->SetCleanUpState(false);
    }

    // Counts playing and parked effects alike, so the number grows only when a new one is made.
    static std::size_t EffectObjects() { return zv::FindObjectsOfType<ParticleEvent>().size(); }
    // The flashes are made one a frame; after this all 25 exist.
    void MakeFlashes() { Frames(static_cast<int>(EffectPoolManager::HIT_EFFECT_COUNT) + 1); }
    // A hit sets the animator's trigger at once, so the tests look for it straight after the hit,
    // before a frame lets the animator use it up.
    static bool Flashes(HitFlash* f) {
        return f && f->Animator->GetAnimator().IsTriggerSet(HitFlash::HIT_TRIGGER);
    }
    int FlashesSet() const {
        int n = 0;
        for (std::size_t i = 0; i < EffectPoolManager::HIT_EFFECT_COUNT; ++i)
            n += Flashes(Pool->HitEffectAt(i)) ? 1 : 0;
        return n;
    }
    // Cases that run no frames between them would otherwise count the flashes of the case before.
    static void ClearFlashTriggers(EffectPoolManager& pool) {
        for (std::size_t i = 0; i < EffectPoolManager::HIT_EFFECT_COUNT; ++i)
            if (HitFlash* f = pool.HitEffectAt(i))
                f->Animator->GetAnimator().ResetTrigger(HitFlash::HIT_TRIGGER);
    }
    // A damage notification as a unit sends it.
    void Hit(Unit* u, int value, zv::Vec2 direction, float scale = 1, bool miss = false) {
        // The direction points from the unit to the source of the hit, and the scale weighs both
        // the sparks and the chance of a flash.
        Pool->OnUnitTookDamage(u, value, {direction, 0}, 0, false, miss, false, false, scale,
                               HitType::NORMAL);
    }

    zv::PrefabId Spark, Puff;
    EffectPoolManager* Pool = nullptr;
    std::vector<std::string> CacheScenes;
};

} // namespace

TEST_F(EffectPool, AtMost101EffectsPlayAndStoppedOnesArePlayedAgain) {
    for (int i = 0; i < 101; ++i)
        Pool->PlayBoostParticles({float(i), 0}, Puff);
    EXPECT_EQ(Pool->CurrentGraphicalEffects(), 101);
    EXPECT_EQ(EffectObjects(), 101u);
    ASSERT_EQ(CacheScenes, std::vector<std::string>{"EffectScene"});
    EXPECT_EQ(Pool->EffectScene()->RootCount(), 101u) << "the effects live in the wave's cache scene";

    // Full: a hit shows no sparks, and nothing new is made.
    MakeFlashes();
    Unit* dummy = Spawn(DUMMY, {0, 0});
    Hit(dummy, 5, {1, 0});
    EXPECT_EQ(Pool->CurrentGraphicalEffects(), 101);
    EXPECT_EQ(EffectObjects(), 101u);
    EXPECT_EQ(FlashesSet(), 1) << "the flash still shows";

    // Once they have played out they are parked, and the next plays reuse them.
    Frames(45);
    // The 45 frames are 0.75 s, longer than the 0.1 s of emission and 0.5 s of life together, so
    // every burst is over.
    EXPECT_EQ(Pool->CurrentGraphicalEffects(), 0);
    EXPECT_EQ(Pool->ParkedCount(Puff), 101u);
    // No spark has been made yet, since the earlier hit met a full pool. This one adds object 102,
    // while the puff after it takes one of the 101 parked.
    Hit(dummy, 5, {1, 0});
    Pool->PlayBoostParticles({}, Puff);
    EXPECT_EQ(Pool->CurrentGraphicalEffects(), 2);
    EXPECT_EQ(Pool->ParkedCount(Puff), 100u);
    EXPECT_EQ(EffectObjects(), 102u) << "one spark made; the puff came from its queue";
}

TEST_F(EffectPool, AHitSparksTowardItsSourceOnlyWhenItHurts) {
    MakeFlashes();
    Unit* dummy = Spawn(DUMMY, {100, 50});
    struct Case {
        const char* What;
        int Value;
        bool Miss;
        float Scale;
        bool Sparks;
    };
    const Case cases[] = {
        {"a hit", 4, false, 1, true},
        {"a dodged or protected hit (0)", 0, false, 1, false},
        {"a miss halves the scale", 4, true, 1, true},
        {"scale 0 plays nothing", 4, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearFlashTriggers(*Pool);
        const int before = Pool->CurrentGraphicalEffects();
        // The slot is read before the hit, because the hit moves the index on.
        const std::size_t flashSlot = static_cast<std::size_t>(Pool->HitEffectsIndex());
        ScriptedDraws draws;
        // A flash shows when the draw is below the scale, so 0.6 tells a full scale of 1 from a
        // miss's 0.5.
        draws.Values = {0.6f}; // the flash draw
        Hit(dummy, c.Value, {0, -1}, c.Scale, c.Miss);
        EXPECT_EQ(Pool->CurrentGraphicalEffects() - before, c.Sparks ? 1 : 0);
        // Scale 1 always flashes; a miss's halved scale of 0.5 loses to the draw of 0.6.
        const bool flash = c.Sparks && !c.Miss;
        EXPECT_EQ(FlashesSet(), flash ? 1 : 0);
        if (flash) {
            HitFlash* f = Pool->HitEffectAt(flashSlot % EffectPoolManager::HIT_EFFECT_COUNT);
            // The dummy stands at (100, 50) and the source lies straight below, so 30 units that
            // way is (100, 20).
            EXPECT_EQ(f->GetTransform().LocalPosition(), (zv::Vec3{100, 20, 0}))
                << "30 units toward the source";
        }
    }
    // The sparks sit where the flash is and spray toward the source.
    for (ParticleEvent* e : zv::FindObjectsOfType<ParticleEvent>()) {
        EXPECT_EQ(e->GetTransform().LocalPosition(), (zv::Vec3{100, 20, 0}));
        // A half turn may be given as 180 or -180, hence the absolute value.
        EXPECT_NEAR(std::fabs(e->GetTransform().LocalRotationZ()), 180.0f, 1e-4f)
            << "up turned to point down";
    }
}

TEST_F(EffectPool, AFlashComesWithTheChanceOfTheScale) {
    MakeFlashes();
    Unit* dummy = Spawn(DUMMY, {0, 0});
    struct Case {
        float Scale;
        int Min, Max; // flashes in 1000 hits
    };
    // At 0.3 about 300 of 1000 hits flash, with a standard deviation of about 14.5, so the margin
    // of 50 leaves room for chance. From 1 up, each hit must flash.
    for (const Case& c : {Case{0.3f, 250, 350}, Case{1.0f, 1000, 1000}, Case{1.5f, 1000, 1000}}) {
        SCOPED_TRACE(c.Scale);
        int flashes = 0;
        for (int i = 0; i < 1000; ++i) {
            const int index = Pool->HitEffectsIndex();
            Hit(dummy, 3, {1, 0}, c.Scale);
            // The index moves on by one for each flash shown, so it counts them even after the
            // limit on sparks is reached.
            flashes += Pool->HitEffectsIndex() != index ? 1 : 0;
        }
        EXPECT_GE(flashes, c.Min);
        EXPECT_LE(flashes, c.Max);
        Frames(40); // the sparks play out
    }
}

// The index steps through the 25 slots and wraps to the first, whether or not a slot is filled
// yet.
TEST_F(EffectPool, TheFlashesAreMadeOneAFrameAndReusedRoundRobin) {
    Unit* dummy = Spawn(DUMMY, {0, 0});
    Frames(1);
    EXPECT_NE(Pool->HitEffectAt(0), nullptr);
    EXPECT_EQ(Pool->HitEffectAt(1), nullptr) << "one flash a frame";
    // A slot whose flash is not made yet shows nothing but still takes its turn.
    Hit(dummy, 1, {1, 0});
    Hit(dummy, 1, {1, 0});
    // The second hit landed on the empty slot 1: nothing showed, but the index still moved to 2.
    EXPECT_EQ(Pool->HitEffectsIndex(), 2);
    EXPECT_EQ(FlashesSet(), 1);

    MakeFlashes();
    for (std::size_t i = 0; i < EffectPoolManager::HIT_EFFECT_COUNT; ++i) {
        ASSERT_NE(Pool->HitEffectAt(i), nullptr) << i;
        EXPECT_TRUE(Pool->HitEffectAt(i)->GetTransform().IsChildOf(Pool->GetTransform()))
            << "the manager's own";
    }
    ClearFlashTriggers(*Pool);
    // Two hits have gone before, so these 23 fill slots 2 to 24 and leave the first two unset.
    for (int i = 2; i < 25; ++i)
        Hit(dummy, 1, {1, 0});
    EXPECT_EQ(FlashesSet(), 23);
    EXPECT_FALSE(Flashes(Pool->HitEffectAt(0)));
    // The dummy moves away so that the reused flash shows it was placed anew: 500 + 30 = 530.
    dummy->CachedTransform->SetPosition({500, 0, 0});
    Hit(dummy, 1, {1, 0}); // the 26th
    EXPECT_TRUE(Flashes(Pool->HitEffectAt(0)));
    EXPECT_EQ(Pool->HitEffectsIndex(), 1);
    EXPECT_EQ(Pool->HitEffectAt(0)->GetTransform().LocalPosition(), (zv::Vec3{530, 0, 0}));

    // The flash shows for its state and hides again.
    Frames(1);
    EXPECT_TRUE(Pool->HitEffectAt(0)->IsFlashing());
    EXPECT_TRUE(Pool->HitEffectAt(0)->Sprite->Enabled());
    Frames(20);
    EXPECT_FALSE(Pool->HitEffectAt(0)->Sprite->Enabled());
}

// With 200 hits it is all but certain that each angle comes up at least once, while an angle
// outside the four would add itself to the set and fail the test.
TEST_F(EffectPool, AFlashIsTurnedByOneOfFourAngles) {
    MakeFlashes();
    Unit* dummy = Spawn(DUMMY, {0, 0});
    std::set<int> angles;
    for (int i = 0; i < 200; ++i) {
        const std::size_t slot =
            static_cast<std::size_t>(Pool->HitEffectsIndex()) % EffectPoolManager::HIT_EFFECT_COUNT;
        Hit(dummy, 1, {1, 0});
        angles.insert(
            static_cast<int>(std::lround(Pool->HitEffectAt(slot)->GetTransform().LocalRotationZ())));
    }
    EXPECT_EQ(angles, (std::set<int>{0, 90, 135, 180}));
}

TEST_F(EffectPool, MonsterEventsAndCoinsPlayTheirEffectsAtTheUnit) {
    // The class has to be registered before the template that needs it is loaded.
    MonsterController::RegisterTemplateClass();
    LoadTemplate("Prefabs/Monsters/Follower");
    auto* monster = Spawn<MonsterController>("Prefabs/Monsters/Follower", {40, 60});
    ASSERT_NE(monster, nullptr);
    Frames(1); // the manager starts and listens
    struct Case {
        const char* What;
        std::function<void()> Raise;
        bool AtMonster;
    };
    const Case cases[] = {
        {"boosted", [&] { EventHelper::DispatchOnStatsBoosted(monster); }, true},
        {"healed", [&] { EventHelper::DispatchOnHealed(monster); }, true},
        {"slowed", [&] { EventHelper::DispatchOnSpeedRemoved(monster); }, true},
        {"a coin",
         [&] {
             Pool->OnGoldPickedUp({7, 8});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const int before = Pool->CurrentGraphicalEffects();
        const zv::Vec3 at = c.AtMonster ? zv::Vec3{monster->Position(), 0} : zv::Vec3{7, 8, 0};
        c.Raise();
        EXPECT_EQ(Pool->CurrentGraphicalEffects(), before + 1);
        bool found = false;
        // The place alone would not do: a parked puff keeps the place of its last play, and the
        // cases play at the same monster. So the effect must be emitting too.
        for (ParticleEvent* e : zv::FindObjectsOfType<ParticleEvent>())
            found |= e->GetTransform().LocalPosition() == at && e->ParticleSystem->System().IsEmitting();
        EXPECT_TRUE(found);
        // Each puff plays out and is parked before the next case, which then reuses it. That is
        // why a single object exists at the end.
        Frames(45);
    }
    // Gone with the manager: the events reach nothing.
    zv::GameObject::DestroyImmediate(&Pool->Owner());
    EventHelper::DispatchOnHealed(monster);
    // One puff served all four cases, and the event raised after the manager's end has made no
    // second one.
    EXPECT_EQ(EffectObjects(), 1u);
}

TEST_F(EffectPool, TheCleanUpDropsStoppedEffectsAndTheNextWaveStartsEmpty) {
    for (int i = 0; i < 3; ++i)
        Pool->PlayGoldPickupEffect({});
    Pool->SetCleanUpState(true);
    // The glint is refused here because the clean-up has begun; the three already playing go on to
    // their end.
    Pool->OnGoldPickedUp({});
    EXPECT_EQ(Pool->CurrentGraphicalEffects(), 3) << "no coin glint while cleaning up";
    Frames(45);
    EXPECT_EQ(Pool->CurrentGraphicalEffects(), 3) << "stopped effects are neither counted down";
    EXPECT_EQ(Pool->ParkedCount(Puff), 0u) << "nor parked";

    // Between waves, as the run flow does it: the pool emptied, the cache scene unloaded.
    Pool->ClearCache();
    // Effects that stopped during the clean-up were not counted down, so emptying the pool has to
    // set the count to 0, or the next wave would start with three places taken.
    EXPECT_EQ(Pool->CurrentGraphicalEffects(), 0);
    zv::SceneManager::UnloadSceneAsync(Pool->EffectScene());
    // The unloading is asynchronous, so its objects are gone only after a frame.
    Frames(1);
    EXPECT_EQ(EffectObjects(), 0u) << "the effects went with their scene";
    EXPECT_EQ(Pool->EffectScene(), nullptr);
    Pool->SetCleanUpState(false);
    EXPECT_FALSE(Pool->CleaningUp());
    // The set-up made the first cache scene and this new wave the second.
    EXPECT_EQ(CacheScenes.size(), 2u) << "each wave entry makes a cache scene";
    ASSERT_NE(Pool->EffectScene(), nullptr);
    Pool->PlayGoldPickupEffect({});
    EXPECT_EQ(Pool->EffectScene()->RootCount(), 1u) << "a new wave makes its own effects";
}

TEST_F(EffectPool, WithoutACacheSceneTheClearingDropsTheEffects) {
    ArenaHooks::Instance().CreateCacheScene = nullptr;
    // The wave is entered again now that the hook is gone, so the manager has no cache scene to
    // put its effects in.
    Pool->SetCleanUpState(false);
    Pool->PlayGoldPickupEffect({});
    Pool->PlayBoostParticles({}, Spark);
    Frames(45);
    // This takes the parked puff again, so one effect plays while the spark is parked, and the
    // clearing meets both kinds.
    Pool->PlayGoldPickupEffect({});
    ASSERT_EQ(EffectObjects(), 2u);
    Pool->SetCleanUpState(true);
    // With no scene to unload, the pool itself has to destroy the objects; otherwise they would
    // stay into the next wave.
    Pool->ClearCache();
    Frames(1);
    EXPECT_EQ(EffectObjects(), 0u) << "parked and playing effects alike";
}

// The hit goes the whole way here, from the hurt box through the unit's damage event to the
// manager, which started before the unit existed. The other tests call the manager's handler
// themselves.
TEST_F(EffectPool, UnitsMadeAfterTheManagerSendItTheirHits) {
    MakeFlashes();
    Unit* dummy = Spawn(DUMMY, {0, 0});
    dummy->InitCurrentStats();
    HitBox* box = MakeHitBox({0, 0}, 3);
    box->From = nullptr;
    ScriptedDraws draws;
    draws.Values = {0.99f, 0.99f}; // no dodge, no crit
    dummy->OnHurtBoxAreaEntered(*box);
    EXPECT_EQ(Pool->CurrentGraphicalEffects(), 1);
    EXPECT_EQ(FlashesSet(), 1);
}

// The game's own effect templates load and play.
TEST(EffectContent, TheGameScenesEffectsLoadAndPlay) {
    zv::Log::SetConsole(false);
    zv::ResetEngine();
    zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
    // The capture opens before anything is loaded, so that what the content loading reports is
    // caught as well.
    zv::Log::Capture log;
    EffectPoolManager* pool = EffectPoolManager::Create();
    ASSERT_NE(pool, nullptr);
    for (zv::PrefabId id : {pool->HitPartycle, pool->DirectionalHitParticle, pool->SpeedRemoveParticles,
                            pool->HealParticles, pool->GoldPickUpParticles, pool->StatsBoostParticles}) {
        ASSERT_TRUE(id);
        pool->Play(id, {}, {1, 0}, 1, true);
    }
    EXPECT_EQ(pool->CurrentGraphicalEffects(), 6);
    ASSERT_TRUE(pool->HitEffect);
    // Two seconds of frames, enough for the longest of the six effects to end and for the 25
    // flashes to be made one a frame.
    for (int i = 0; i < 120; ++i)
        zv::MainLoop::Frame(1.0f / 60);
    EXPECT_EQ(pool->CurrentGraphicalEffects(), 0) << "every effect stops and comes back";
    // The last slot of the ring: once it is filled, the earlier ones have had their turn.
    EXPECT_NE(pool->HitEffectAt(24), nullptr);
    EXPECT_TRUE(BurningParticles::RegisterFromContent("Prefabs/Fx/BurningParticles"));
    // Trouble in the content may show up only as a log line, so any line above plain information
    // fails the test and prints its text.
    for (const zv::Log::Line& line : log.Lines())
        EXPECT_EQ(line.Level, zv::LogLevel::Info) << line.Text;
    zv::ResetEngine();
}
