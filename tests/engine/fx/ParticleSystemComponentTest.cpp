/*
 * Checks a particle system as a component of a game object: how it follows game time and
 * activation, and where its particles land in a rendered image. Both tests play the same short
 * burst, advance it with Frame, then read either the system's state or pixels of an offscreen
 * renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineTest.h"

#include <SDL.h>

namespace zv {
namespace {

class ParticleSystemComponentTest : public test::EngineTest {
protected:
    // Zero duration gives one burst of five at Play and no more. Zero speed keeps the particles at
    // the emitter, and they die after 0.5 s, so time and place are both known.
    static ParticleSettings Sparks() {
        ParticleSettings s;
        s.Duration = 0;
        s.BurstCount = 5;
        s.StartLifetime = 0.5f;
        s.StartSpeed = 0;
        s.StartSize = 8;
        s.StartColor = Color{1, 0, 0, 1};
        return s;
    }
};

TEST_F(ParticleSystemComponentTest, RunsOnScaledTimeAndSwitchingOffClearsWithoutANotice) {
    GameObject* fx = GameObject::Create("Sparks");
    auto* c = fx->AddComponent<ParticleSystemComponent>(Sparks());
    int stopped = 0;
    c->System().Stopped().Add([&](ParticleSystem&) { ++stopped; });

    c->System().Play();
    Time::SetTimeScale(0);
    // 60 frames of 0.1 s make 6 s of unscaled time, twelve times the lifetime, so only scaled time
    // explains the survival.
    for (int i = 0; i < 60; ++i)
        Frame(0.1f);
    EXPECT_TRUE(c->System().IsAlive()); // paused game: the sparks wait
    Time::SetTimeScale(1);
    // 5 frames of 0.1 s use up the 0.5 s lifetime.
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_EQ(stopped, 1);

    c->System().Play();
    fx->SetActive(false);
    EXPECT_FALSE(c->System().IsAlive());
    fx->SetActive(true);
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    // Still the one notice from the first run: the second burst was cleared by switching off, and
    // a further second of frames brings none.
    EXPECT_EQ(stopped, 1);
    // Switching off and on must leave the component listed once, neither lost nor doubled.
    EXPECT_EQ(ParticleSystemComponent::Live().size(), 1u);
}

TEST_F(ParticleSystemComponentTest, DrawsParticlesWhereTheObjectAndEmitterPutThem) {
    Renderer renderer;
    ASSERT_TRUE(renderer.CreateOffscreen(64, 64));
    Camera2D camera;
    camera.Size = 32; // one unit per pixel, centred on the origin
    GameObject* unit = GameObject::Create("Unit");
    unit->GetTransform().SetPosition({10, 0, 0});
    GameObject* flames = GameObject::Create("Flames");
    flames->GetTransform().SetParent(&unit->GetTransform(), false);
    flames->GetTransform().SetLocalPosition({0, 20, 0}); // 20 above the unit
    auto* c = flames->AddComponent<ParticleSystemComponent>(Sparks());
    c->System().Play();
    Frame(0.1f);

    renderer.BeginFrame(Color::Black());
    c->Draw(renderer, camera);
    auto red = [&](int x, int y) {
        Uint32 p = 0;
        SDL_Rect r{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer.Native(), &r, SDL_PIXELFORMAT_RGBA32, &p, 4), 0);
        return static_cast<int>(p & 0xFF); // RGBA32 keeps red in the first byte
    };
    // The unit's 10 and the emitter's 20 add up to world (10, 20). The origin is pixel (32, 32)
    // and pixel rows grow downwards, so the particle's centre is at (42, 12).
    EXPECT_EQ(red(32 + 10, 32 - 20), 255);
    // A particle 8 wide reaches only about 4 pixels from its centre, so the origin stays black
    // unless the transforms were ignored.
    EXPECT_EQ(red(32, 32), 0);
    EXPECT_TRUE(c->System().SimulatesParticles());
}

} // namespace
} // namespace zv
