/*
 * Drives a camera rig through engine frames and checks where it ends up relative to its target.
 * The tests set a target, an offset or smoothing, run frames, then read both the rig's transform
 * and the camera's view, because a shake offset changes the second and not the first. The
 * remaining tests cover viewport coordinates and which camera counts as the main one.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/CameraFollow.h"
#include "tests/support/EngineTest.h"

namespace zv {
namespace {

class CameraFollowTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_Rig = GameObject::Create("rig");
        // The depth of -10 differs from the target's 0, so a follow that copied z as well would
        // show up.
        m_Rig->GetTransform().SetPosition({0, 0, -10});
        m_Camera = m_Rig->AddComponent<CameraFollow>();
        m_Target = GameObject::Create("player");
    }
    GameObject* m_Rig = nullptr;
    GameObject* m_Target = nullptr;
    CameraFollow* m_Camera = nullptr;
};

TEST_F(CameraFollowTest, FollowsTheTargetKeepsItsDepthAndShakesByOffsetOnly) {
    m_Camera->SetTarget(m_Target);
    m_Target->GetTransform().SetPosition({120, -40, 0});
    Frame();
    EXPECT_EQ(m_Rig->GetTransform().Position(), Vec3(120, -40, -10));
    EXPECT_EQ(m_Camera->Camera().Center(), Vec2(120, -40));

    m_Camera->SetOffset({6, -3});
    Frame();
    EXPECT_EQ(m_Rig->GetTransform().Position(), Vec3(120, -40, -10)) << "shake moves the view, not the rig";
    EXPECT_EQ(m_Camera->Camera().Center(), Vec2(126, -43));
    // The target now sits left of and above the view's centre by the offset.
    const Vec2 v = m_Camera->WorldToViewport({120, -40});
    EXPECT_LT(v.x, 0.5f);
    // Viewport y grows upwards, so a point above the centre has a value over 0.5.
    EXPECT_GT(v.y, 0.5f);

    GameObject::DestroyImmediate(m_Target);
    Frame();
    EXPECT_EQ(m_Camera->Target(), nullptr);
    EXPECT_EQ(m_Rig->GetTransform().Position(), Vec3(120, -40, -10)) << "without a target the rig stays";
}

TEST_F(CameraFollowTest, SmoothingClosesTheGapExponentially) {
    m_Camera->SetTarget(m_Target);
    m_Camera->SetSmoothing(0.25f);
    m_Target->GetTransform().SetPosition({100, 0, 0});
    Frame();
    const float first = m_Rig->GetTransform().Position().x;
    // One frame covers 1 - exp(-dt / smoothing) of the gap: with dt 1/60 and smoothing 0.25 that
    // is about 6.45 of the 100 units.
    EXPECT_NEAR(first, 100 * (1 - std::exp(-(1.0f / 60) / 0.25f)), 1e-3f);
    for (int i = 1; i < 15; ++i)
        Frame(); // a quarter second in all
    // Fifteen frames add up to one smoothing time, leaving exp(-1) of the gap, so the rig stands
    // near 63.2. The small steps compound to the same result as one long one.
    EXPECT_NEAR(m_Rig->GetTransform().Position().x, 100 * (1 - std::exp(-1.0f)), 0.05f);
    m_Camera->SnapToTarget();
    EXPECT_EQ(m_Rig->GetTransform().Position(), Vec3(100, 0, -10));
}

TEST_F(CameraFollowTest, ViewportMapsBothWaysAndTellsWhatIsOutOfView) {
    m_Camera->SetOrthographicSize(100);
    m_Camera->SetAspect(0.5f); // 100 units wide, 200 tall
    m_Camera->SetOrthographicSize(-5);
    EXPECT_EQ(m_Camera->OrthographicSize(), 100) << "a non-positive size is refused";
    m_Rig->GetTransform().SetPosition({10, 20, -10});
    struct Case {
        Vec2 World;
        Vec2 Viewport;
        bool Out;
    };
    // The view spans x from -40 to 60 and y from -80 to 120 around the rig. Points on the edge
    // still count as in view; x = 61 gives 101 / 100 = 1.01 and y = -81 gives -1 / 200 = -0.005,
    // both out.
    const Case cases[] = {
        {{10, 20}, {0.5f, 0.5f}, false}, {{-40, -80}, {0, 0}, false},        {{60, 120}, {1, 1}, false},
        {{61, 20}, {1.01f, 0.5f}, true}, {{10, -81}, {0.5f, -0.005f}, true},
    };
    for (const Case& c : cases) {
        const Vec2 v = m_Camera->WorldToViewport(c.World);
        EXPECT_NEAR(v.x, c.Viewport.x, 1e-4f) << c.World.x << ", " << c.World.y;
        EXPECT_NEAR(v.y, c.Viewport.y, 1e-4f) << c.World.x << ", " << c.World.y;
        EXPECT_EQ(m_Camera->IsOutOfView(c.World), c.Out) << c.World.x << ", " << c.World.y;
        const Vec2 back = m_Camera->ViewportToWorld(v);
        EXPECT_NEAR(back.x, c.World.x, 1e-3f);
        EXPECT_NEAR(back.y, c.World.y, 1e-3f);
    }
}

TEST_F(CameraFollowTest, MainIsTheLatestEnabledCamera) {
    EXPECT_EQ(CameraFollow::Main(), m_Camera);
    CameraFollow* second = GameObject::Create("rig2")->AddComponent<CameraFollow>();
    EXPECT_EQ(CameraFollow::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(CameraFollow::Main(), m_Camera);
    GameObject::DestroyImmediate(m_Rig);
    // The second camera still exists but is disabled, so it doesn't take over when the first is
    // destroyed.
    EXPECT_EQ(CameraFollow::Main(), nullptr);
}

} // namespace
} // namespace zv
