/*
 * Renders whole scenes offscreen through the world renderer and checks the resulting pixels and
 * draw counts. The first test builds a mixed arena scene, advances it a fixed number of frames and
 * compares the picture with a stored PNG. The second draws two armatures from one sheet, then
 * changes one's slot materials and draws again to see the change on screen. Scene objects are
 * placed first, since the world renderer gathers what exists when it draws.
 */
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "tests/support/GoldenImage.h"

#include "engine/anim/ArmatureComponent.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

namespace fs = std::filesystem;

namespace zv {
namespace {

const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";
const fs::path GOLDEN = fs::path(ZV_SOURCE_DIR) / "tests/fixtures/render/golden_arena_frame.png";

// How far a frame may drift from the golden one (other SDL builds round differently).
constexpr int CHANNEL_TOLERANCE = 24;
constexpr double MAX_DIFFERING_FRACTION = 0.01;

class GoldenFrameTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Content::SetRoot(CONTENT);
    }
    // Places one sprite in an object named after its path and returns the component for further
    // styling. The caller doesn't free it. At one pixel per unit, positions and picture sizes
    // share the same scale.
    static SpriteRenderer* Sprite(const char* path, Vec2 at, const char* layer, int order = 0) {
        GameObject* o = GameObject::Create(path);
        o->GetTransform().SetPosition(Vec3(at));
        auto* s = o->AddComponent<SpriteRenderer>(path);
        EXPECT_NE(s->Image(), nullptr) << path;
        s->SetPixelsPerUnit(1);
        s->SetSortingLayerName(layer);
        s->SetSortingOrder(order);
        return s;
    }
    // Outlives the armature components, which leave its clock when TearDown destroys them.
    ArmatureFactory m_Factory;
};

// Floor tiles, pickups, an outlined weapon, two flashed monsters, a walking armature, a
// burst of particles and the damage vignette, in one offscreen frame.
TEST_F(GoldenFrameTest, ArenaFrameMatchesTheGoldenImage) {
    Renderer renderer;
    renderer.SetContentRoot(CONTENT.string());
    ASSERT_TRUE(renderer.CreateOffscreen(320, 480));
    Camera2D camera;
    // 480 pixels over 2 * 240 units makes one unit one pixel; the view runs from -160 to 160
    // across and -240 to 240 up.
    camera.Size = 240;

    // Tile centres fall at x -128, 0 and 128 and at y -192, -64, 64 and 192, giving the 12
    // background items counted below.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            Sprite("sprites/floor/arena_tile",
                   {-128.0f + 128 * static_cast<float>(col), -192.0f + 128 * static_cast<float>(row)},
                   "Background");
    Sprite("sprites/pickups/coin", {-110, 150}, "Default");
    Sprite("sprites/pickups/diamond", {-70, 160}, "Default");
    Sprite("sprites/pickups/legendary_box", {110, 160}, "Default");
    Sprite("sprites/markers/birth_marker", {-100, -170}, "Default")->SetColor({1, 1, 1, 0.25f});
    SpriteRenderer* sword = Sprite("sprites/weapons/blade_sword", {40, 60}, "Player", 2);
    sword->GetTransform().SetLocalRotationZ(30);
    sword->GetMaterial().SetColor("_lineColor", {1, 0.85f, 0.2f, 1});
    SpriteRenderer* hit = Sprite("sprites/monsters/Monster_Slime", {-90, 20}, "Player");
    // The armature test below shows that 0.5 turns a green pixel fully white.
    hit->GetMaterial().SetFloat("_hint_range", 0.5f);
    SpriteRenderer* fading = Sprite("sprites/monsters/Monster_Crab", {100, 30}, "Player");
    fading->GetMaterial().SetFloat("_hint_range", 0.2f);
    fading->SetFlipX(true);

    ASSERT_NE(m_Factory.LoadSkeletonData("SkeletonData/Monster_Imp/Monster_Imp_ske", "Imp", 0.01f), nullptr);
    ASSERT_NE(m_Factory.LoadAtlasData("SkeletonData/Monster_Imp/Monster_Imp_tex", "Imp", 1.0f), nullptr);
    GameObject* imp = GameObject::Create("imp");
    imp->GetTransform().SetPosition({0, -110, 0});
    // The skeleton was loaded at a scale of 0.01, so 100 brings it back to 1:1 with the sprites
    // around it.
    imp->GetTransform().SetLocalScale({100, 100, 1});
    ArmatureComponent* armature = ArmatureComponent::Build(*imp, "Imp", ArmatureFlavour::World, m_Factory);
    ASSERT_NE(armature, nullptr);
    armature->SetSortingLayerName("Player");
    ASSERT_TRUE(armature->GetArmature().Play("Walk", 0));

    ParticleSettings smoke;
    // The burst fills the particle limit exactly, and the 2 second lifetime outlasts the short run
    // below, so all 24 are still there to be drawn.
    smoke.BurstCount = 24;
    smoke.MaxParticles = 24;
    smoke.StartLifetime = 2;
    smoke.StartSpeed = 420;
    smoke.StartSize = 14;
    smoke.ShapeAngle = 160;
    smoke.StartColor = {1, 0.55f, 0.15f, 0.9f};
    smoke.Texture = "sprites/fx/particle_dot.png";
    GameObject* burst = GameObject::Create("burst");
    burst->GetTransform().SetPosition({60, -60, 0});
    auto* particles = burst->AddComponent<ParticleSystemComponent>(smoke);
    particles->SetSortingLayerName("Effect");
    particles->System().SetSimulateParticles(true);
    particles->System().Play();

    // Nine frames of a sixtieth of a second come to 0.15 seconds. Changing the count changes both
    // poses, and the golden image with them.
    for (int i = 0; i < 9; ++i)
        Frame(); // the walk and the burst part way through
    EXPECT_GT(armature->GetArmature().CurrentTime(), 0.0f);
    EXPECT_EQ(particles->System().ParticleCount(), 24u);

    WorldRenderer world;
    // The filter passes world armatures alone, so one built with another flavour would not enter
    // this pass.
    world.AddArmatureSource<ArmatureComponent, ArmatureQuad>(
        [](const ArmatureComponent& a) { return a.Flavour() == ArmatureFlavour::World; });
    world.AddComponentSource<ParticleSystemComponent>();
    world.Vignette().SetEnabled(true);
    world.Vignette().GetMaterial().SetFloat("_multiplier", 0.5f);
    renderer.BeginFrame(Color::Black());
    world.DrawAll(renderer, camera);
    // 12 tiles, 7 single sprites, then the armature and the particle system as one item each. The
    // vignette is drawn but not counted.
    EXPECT_EQ(world.LastItemCount(), 12 + 7 + 2);

    // The frame goes to the temporary folder, so a run leaves the golden image untouched.
    const fs::path actual = fs::path(testing::TempDir()) / "arena_frame.png";
    ASSERT_TRUE(renderer.SavePng(actual.string()));
    zv::testing_support::ExpectMatchesGoldenPng(actual, GOLDEN, CHANNEL_TOLERANCE, MAX_DIFFERING_FRACTION);
}

// Units flash by writing "_hint_range" into every slot's material; the world pass applies
// it, and armatures on one sheet share the batch.
TEST_F(GoldenFrameTest, ArmatureSlotMaterialsFlashAndSameSheetArmaturesShareACall) {
    Renderer renderer;
    ASSERT_TRUE(renderer.CreateOffscreen(200, 200));
    Camera2D camera;
    // 200 pixels over 2 * 100 units again gives one pixel per unit.
    camera.Size = 100;
    ASSERT_NE(m_Factory.LoadSkeletonData("SkeletonData/Monster_Slime/Monster_Slime_ske", "Slime", 0.01f),
              nullptr);
    ASSERT_NE(m_Factory.LoadAtlasData("SkeletonData/Monster_Slime/Monster_Slime_tex", "Slime", 1.0f),
              nullptr);
    ArmatureComponent* slimes[2] = {};
    for (int i = 0; i < 2; ++i) {
        GameObject* o = GameObject::Create("slime");
        o->GetTransform().SetPosition({-50.0f + 100 * static_cast<float>(i), -40, 0});
        o->GetTransform().SetLocalScale({100, 100, 1});
        slimes[i] = ArmatureComponent::Build(*o, "Slime", ArmatureFlavour::World, m_Factory);
        ASSERT_NE(slimes[i], nullptr);
    }
    WorldRenderer world;
    world.AddArmatureSource<ArmatureComponent, ArmatureQuad>();
    auto centre = [&] {
        // The left slime's origin at {-50, -40} lands on pixel (50, 140), so this samples ten
        // pixels above it.
        SDL_Rect r{50, 130, 1, 1}; // inside the left slime's body
        Uint8 p[4] = {};
        SDL_RenderReadPixels(renderer.Native(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    renderer.BeginFrame(Color::Black());
    world.DrawAll(renderer, camera);
    EXPECT_EQ(world.LastItemCount(), 2);
    // Both armatures are built from the same loaded atlas, which lets their quads go out in one
    // call.
    EXPECT_EQ(world.LastSpriteDrawCalls(), 1);
    const auto plain = centre();
    EXPECT_GT(plain[1], plain[0]) << "the slime is green";

    Armature& a = slimes[0]->GetArmature();
    // The index is tested before it is decremented, so the body sees SlotCount() - 1 down to 0
    // without the unsigned value wrapping, and an armature with no slots skips the loop.
    for (std::size_t slot = a.SlotCount(); slot-- > 0;)
        a.SlotMaterial(int(slot)).SetFloat("_hint_range", 0.5f);
    renderer.BeginFrame(Color::Black());
    world.DrawAll(renderer, camera);
    // The flash was written to the left slime, the one sampled, and shows up only after the scene
    // is drawn again.
    EXPECT_EQ(centre(), (std::array<int, 3>{255, 255, 255}));
}

} // namespace
} // namespace zv
