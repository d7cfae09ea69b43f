#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/EngineTest.h"

namespace {

using zv::Input;
using zv::Key;
using zv::PointerPhase;

// Takes the pointers in the top half of a 100-pixel-high window and every key but Tab.
struct TopHalf : zv::InputInterceptor {
    int Offered = 0;
    bool TakePointer(const zv::PointerEvent& e) override {
        ++Offered;
        return e.Position.y < 50;
    }
    bool TakeKey(Key key, bool) override {
        ++Offered;
        return key != Key::Tab;
    }
};

class InputInterceptorTest : public zv::test::EngineTest {};

TEST_F(InputInterceptorTest, WhatTheInterceptorTakesTheGameNeverSees) {
    TopHalf top;
    Input::QueueKey(Key::W, true);
    Input::QueuePointer(PointerPhase::Down, 1, {10, 80});
    Input::BeginFrame();
    ASSERT_TRUE(Input::GetKey(Key::W));

    // Opening over the game: what it holds goes up first, then the interceptor is asked.
    Input::SetInterceptor(&top);
    Input::ReleaseHeld();
    Input::QueueKey(Key::Escape, true);
    Input::QueueKey(Key::Tab, true);
    Input::QueuePointer(PointerPhase::Down, Input::MOUSE_POINTER, {10, 20});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::IsPointerDown(1));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(Key::Tab));
    EXPECT_FALSE(Input::IsPointerDown(Input::MOUSE_POINTER));
    ASSERT_EQ(Input::PointerEvents().size(), 1u); // only the release of the held finger
    EXPECT_EQ(Input::PointerEvents()[0].Phase, PointerPhase::Up);
    EXPECT_EQ(top.Offered, 3);

    Input::QueuePointer(PointerPhase::Down, 2, {10, 90});
    Input::BeginFrame();
    EXPECT_TRUE(Input::IsPointerDown(2)); // not taken: the game's

    Input::Reset();
    EXPECT_EQ(Input::Interceptor(), nullptr);
}

} // namespace
