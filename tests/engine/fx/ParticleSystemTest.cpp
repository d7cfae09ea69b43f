#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"

namespace zv {
namespace {

constexpr float DT = 1.0f / 60.0f;

// Runs whole frames and returns the 1-based frame at which the stopped notice arrived, 0 if none.
int FramesUntilStopped(ParticleSystem& p, int maxFrames, int* notices = nullptr) {
    int at = 0, count = 0, frame = 0;
    auto sub = p.Stopped().Add([&](ParticleSystem&) {
        ++count;
        if (!at) at = frame;
    });
    for (frame = 1; frame <= maxFrames; ++frame)
        p.Update(DT);
    p.Stopped().Remove(sub);
    if (notices) *notices = count;
    return at;
}

ParticleSettings Smoke() {
    ParticleSettings s;
    s.Duration = 0.5f;
    s.RateOverTime = 10; // births at 0.1, 0.2, ... 0.5
    s.StartLifetime = 1.0f;
    s.MaxParticles = 50;
    return s;
}

TEST(ParticleSystemTest, StoppedNoticeComesWhenTheLastParticleDiesWithOrWithoutSimulation) {
    struct Case {
        const char* Name;
        float StopAt; // seconds after Play; < 0 lets emission end by itself
        bool Clear;
        int Frame; // frame of the notice at 60 per second
    };
    const Case cases[] = {
        {"emission ends", -1, false, 90},         // last birth 0.5 + lifetime 1.0 = 1.5 s
        {"stopped at 0.25 s", 0.25f, false, 72},  // last birth 0.2 + 1.0 = 1.2 s
        {"stopped and cleared", 0.25f, true, 16}, // the next frame after the stop
    };
    for (const auto& c : cases) {
        for (bool simulate : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.Name << (simulate ? " simulated" : " headless"));
            ParticleSystem p(Smoke());
            p.SetSimulateParticles(simulate);
            p.Play();
            EXPECT_TRUE(p.IsEmitting());
            int frame = 0;
            if (c.StopAt >= 0) {
                for (; static_cast<float>(frame + 1) * DT <= c.StopAt + 1e-4f; ++frame)
                    p.Update(DT);
                p.Stop(c.Clear);
                EXPECT_FALSE(p.IsEmitting());
                EXPECT_TRUE(p.IsAlive());
            }
            int notices = 0;
            const int at = FramesUntilStopped(p, 200, &notices);
            EXPECT_EQ(frame + at, c.Frame);
            EXPECT_EQ(notices, 1);
            EXPECT_FALSE(p.IsAlive());
            EXPECT_EQ(p.ParticleCount(), 0u);
        }
    }
}

TEST(ParticleSystemTest, FirstBurstCountIsBornAtPlayUpToTheRoomMade) {
    ParticleSettings s;
    s.Duration = 0;
    s.StartLifetime = 0.5f;
    s.MaxParticles = 100;
    ParticleSystem p(s);
    // An explosion of scale 1.5 sets 60 smoke particles.
    p.SetFirstBurstCount(60);
    p.Play();
    EXPECT_EQ(p.ParticleCount(), 60u);
    EXPECT_EQ(FramesUntilStopped(p, 60), 30);

    p.SetFirstBurstCount(250);
    p.Play();
    EXPECT_EQ(p.ParticleCount(), 100u);
    p.SetFirstBurstCount(-5);
    EXPECT_EQ(p.FirstBurstCount(), 0);
    p.Update(1.0f);
    // A burst of nothing still stops, and says so.
    int notices = 0;
    p.Play();
    EXPECT_EQ(FramesUntilStopped(p, 2, &notices), 1);
    EXPECT_EQ(notices, 1);
}

TEST(ParticleSystemTest, LoopingSystemsRunUntilStoppedAndMayBeReplayedFromTheirNotice) {
    ParticleSettings s = Smoke();
    s.Looping = true;
    s.BurstCount = 3;
    ParticleSystem p(s);
    p.Play();
    EXPECT_EQ(FramesUntilStopped(p, 600), 0);
    EXPECT_TRUE(p.IsEmitting());
    // Steady state with a burst of 3 each 0.5 s cycle and 10 per second, all living 1 s.
    EXPECT_EQ(p.ParticleCount(), 16u);

    // A pool hands the system straight back out from its notice.
    int plays = 0;
    p.Stopped().Add([&](ParticleSystem& self) {
        if (plays++ == 0) self.Play();
    });
    p.Stop(true);
    p.Update(DT);
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(p.IsEmitting());
    EXPECT_EQ(p.ParticleCount(), 3u);
}

TEST(ParticleSystemTest, SimulatedParticlesTakeStartColourGradientAndLocalPlacement) {
    ParticleSettings s;
    s.Duration = 0;
    s.BurstCount = 4;
    s.StartLifetime = 2;
    s.StartSpeed = 10;
    s.ShapeAngle = 0;
    ParticleSystem p(s);
    p.SetSimulateParticles(true);
    p.SetLocalPosition({0, -35});
    p.SetLocalRotation(90); // up turned a quarter to the left
    p.SetStartColor(Color{0.5f, 1, 1, 1});
    p.SetColorOverLifetime(ColorGradient(Color{1, 0, 0, 1}, Color{0, 0, 1, 0}));
    p.Play();
    p.Update(1.0f);
    ASSERT_EQ(p.ParticleCount(), 4u);
    const Vec2 at = p.PositionOf(0);
    EXPECT_NEAR(at.x, -10.0f, 1e-3f);
    EXPECT_NEAR(at.y, -35.0f, 1e-3f);
    const Color c = p.ColorOf(0); // halfway through the gradient, times the start colour
    EXPECT_NEAR(c.r, 0.25f, 1e-4f);
    EXPECT_NEAR(c.b, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

TEST(ParticleSystemTest, ListenerMayDestroyTheSystem) {
    auto p = std::make_unique<ParticleSystem>(Smoke());
    p->Stopped().Add([&](ParticleSystem&) { p.reset(); });
    p->Play();
    p->Stop(true);
    p->Update(DT);
    EXPECT_EQ(p, nullptr);
}

TEST(ParticleSystemTest, SettingsFromJson) {
    ParticleSettings s;
    ASSERT_TRUE(ParticleSettings::FromJson(
        nlohmann::ordered_json::parse(R"({"duration": 2, "looping": true, "lifetime": 0.4,
        "burst": 40, "rate": 5, "maxParticles": 64, "color": [1, 0, 0, 1],
        "colorOverLifetime": [[1, 0, 0, 1, 0], [0, 1, 1, 1, 1]], "texture": "Sprites/Smoke"})"),
        "smoke", s));
    EXPECT_EQ(s.BurstCount, 40);
    EXPECT_TRUE(s.Looping);
    EXPECT_EQ(s.StartColor, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(s.ColorOverLifetimeEnabled);
    EXPECT_EQ(s.ColorOverLifetime.Evaluate(0.5f), (Color{0.5f, 0.5f, 1, 0.5f})); // keys sorted by time
    EXPECT_EQ(s.Texture, "Sprites/Smoke");

    for (const char* bad : {R"({"rate": "fast"})", R"({"lifetime": -1})", R"({"color": [1, 0]})",
                            R"({"colorOverLifetime": []})", "[]"}) {
        SCOPED_TRACE(bad);
        Log::Capture cap;
        ParticleSettings kept = s;
        EXPECT_FALSE(ParticleSettings::FromJson(nlohmann::ordered_json::parse(bad), "smoke", kept));
        EXPECT_TRUE(cap.Contains("smoke"));
        EXPECT_EQ(kept.BurstCount, 40);
    }
}

} // namespace
} // namespace zv
