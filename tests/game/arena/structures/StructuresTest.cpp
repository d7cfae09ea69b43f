// Player structures: the turret's nearest target and its shot, the flame turret, the
// garden's fruit, the wandering bot's orbit and slow, and the land mine.
#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/arena/HitBox.h"
#include "game/arena/monsters/MonsterKinds.h"
#include "game/arena/structures/LandMine.h"
#include "game/arena/structures/StructureHooks.h"
#include "game/arena/structures/StructureTemplate.h"
#include "game/arena/structures/Turret.h"
#include "game/arena/structures/WanderingBot.h"
#include "game/frame/EventHelper.h"
#include "game/rules/effects/StructureEffect.h"
#include "tests/game/arena/projectiles/ProjectileRig.h"

namespace {

// Places player structures in the projectile rig, lets frames pass and checks what they aimed at,
// fired or touched. SetUp registers one bare template per kind, and Place turns such a template
// into a live structure that the rig then ticks, so a test only has to put units around it and
// read the result after some frames. Fruit requests come back through a global hook that fills the
// fixture's list. That hook holds the fixture's address, so it is set for each test and cleared
// again before the rig is taken down.
class Structures : public ProjectileRig {
protected:
    void SetUp() override {
        ProjectileRig::SetUp();
        const char* turret = R"({"class": "%s", "range": {"layer": "Player_Weapon"},
            "touch": {"radius": 24}, "fields": {"ShootDuration": 0.2, "ShootFrame": 0.1}})";
        for (const char* kind : {"Turret", "FlameTurret", "Garden", "WanderingBot"}) {
            char text[256];
            // The buffer takes 255 characters. A longer template text would be cut off there, and
            // the parse below would then fail on broken JSON.
            std::snprintf(text, sizeof text, turret, kind);
            StructureTemplate::Register(std::string("Prefabs/Test/") + kind,
                                        nlohmann::ordered_json::parse(text));
        }
        StructureTemplate::Register("Prefabs/Test/LandMine", nlohmann::ordered_json::parse(R"({
            "class": "LandMine", "trigger": {"radius": 20},
            "fields": {"PressedSpritePath": "sprites/pressed"}})"));
        StructureHooks::Instance().OnStructureWantedToSpawnFruit = [this](float x, float y) {
            Fruits.emplace_back(x, y);
        };
    }
    void TearDown() override {
        // The fruit hook captures this fixture, so it must not outlive it. It goes first, before
        // the rig takes its own objects down.
        StructureHooks::Instance().Clear();
        ProjectileRig::TearDown();
    }

    // A structure of the kind at `at`, set up as the spawner does, ticked by the rig.
    template <class T>
    T* Place(const std::string& kind, zv::Vec2 at, int damage = 3, int cooldown = 30, int range = 300) {
        auto e = std::make_unique<StructureEffect>();
        e->TemplatePath = "Prefabs/Test/" + kind;
        e->Stats = std::make_unique<RangedWeaponStats>();
        e->Stats->damage = damage;
        e->Stats->coolDown = cooldown;
        e->Stats->maxRange = range;
        e->Stats->critChance = 0;
        e->Stats->ProjectileSpeed = 900;
        e->Stats->ProjectileTemplatePath = SHOT;
        zv::GameObject* obj = zv::Prefabs::Instantiate(e->TemplatePath);
        if (!obj) return nullptr;
        obj->GetTransform().SetPosition({at, 0});
        T* s = obj->GetComponent<T>();
        if (!s) return nullptr;
        s->Init();
        s->SetData(*e);
        Loop->Entities.emplace_back(s);
        // SetData got the effect by reference. Moving the unique_ptr leaves the effect itself
        // where it is, so that reference stays good for the rest of the test.
        m_Kinds.push_back(std::move(e));
        return s;
    }
    // A listed monster of the follower kind, standing still: its death reaches its watchers.
    Unit* Monster(zv::Vec2 at) {
        SpawnData* spawn = Spawner->GetSpawnData();
        spawn->InitData(EntityType::ENEMY, at, &StatsOf(FOLLOWER));
        auto* u = dynamic_cast<Unit*>(Spawner->SpawnEntity(spawn));
        if (u) u->CurrentStats.speed = 0;
        return u;
    }

    // The number of shots a turret starts over n frames.
    static int Volleys(Turret& t, int n, const std::function<void(int)>& frame) {
        // Counts the frames on which IsShooting turns from false to true, so a shot already
        // running at the call is not counted. The states false, true, true, false, true give two
        // volleys. The callback advances one frame at a time, because a larger step could hide the
        // gap between two shots.
        int volleys = 0;
        bool was = t.IsShooting();
        for (int i = 0; i < n; ++i) {
            frame(1);
            if (t.IsShooting() && !was) ++volleys;
            was = t.IsShooting();
        }
        return volleys;
    }

    // Where fruits were asked for, in the order of the requests.
    std::vector<std::pair<float, float>> Fruits;

private:
    // Owns the effects behind the placed structures until the fixture goes.
    std::vector<std::unique_ptr<StructureEffect>> m_Kinds;
};

// The first two units stand 200 to the right and 200 to the left of the turret, and the third 100
// below it. All three are within the range of 300, so the choice rests on distance and order of
// entry alone.
TEST_F(Structures, ATurretShootsTheNearestUnitAndOnATieTheFirstToEnter) {
    Turret* turret = Place<Turret>("Turret", {400, 400});
    ASSERT_NE(turret, nullptr);
    // Two frames pass before the next unit appears, which fixes the order in which the two enter
    // the range.
    Unit* first = Target({600, 400}, false);
    Frames(2);
    Unit* second = Target({200, 400}, false);
    Frames(2);
    EXPECT_EQ(turret->CurrentTarget(), first) << "equal distances: the first to enter";
    Unit* nearer = Target({400, 300}, false);
    Frames(2);
    EXPECT_EQ(turret->CurrentTarget(), nearer);
    Flow.FloatingTexts.clear();
    ASSERT_TRUE(FramesUntil([&] { return !DamageTo(nearer).empty(); }, 120));
    EXPECT_TRUE(DamageTo(first).empty());
    EXPECT_TRUE(DamageTo(second).empty());
    EXPECT_NEAR(turret->NextProRotation(), -90.0f, 1e-3f) << "a target below is aimed at a negative angle";
    EXPECT_EQ(DamageTo(nearer).front(), 3);
    EXPECT_EQ(turret->TargetsInRange().size(), 3u);
}

TEST_F(Structures, ATurretWhoseTargetDiesMidShotStillFiresAlongTheLastAimAndCoolsDownAtOnce) {
    Turret* turret = Place<Turret>("Turret", {0, 0}, 3, 30, 300);
    ASSERT_NE(turret, nullptr);
    Unit* target = Monster({0, -200});
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return turret->IsShooting(); }, 30));
    EXPECT_EQ(turret->Cooldown(), 0.0f) << "the first shot starts at once";
    // Taken once the shot has started but before its projectile is out, so the later rise in the
    // count is this shot leaving after the target's death.
    const std::size_t before = Pool->InFlightCount();
    target->Die(nullptr, {}, false);
    EXPECT_EQ(turret->CurrentTarget(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Pool->InFlightCount() > before; }, 30));
    EXPECT_FALSE(turret->IsShooting());
    // The new cooldown lies between 0.7 and 1.3 times the stat of 30, that is 21 to 39. The 1.2
    // taken off the lower bound allows for one step of countdown before the check, giving 19.8.
    EXPECT_GE(turret->Cooldown(), 0.7f * 30.0f - 1.2f);
    EXPECT_LE(turret->Cooldown(), 1.3f * 30.0f);
    // New projectiles are at the end of the list, so the last index is the shot just fired. The
    // target stood straight below the turret, hence -90 degrees.
    const Projectile* shot = Pool->InFlightAt(Pool->InFlightCount() - 1);
    EXPECT_NEAR(shot->CachedTransform->LocalRotationZ(), -90.0f, 1e-3f);
    EXPECT_EQ(shot->From.Get(), Flow.LocalPlayer) << "shots are credited to the local player";
}

TEST_F(Structures, AFlameTurretShotDealsOneUntilItsStatsAreRebuilt) {
    // Placed with damage 9, yet the stats read 1 after Init and SetData. Only ReloadData brings
    // the 9 into them.
    FlameTurret* flame = Place<FlameTurret>("FlameTurret", {0, 0}, 9);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->WeaponsStats->damage, 1);
    flame->ReloadData();
    EXPECT_EQ(flame->WeaponsStats->damage, 9);
}

TEST_F(Structures, AGardenGrowsOneFruitPerShotAndNoneWithoutATarget) {
    Garden* garden = Place<Garden>("Garden", {-500, -500}, 0, 30, 200);
    ASSERT_NE(garden, nullptr);
    auto frames = [this](int n) { Frames(n); };
    // Nobody is within the range of 200 yet, so 120 frames, several times the cooldown of 30, must
    // pass without a shot.
    EXPECT_EQ(Volleys(*garden, 120, frames), 0);
    EXPECT_TRUE(Fruits.empty());
    Target({-500, -400}, false);
    const int volleys = Volleys(*garden, 180, frames);
    // Volleys counts a shot when it starts, and the fruit follows later. These frames let a shot
    // begun near the end of the count still grow its fruit before the two numbers are compared.
    Frames(20);
    EXPECT_GE(volleys, 3);
    EXPECT_EQ(Fruits.size(), static_cast<std::size_t>(volleys));
    EXPECT_EQ(Fruits.front(), std::make_pair(-500.0f, -500.0f));
}

TEST_F(Structures, AWanderingBotOrbitsThePlayerAndSlowsWhatItTouches) {
    WanderingBot* bot = Place<WanderingBot>("WanderingBot", {0, 0});
    ASSERT_NE(bot, nullptr);
    EXPECT_GE(bot->m_Distance, 100.0f);
    EXPECT_LE(bot->m_Distance, 200.0f);
    EXPECT_GE(bot->m_RotationSpeed, 2.0f);
    EXPECT_LE(bot->m_RotationSpeed, 2.5f);
    const float angle = bot->m_Angle;
    Frames(30);
    // Thirty frames are half a second, so the angle grows by half the rotation speed: 1 to 1.25
    // for speeds of 2 to 2.5. The plain difference works because the angle is not wrapped in that
    // time.
    EXPECT_NEAR(bot->m_Angle - angle, 0.5f * bot->m_RotationSpeed, 1e-3f);
    const zv::Vec2 off = bot->CachedTransform->Position().XY() - Flow.LocalPlayer->Position();
    EXPECT_NEAR(off.Length(), bot->m_Distance, 1e-2f);

    struct Case {
        float before, after;
    };
    Unit* u = Target({800, 800}, false);
    u->CurrentStats.speed = 100;
    int shown = 0;
    zv::Subscription sub = EventHelper::onSpeedRemoved.Add([&](Unit* w) { shown += w == u; });
    // With a speed of 100, a bonus of 0 or 30 is replaced by -250, which is -2.5 times the speed.
    // A slow of -10 deepens by a quarter to -12.5, and one of -81 ends at 0. The callback is
    // called by hand, so the unit needs no contact with the bot.
    for (const Case c : {Case{0, -250}, Case{30, -250}, Case{-10, -12.5f}, Case{-81, 0}}) {
        u->m_DecayingBonusSpeed = c.before;
        bot->OnSlowHitBoxHitSomething(u);
        EXPECT_FLOAT_EQ(u->m_DecayingBonusSpeed, c.after) << c.before;
    }
    // The listener refers to locals of this test, so it is taken off before they go. It counted
    // one event for each of the four calls, the one that ended at 0 included.
    EventHelper::onSpeedRemoved.Remove(sub);
    EXPECT_EQ(shown, 4);
    EXPECT_FALSE(bot->Owner().GetComponentInChildren<HitBox>(true)->Deals_damage);
}

TEST_F(Structures, ALandMineExplodesOnceWhenABodyThatPressedItLeaves) {
    LandMine* mine = Place<LandMine>("LandMine", {-600, 600}, 40);
    ASSERT_NE(mine, nullptr);
    Unit* a = Target({-600, 600}, false);
    Frames(2);
    EXPECT_TRUE(mine->IsPressed());
    Unit* b = Target({-610, 600}, false);
    Frames(2);
    EXPECT_EQ(Pool->CreatedExplosions(), 0) << "a second body changes nothing";
    // The first body leaves while the second still stands 10 from the centre, inside the radius of
    // 20. One body leaving is enough to set the mine off.
    a->GetTransform().SetPosition({0, -800, 0});
    Frames(2);
    EXPECT_EQ(Pool->CreatedExplosions(), 1);
    EXPECT_TRUE(mine->IsDead);
    b->GetTransform().SetPosition({0, -700, 0});
    Frames(2);
    EXPECT_EQ(Pool->CreatedExplosions(), 1) << "a dead mine ignores its trigger";

    // Init puts a used mine back to unpressed, which a structure placed a second time relies on.
    mine->Init();
    EXPECT_FALSE(mine->IsPressed()) << "a mine placed again shows its unpressed look";
}

// A monster's auras reach further than the monster: a buffer's zone, and a trigger on the
// monster that is not its hurt box (as a burning monster's spread is). A turret's range and
// a mine react to the monster's body and hurt box only.
TEST_F(Structures, ATurretAndAMineReactToAMonstersBodyNotToItsAuras) {
    MonsterKinds::RegisterAll();
    LoadTemplate("Prefabs/Monsters/KindBuffer");
    // Hangs a trigger of radius 100 on a plain target as a child, so it moves along with the unit.
    // Its own layer is what sets it apart from the unit's body.
    auto withSpread = [this](zv::Vec2 at) {
        Unit* u = Target(at, false);
        zv::GameObject* spread = zv::GameObject::Create("Spread");
        spread->SetLayer(zv::Physics2D::NameToLayer("Enemy_Spread"));
        spread->GetTransform().SetParent(&u->GetTransform(), false);
        spread->AddComponent<zv::CircleCollider2D>(100.0f)->SetIsTrigger(true);
        return u;
    };
    struct Case {
        const char* what;
        std::function<Unit*(zv::Vec2)> make;
    };
    const Case cases[] = {
        {"a buffer's zone", [this](zv::Vec2 at) { return Spawn("Prefabs/Monsters/KindBuffer", at); }},
        {"a spread", withSpread},
    };
    float y = -500;
    for (const Case& c : cases) {
        // Range 300 and a mine of radius 20; the aura (radius 100) reaches both, the hurt
        // box (radius 24 at most) neither.
        Turret* turret = Place<Turret>("Turret", {-500, y}, 3, 30, 300);
        LandMine* mine = Place<LandMine>("LandMine", {-60, y});
        ASSERT_TRUE(turret && mine) << c.what;
        // The unit is 360 from the turret and 80 from the mine. Its aura reaches to 260 and past
        // the mine's centre, while a body of 24 stops at 336 and 56, short of the 300 and the 20.
        Unit* u = c.make({-140, y});
        ASSERT_NE(u, nullptr) << c.what;
        Frames(3);
        EXPECT_TRUE(turret->TargetsInRange().empty()) << c.what;
        EXPECT_FALSE(mine->IsPressed()) << c.what;
        // Now 220 from the turret, so the body is in range, and as far from the mine, which even
        // the aura no longer touches.
        u->GetTransform().SetPosition({-280, y, 0});
        Frames(3);
        EXPECT_EQ(turret->TargetsInRange().size(), 1u) << c.what << ": its body is in range";
        EXPECT_FALSE(mine->IsPressed()) << c.what;
        u->GetTransform().SetPosition({-60, y, 0});
        Frames(3);
        EXPECT_TRUE(mine->IsPressed()) << c.what << ": its body steps on the mine";
        // The units of the finished case stay in the arena. The next case is built 500 further up,
        // out of reach of them.
        y += 500;
    }
}

} // namespace
