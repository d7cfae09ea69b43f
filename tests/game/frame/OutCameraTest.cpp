/*
 * Checks which world points count as outside the view of an orthographic camera placed away from
 * the origin.
 */
#include "engine/core/GameObject.h"
#include "engine/render/CameraFollow.h"
#include "game/frame/ExtensionsStatic.h"
#include "tests/game/frame/FrameCoreFixture.h"

namespace {

using OutCameraTest = FrameCoreTest;

TEST_F(OutCameraTest, PointsOutsideTheRenderCameraViewAreOut) {
    EXPECT_FALSE(ExtensionsStatic::OutCamera({5000, 0, 0})); // no camera, nothing is out

    zv::GameObject* rig = zv::GameObject::Create("CameraRig");
    rig->GetTransform().SetPosition({100, 50, -10});
    auto* camera = rig->AddComponent<zv::CameraFollow>();
    camera->SetOrthographicSize(100); // 200 units high
    camera->SetAspect(0.5f);          // 100 units wide

    struct Case {
        zv::Vec3 pos;
        bool out;
    };
    // Around (100, 50) the view spans x from 50 to 150 and y from -50 to 150. Each outside row
    // misses one edge by a single unit, and depth stays at 0 throughout.
    const Case cases[] = {
        {{100, 50, 0}, false}, {{149, 149, 0}, false}, {{51, -49, 0}, false}, {{151, 50, 0}, true},
        {{49, 50, 0}, true},   {{100, 151, 0}, true},  {{100, -51, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtensionsStatic::OutCamera(c.pos), c.out) << c.pos.x << "," << c.pos.y;
}

} // namespace
