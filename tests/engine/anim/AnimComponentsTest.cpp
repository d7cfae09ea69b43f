/*
 * Checks how skeleton armatures and state-machine animators behave as components of game objects,
 * and how armatures are drawn. The base fixture loads one skeleton and atlas into its own factory,
 * whose clock moves the armatures built from it as Frame runs. The animator test needs no
 * skeleton: it reads its controller from text and watches which methods get called. The drawing
 * fixture adds a generated image, an offscreen renderer and a camera, then reads single pixels
 * back.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace zv {
namespace {

class AnimComponentsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Content::SetRoot(std::string(ZV_TEST_DIR) + "/fixtures");
        // The last name is the cache key: Build finds the skeleton under "Hero", and the image
        // atlas has to be stored under the same one.
        m_Factory.LoadSkeletonData("SkeletonData/Hero/Hero_ske", "Hero", 1.0f);
        m_Factory.LoadAtlasData("SkeletonData/Hero/Hero_tex", "Hero", 1.0f);
    }
    ArmatureFactory m_Factory;
};

TEST_F(AnimComponentsTest, EveryLiveArmatureAdvancesOncePerFrameAndStopsWhileSwitchedOff) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    ArmatureComponent* ca = ArmatureComponent::Build(*a, "Hero", ArmatureFlavour::World, m_Factory);
    ArmatureComponent* cb = ArmatureComponent::Build(*b, "Hero", ArmatureFlavour::Ui, m_Factory, "HeroBadge");
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->GetArmature().Name(), "HeroBadge");
    EXPECT_EQ(cb->Flavour(), ArmatureFlavour::Ui);
    EXPECT_EQ(ArmatureComponent::Live().size(), 2u);
    ca->GetArmature().Play("Idle");
    cb->GetArmature().Play("Sprite");

    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_NEAR(ca->GetArmature().CurrentTime(), 0.3f, 1e-5f);
    EXPECT_NEAR(cb->GetArmature().CurrentTime(), 0.3f, 1e-5f);

    // Switching the object off takes its armature out of the live list, and its time holds at 0.3
    // while the other goes on to 0.4. Switched on again, it continues from where it stopped.
    b->SetActive(false);
    EXPECT_EQ(ArmatureComponent::Live().size(), 1u);
    Frame(0.1f);
    EXPECT_NEAR(cb->GetArmature().CurrentTime(), 0.3f, 1e-5f);
    EXPECT_NEAR(ca->GetArmature().CurrentTime(), 0.4f, 1e-5f);
    b->SetActive(true);
    Frame(0.1f);
    EXPECT_NEAR(cb->GetArmature().CurrentTime(), 0.4f, 1e-5f); // 0.5 s loop: 0.3 + 0.1

    // Paused game: scaled time stands still, and so do the armatures.
    Time::SetTimeScale(0);
    Frame(0.1f);
    // Already at 0.5 before this frame (0.3 + 0.1 + 0.1), and the frame's 0.1 s times a scale of 0
    // adds nothing.
    EXPECT_NEAR(ca->GetArmature().CurrentTime(), 0.5f, 1e-5f);

    GameObject::DestroyImmediate(a);
    // Destroying the object also takes its armature off the factory's clock; the one left belongs
    // to b.
    EXPECT_EQ(m_Factory.Clock().Count(), 1u);
    EXPECT_EQ(ArmatureComponent::Live().size(), 1u);

    // With the cached data gone, Build returns null and logs the name it looked for, so callers
    // have to check the result.
    m_Factory.Clear();
    Log::Capture cap;
    EXPECT_EQ(ArmatureComponent::Build(*b, "Hero", ArmatureFlavour::World, m_Factory), nullptr);
    EXPECT_TRUE(cap.Contains("No skeleton data cached as Hero"));
}

TEST_F(AnimComponentsTest, AWorldResetWithTheFrameCountStartingOverStillAdvancesTheClock) {
    // The factory and its clock live through both rounds while the frame count starts again. The
    // second world's frame thus carries a number the clock has already seen, and it must still
    // count as a new one.
    for (int world = 0; world < 2; ++world) {
        SCOPED_TRACE(world);
        GameObject* a = GameObject::Create("A");
        ArmatureComponent* c = ArmatureComponent::Build(*a, "Hero", ArmatureFlavour::World, m_Factory);
        ASSERT_NE(c, nullptr);
        c->GetArmature().Play("Idle");
        Frame(0.1f);
        EXPECT_NEAR(c->GetArmature().CurrentTime(), 0.1f, 1e-5f);
        ResetObjects();
        Time::Reset();
    }
}

// A structure relays its animator's events to its own methods by name.
class Turret : public Component {
public:
    std::vector<std::string> Calls;
    Turret() {
        RegisterMethod("Shoot", [this] { Calls.push_back("Shoot"); });
        // The name is matched as text against "method" in the controller, so both spellings have
        // to stay the same.
        RegisterMethod("DeathAniamtionFinished", [this] { Calls.push_back("DeathAniamtionFinished"); });
    }
};

TEST_F(AnimComponentsTest, AnimatorEventsCallTheObjectsMethodsByName) {
    // Shoot calls its method 0.1 s in and, having a transition without a trigger, returns to idle
    // when its 0.3 s are over. Death calls its method at its very end and has no way out.
    auto controller = AnimatorController::FromText(R"({"default": "idle", "states": [
        {"name": "idle", "duration": 1, "loop": true, "transitions": [{"trigger": "Shoot", "to": "Shoot"}]},
        {"name": "Shoot", "duration": 0.3, "events": [{"time": 0.1, "method": "Shoot"}], "transitions": [{"to": "idle"}]},
        {"name": "Death", "duration": 0.2, "events": [{"time": 0.2, "method": "DeathAniamtionFinished"}]}]})",
                                                   "turret");
    ASSERT_NE(controller, nullptr);
    GameObject* obj = GameObject::Create("Turret");
    Turret* turret = obj->AddComponent<Turret>();
    AnimatorComponent* animator = obj->AddComponent<AnimatorComponent>(controller);
    std::vector<std::string> exits;
    animator->GetAnimator().StateExited().Add([&](std::string_view s) { exits.emplace_back(s); });

    animator->GetAnimator().SetTrigger("Shoot");
    // 0.6 s in all, enough for the 0.3 s of Shoot and the return to idle.
    for (int i = 0; i < 6; ++i)
        Frame(0.1f);
    animator->GetAnimator().Play("Death");
    for (int i = 0; i < 6; ++i)
        Frame(0.1f);
    // Each event fires once, Death's too, although the frames run to 0.6 s and that state lasts
    // 0.2 s.
    EXPECT_EQ(turret->Calls, (std::vector<std::string>{"Shoot", "DeathAniamtionFinished"}));
    // The trigger leaves idle, the end of Shoot leaves Shoot, and Play leaves idle again without
    // any transition. Death is never left.
    EXPECT_EQ(exits, (std::vector<std::string>{"idle", "Shoot", "idle"}));
}

// Drawing: the fixture's sheet is made here, its body image red on the left half and
// green on the right, so a mirrored armature shows the halves swapped.
class ArmatureDrawTest : public AnimComponentsTest {
protected:
    void SetUp() override {
        AnimComponentsTest::SetUp();
        m_Root = zv_test::MakeTempFolder("zv_anim_draw");
        fs::create_directories(m_Root / "SkeletonData/Hero");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The body's part of the sheet is the 20 by 40 block in the top left corner; the
                // rest is blue.
                const bool body = x < 20 && y < 40;
                const Uint32 c = !body ? SDL_MapRGBA(s->format, 0, 0, 255, 255)
                                       : (x < 10 ? SDL_MapRGBA(s->format, 255, 0, 0, 255)
                                                 : SDL_MapRGBA(s->format, 0, 255, 0, 255));
                // The pitch is in bytes and may include padding, so a row is pitch / 4 pixels and
                // not simply 64.
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, (m_Root / "SkeletonData/Hero/Hero_tex.png").c_str()), 0);
        SDL_FreeSurface(s);
        m_Renderer.SetContentRoot(m_Root.string());
        ASSERT_TRUE(m_Renderer.CreateOffscreen(64, 64));
        // One unit per pixel, looking at (0, 30).
        m_Camera.Size = 32;
        // Size is half the view's height, so 32 shows 64 units on 64 pixels, here world y from -2
        // to 62. World x 0 falls on screen column 32.
        m_Camera.Position = {0, 30};
    }
    void TearDown() override {
        fs::remove_all(m_Root);
        AnimComponentsTest::TearDown();
    }
    SDL_Color Pixel(int x, int y) {
        Uint32 p = 0;
        SDL_Rect r{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(m_Renderer.Native(), &r, SDL_PIXELFORMAT_RGBA32, &p, 4), 0);
        SDL_Color c;
        SDL_GetRGBA(p, SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32), &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    fs::path m_Root;
    Renderer m_Renderer;
    Camera2D m_Camera;
};

TEST_F(ArmatureDrawTest, DrawsSlotsWhereTheTransformPutsThemMirroredByNegativeScale) {
    GameObject* hero = GameObject::Create("Hero");
    // Without this shift of 40 the body would span y 50 to 90 and mostly leave the view, which
    // ends at 62.
    hero->GetTransform().SetPosition({0, -40, 0});
    ArmatureComponent* c = ArmatureComponent::Build(*hero, "Hero", ArmatureFlavour::World, m_Factory);
    ASSERT_NE(c, nullptr);
    // Index -1 shows nothing in the slot, so the arm cannot cover the pixels sampled below.
    c->GetArmature().SetSlotDisplayIndex("Arm", -1);
    // The body spans world x -10..10 and y 10..50: screen x 22..42, y 12..52.
    struct Case {
        float ScaleX;
        // Red expected on the left half as seen on screen; green is its complement, 255 - LeftRed,
        // since each half has one pure colour.
        Uint8 LeftRed;
    };
    for (const Case& k : {Case{1, 255}, Case{-1, 0}}) {
        SCOPED_TRACE(k.ScaleX);
        hero->GetTransform().SetLocalScale({k.ScaleX, 1, 1});
        m_Renderer.BeginFrame(Color::Black());
        c->Draw(m_Renderer, m_Camera);
        // Columns 26 and 38 are world x -6 and 6, equally far from the middle, so mirroring swaps
        // their colours: at scale 1 the left is red, at -1 it is green.
        EXPECT_EQ(Pixel(26, 30).r, k.LeftRed);
        EXPECT_EQ(Pixel(26, 30).g, 255 - k.LeftRed);
        EXPECT_EQ(Pixel(38, 30).r, 255 - k.LeftRed);
        EXPECT_EQ(Pixel(32, 8).g, 0); // above the body: nothing drawn
        EXPECT_EQ(Pixel(32, 8).r, 0);
        EXPECT_EQ(Pixel(32, 56).r, 0);
    }
}

} // namespace
} // namespace zv
