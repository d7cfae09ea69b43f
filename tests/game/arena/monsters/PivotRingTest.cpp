/*
 * Checks the ring of orbs that a monster carries on its pivot: how the riders spread, hit the hero
 * and return in the next life. The fixture registers its own tree template and builds trees by
 * hand, in the order instantiate, place, give stats, Init, join the loop. Init sets the riders at
 * the tree's centre, and the frames that follow carry them out to their radius. Riders stay with
 * their tree from life to life and are kept apart from the shared projectile pool.
 */
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "game/arena/HitBox.h"
#include "game/arena/Pivot.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/monsters/MonsterKinds.h"
#include "game/arena/projectiles/EnemyProjectileRotating.h"
#include "tests/game/arena/projectiles/ProjectileRig.h"

namespace {

constexpr const char* RING_TREE = "Prefabs/Test/RingTree";

// A still tree whose ring carries three orbs out to 80 units, turning a radian a second.
class PivotRingRig : public ProjectileRig {
protected:
    void SetUp() override {
        ProjectileRig::SetUp();
        MonsterKinds::RegisterAll();
        UnitTemplate::Register(RING_TREE, nlohmann::ordered_json::parse(R"({
            "class": "CorruptedTree", "layer": "Enemy", "body": {"radius": 12}, "hurtbox": {"radius": 20},
            "fields": {"pivot": {"RotationSpeed": 1,
                                 "riders": {"projectile": "Prefabs/Projectiles/RingOrb", "count": 3}}}})"));
        m_TreeStats.TemplatePath = RING_TREE;
        m_TreeStats.Health = 1000;
        m_TreeStats.Speed = 0;
    }

    CorruptedTree* Tree(zv::Vec2 at) {
        zv::GameObject* obj = zv::Prefabs::Instantiate(RING_TREE);
        auto* tree = obj->GetComponent<CorruptedTree>();
        // Placed before Init, because the riders are expected at the tree's position as soon as
        // Init returns.
        obj->GetTransform().SetPosition({at, 0});
        // The tree keeps a pointer to this fixture member, so the stats must live as long as the
        // tree runs.
        tree->Stats = &m_TreeStats;
        tree->Init();
        // Joining the loop's entities lets Frames update the tree; without it the ring would not
        // move.
        Loop->Entities.emplace_back(tree);
        return tree;
    }

    static std::vector<EnemyProjectileRotating*> Riders(CorruptedTree& tree) {
        std::vector<EnemyProjectileRotating*> out;
        // A rider of another class becomes null in the result, so callers check the entries before
        // using them.
        for (auto& ref : tree.m_Pivot->Projectiles)
            out.push_back(dynamic_cast<EnemyProjectileRotating*>(ref.Get()));
        return out;
    }

    UnitStats m_TreeStats;
};

float Distance(zv::Vec3 a, zv::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST_F(PivotRingRig, TheRingSpreadsItsRidersEvenlyAndCarriesThemOut) {
    CorruptedTree* tree = Tree({300, 300});
    ASSERT_NE(tree->m_Pivot, nullptr);
    const auto riders = Riders(*tree);
    ASSERT_EQ(riders.size(), 3u);
    for (auto* r : riders) {
        ASSERT_NE(r, nullptr);
        EXPECT_LT(Distance(r->GetTransform().Position(), {300, 300, 0}), 1.0f);
        // Outside the pool: the pool never hands a rider out as a shot.
        EXPECT_FALSE(InFlight(r));
    }
    // Half a second is enough for the orbs to reach their full 80 units.
    Frames(30);
    const zv::Vec3 centre = tree->GetTransform().Position();
    for (auto* r : riders)
        EXPECT_NEAR(Distance(r->GetTransform().Position(), centre), 80, 0.5f);
    // Three arms 120 degrees apart: each pair stands 80 * sqrt(3) apart.
    for (std::size_t i = 0; i < riders.size(); ++i)
        EXPECT_NEAR(Distance(riders[i]->GetTransform().Position(),
                             riders[(i + 1) % riders.size()]->GetTransform().Position()),
                    80 * std::sqrt(3.0f), 1.0f);
    EXPECT_EQ(riders[0]->GetHitBox()->Damage, 4);
    EXPECT_EQ(riders[0]->GetHitBox()->From, tree);
}

TEST_F(PivotRingRig, APlayerInTheRingsPathIsHitAndAVanishedRiderComesBackNextLife) {
    CorruptedTree* tree = Tree({0, -320});
    // The hero stands at 0,-400: on the circle the orbs sweep.
    const int before = Hero->CurrentStats.health;
    // The tree stands 80 units from the hero, exactly the ring's radius. A full turn at one radian
    // a second takes about 6.3 seconds, so seven are enough for an orb to pass.
    FramesUntil([&] { return Hero->CurrentStats.health < before; }, 60 * 7);
    EXPECT_LT(Hero->CurrentStats.health, before);

    EnemyProjectileRotating* gone = Riders(*tree)[0];
    const std::size_t parked = Pool->ParkedCount(zv::PrefabId{});
    gone->SetTobeDisabled();
    EXPECT_FALSE(gone->Owner().ActiveSelf());
    // A vanished rider is only switched off: the parked count stays the same, so the pool did not
    // take it in.
    EXPECT_EQ(Pool->ParkedCount(zv::PrefabId{}), parked);
    tree->Die(nullptr, {}, false);
    tree->IsDead = false;
    tree->Init();
    // The same rider object is awake again, its hit box active and its place back at the centre,
    // as at the first Init.
    EXPECT_TRUE(gone->Owner().ActiveSelf());
    EXPECT_TRUE(gone->GetHitBox()->Active);
    EXPECT_LT(Distance(gone->GetTransform().Position(), tree->GetTransform().Position()), 1.0f);
}

} // namespace
