/*
 * Checks the camera's mapping from world to viewport pixels against hand-worked points, and maps
 * each result back to see that the two directions are inverses. World y grows upwards and screen y
 * downwards. The last test covers views with no usable scale, where the answer falls back to the
 * camera's centre.
 */
#include "engine/render/Camera2D.h"

#include <gtest/gtest.h>

using zv::Camera2D;
using zv::Rect;
using zv::Vec2;

TEST(Camera2D, MapsWorldToViewportPixels) {
    struct Case {
        const char* name;
        float size;
        Vec2 position, offset;
        Rect viewport;
        Vec2 world, screen;
    };
    // The scale is viewport height / (2 * Size). Size 568 on 1136 pixels gives 1 pixel per unit;
    // Size 284 gives 2, so world {100, -100} lands at 320 + 200 = 520 and 568 + 200 = 768. In the
    // last case 720 / 1136 turns 568 units into 360 pixels.
    const Case cases[] = {
        {"centre of the view", 568, {0, 0}, {0, 0}, {0, 0, 640, 1136}, {0, 0}, {320, 568}},
        {"top edge at +size", 568, {0, 0}, {0, 0}, {0, 0, 640, 1136}, {0, 568}, {320, 0}},
        {"half size doubles the scale", 284, {0, 0}, {0, 0}, {0, 0, 640, 1136}, {100, -100}, {520, 768}},
        {"position and offset both move the centre",
         568,
         {50, 20},
         {-10, 5},
         {0, 0, 640, 1136},
         {40, 25},
         {320, 568}},
        {"offset shifts the world the other way",
         568,
         {0, 0},
         {100, 0},
         {0, 0, 640, 1136},
         {0, 0},
         {220, 568}},
        {"viewport origin and window scale",
         568,
         {0, 0},
         {0, 0},
         {10, 20, 405, 720},
         {568, 0},
         {10 + 202.5f + 360, 20 + 360}},
    };
    for (const Case& c : cases) {
        Camera2D cam;
        cam.Size = c.size;
        cam.Position = c.position;
        cam.Offset = c.offset;
        Vec2 s = cam.WorldToScreen(c.world, c.viewport);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.name;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.name;
        Vec2 back = cam.ScreenToWorld(s, c.viewport);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f) << c.name;
        EXPECT_NEAR(back.y, c.world.y, 1e-3f) << c.name;
    }
}

TEST(Camera2D, EmptyViewOrZeroSizeMapsToTheCentreInsteadOfDividingByZero) {
    Camera2D cam;
    cam.Position = {3, 4};
    cam.Size = 0;
    Vec2 w = cam.ScreenToWorld({100, 100}, {0, 0, 640, 1136});
    EXPECT_EQ(w, Vec2(3, 4));
    cam.Size = 5;
    w = cam.ScreenToWorld({100, 100}, {0, 0, 640, 0});
    EXPECT_EQ(w, Vec2(3, 4));
}
