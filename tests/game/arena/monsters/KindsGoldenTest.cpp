/*
 * Renders nine monster kinds and a boss from the game's own content into an offscreen picture and
 * compares it with a stored one. The test places them standing still, lets the boss burn and
 * attack, and hits two of them just before drawing, so skeletons, fire and hit flashes share one
 * frame. The order matters: the effects must be running when the simulation stops, because drawing
 * only shows the state the last frame left.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"
#include "game/arena/MonsterController.h"
#include "game/arena/attacks/AttackBehavior.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/monsters/MonsterKinds.h"
#include "game/rules/items/ItemService.h"
#include "tests/game/arena/ArenaRig.h"
#include "tests/support/GoldenImage.h"

namespace {

namespace fs = std::filesystem;

const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";
const fs::path GOLDEN = fs::path(ZV_SOURCE_DIR) / "tests/fixtures/arena/golden_monster_kinds.png";

// The game's own monster templates, armatures and fire on the arena rig: the arena rig's
// layers and stand-ins, the content's art.
class KindsGolden : public ArenaRig {
protected:
    void SetUp() override {
        ArenaRig::SetUp();
        MonsterKinds::RegisterAll();
        zv::Content::SetRoot(CONTENT);
        ItemService::Instance()->BurningParticles = "Prefabs/Fx/BurningParticles";
    }

    // Changes the loaded template's stats through the reference before spawning, so the monster is
    // built with 100 health and no speed. A monster that walked would leave its place in the
    // picture.
    MonsterController* Place(const std::string& path, zv::Vec2 at) {
        UnitStats& stats = LoadTemplate(path);
        stats.TemplatePath = path;
        stats.Health = 100;
        stats.Speed = 0;
        return Spawn<MonsterController>(path, at);
    }
};

TEST_F(KindsGolden, EveryKindAndABossMidAttackBurningAndFlashing) {
    // Far below the view: the monsters face and follow it, but stand still at speed 0.
    MakeLocalPlayer({0, -900});
    const char* kinds[] = {"Eye", "Imp", "Slime", "Spiker", "Golem", "Cactus", "Ghost", "Worm", "Jelly"};
    std::vector<MonsterController*> monsters;
    for (int i = 0; i < 9; ++i) {
        // Fills three columns and three rows from the top left: i = 4 gives column 1, row 1, which
        // is (0, 180), and i = 8 gives (300, -20). The boss stands below them at y = -300.
        const zv::Vec2 at{-300.0f + 300.0f * static_cast<float>(i % 3),
                          380.0f - 200.0f * static_cast<float>(i / 3)};
        MonsterController* m = Place(std::string("Prefabs/Monsters/Monster_") + kinds[i], at);
        ASSERT_NE(m, nullptr) << kinds[i];
        ASSERT_NE(m->SkeletonAniamtion, nullptr) << kinds[i];
        monsters.push_back(m);
    }
    auto* brute = dynamic_cast<RhinoBoss*>(Place("Prefabs/Bosses/Boss_Brute", {0, -300}));
    // The cast gives null if the template built another class, so the test stops here before using
    // it.
    ASSERT_NE(brute, nullptr);
    Frames(2);

    brute->ApplyBurning(BurningData(1, 3, 5, 0, BurningType::ELEMENTAL));
    ASSERT_NE(brute->m_CurrentAttackBehavior, nullptr);
    brute->m_CurrentAttackBehavior->Shoot();
    Frames(20);
    // A hit in the last frames: the flash is still on when the frame is drawn.
    brute->TakeDamage(1, nullptr, false, false, nullptr, 1, false);
    monsters[4]->TakeDamage(1, nullptr, false, false, nullptr, 1, false);
    Frames(2);
    // The burn must still run and the boss must still live after the hits, or the picture would be
    // taken of another scene.
    EXPECT_TRUE(brute->BurningData.has_value());
    EXPECT_FALSE(brute->IsDead);

    zv::Renderer renderer;
    renderer.SetContentRoot(CONTENT.string());
    ASSERT_TRUE(renderer.CreateOffscreen(360, 480));
    zv::Camera2D camera;
    camera.Size = 520;
    zv::WorldRenderer world;
    // The filter lets only armatures of the World flavour into this pass.
    world.AddArmatureSource<zv::ArmatureComponent, zv::ArmatureQuad>(
        [](const zv::ArmatureComponent& a) { return a.Flavour() == zv::ArmatureFlavour::World; });
    world.AddComponentSource<zv::ParticleSystemComponent>();
    renderer.BeginFrame(zv::Color{0.16f, 0.18f, 0.2f, 1});
    world.DrawAll(renderer, camera);
    // Nine monsters and the boss make ten; particles and shots may add more, hence a lower bound.
    EXPECT_GE(world.LastItemCount(), 10);

    // The new picture goes to the temporary directory, so a run never overwrites the stored one.
    const fs::path actual = fs::path(testing::TempDir()) / "monster_kinds.png";
    ASSERT_TRUE(renderer.SavePng(actual.string()));
    zv::testing_support::ExpectMatchesGoldenPng(actual, GOLDEN, 24, 0.01);
}

} // namespace
