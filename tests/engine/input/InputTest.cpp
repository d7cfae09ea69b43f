/*
 * Feeds keys, pointers and SDL events into Input and checks what a game would read each frame.
 * Events are only queued by QueueKey, QueuePointer and HandleSdlEvent; BeginFrame applies them in
 * order, and after it the tests read held state, one-frame edges and the list of pointer events.
 * Input's state is static, so a test that loops over cases calls Reset before each one.
 */
#include "engine/input/Input.h"
#include "tests/support/EngineTest.h"

#include <initializer_list>

#include <SDL.h>
#include <gtest/gtest.h>

using zv::Input;
using zv::Key;
using zv::PointerEvent;
using zv::PointerPhase;
using zv::Vec2;

namespace {

class InputTest : public zv::test::EngineTest {
protected:
    // Presses the keys and runs one input pass. Nothing is released, so they stay held until a
    // release or a Reset.
    static void Hold(std::initializer_list<Key> keys) {
        for (Key k : keys)
            Input::QueueKey(k, true);
        Input::BeginFrame();
    }
    // Motion and button events are different members of the SDL union, so each is filled through
    // its own. For motion, a button of 0 means none is held, which makes it a hover. Passing
    // SDL_TOUCH_MOUSEID as which marks an event that SDL made up from a touch.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            e.motion.state = button ? SDL_BUTTON(button) : 0;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = button;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, so the pixels expected of
    // them depend on the window size sent earlier.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }
    static void ExpectPointers(std::initializer_list<PointerEvent> expected) {
        const auto& got = Input::PointerEvents();
        // Guards the indexing below. A mismatch leaves only this helper, and the calling test runs
        // on.
        ASSERT_EQ(got.size(), expected.size());
        std::size_t i = 0;
        for (const PointerEvent& e : expected) {
            EXPECT_EQ(got[i].Phase, e.Phase) << "event " << i;
            EXPECT_EQ(got[i].Id, e.Id) << "event " << i;
            EXPECT_EQ(got[i].Position, e.Position) << "event " << i;
            ++i;
        }
    }
};

} // namespace

TEST_F(InputTest, KeysReportHeldAndThisFramesEdges) {
    Input::QueueKey(Key::Space, true);
    EXPECT_FALSE(Input::GetKey(Key::Space)); // nothing until the frame's input pass
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));

    // A pass with no new events keeps the key held but ends its down edge, which lasts a single
    // frame.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));

    Input::QueueKey(Key::Space, false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));

    // A tap shorter than a frame is still seen, and leaves nothing held.
    Input::QueueKey(Key::Return, true);
    // Both changes fall into the same pass, so both edges are set although the key ends up
    // released.
    Input::QueueKey(Key::Return, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKeyUp(Key::Return));
    EXPECT_FALSE(Input::GetKey(Key::Return));
    EXPECT_FALSE(Input::GetKey(Key::Unknown));
}

TEST_F(InputTest, MoveAxisFromWasdAndArrowsOrAScript) {
    struct Case {
        std::initializer_list<Key> held;
        Vec2 axis;
    };
    // One over the square root of two: the two keys of a diagonal would give a length of 1.41,
    // which is brought back to 1.
    const float d = 0.70710678f;
    const Case cases[] = {
        {{}, {0, 0}},
        {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::A, Key::S}, {-d, -d}},
        {{Key::Right, Key::Up}, {d, d}},
        {{Key::Left, Key::Right}, {0, 0}},
        {{Key::W, Key::Up}, {0, 1}}, // both of one direction is not faster
    };
    for (const Case& c : cases) {
        // Without this the keys of the case before would still be held and add to the axis.
        Input::Reset();
        Hold(c.held);
        Vec2 a = Input::MoveAxis();
        EXPECT_NEAR(a.x, c.axis.x, 1e-5f) << c.held.size() << " keys";
        EXPECT_NEAR(a.y, c.axis.y, 1e-5f) << c.held.size() << " keys";
    }

    Input::Reset();
    Hold({Key::D});
    // The script's axis wins over the held D key. Its length is 5, more than 1, so it is scaled to
    // (3/5, 4/5).
    Input::SetMoveAxis({3, 4});
    EXPECT_EQ(Input::MoveAxis(), Vec2(0.6f, 0.8f));
    Input::BeginFrame();
    EXPECT_EQ(Input::MoveAxis(), Vec2(0.6f, 0.8f)); // holds across frames
    Input::SetMoveAxis({0.25f, 0});
    EXPECT_EQ(Input::MoveAxis(), Vec2(0.25f, 0)); // a short axis keeps its length
    // The keys count again, and D has been held all along.
    Input::ClearMoveAxis();
    EXPECT_EQ(Input::MoveAxis(), Vec2(1, 0));
}

TEST_F(InputTest, MouseAndTouchBecomePointerEvents) {
    // The window size has to be known before any finger event, as it turns fractions into pixels.
    Input::HandleSdlEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 800));
    Input::BeginFrame();
    EXPECT_TRUE(Input::Resized());
    EXPECT_EQ(Input::WindowWidth(), 400);

    Input::HandleSdlEvent(Mouse(SDL_MOUSEMOTION, 5, 5, 0)); // hover: nothing
    Input::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Input::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 11, 21, SDL_BUTTON_RIGHT)); // not the pointer
    Input::HandleSdlEvent(Mouse(SDL_MOUSEMOTION, 15, 25));
    Input::HandleSdlEvent(
        Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)); // echo of a touch
    // SDL's own finger ids are replaced by small ones in order of arrival: 777 becomes 1 and 42
    // becomes 2. In the 400 by 800 window (0.5, 0.25) lands on (200, 200).
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 777, 0.5f, 0.25f));
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    Input::HandleSdlEvent(Finger(SDL_FINGERMOTION, 777, 0.75f, 0.5f));
    Input::BeginFrame();
    // The resize belongs to the frame before and is reported for that frame only.
    EXPECT_FALSE(Input::Resized());
    ExpectPointers({{PointerPhase::Down, Input::MOUSE_POINTER, {10, 20}},
                    {PointerPhase::Move, Input::MOUSE_POINTER, {15, 25}},
                    {PointerPhase::Down, 1, {200, 200}},
                    {PointerPhase::Down, 2, {40, 80}},
                    {PointerPhase::Move, 1, {300, 400}}});
    EXPECT_TRUE(Input::IsPointerDown(1));
    EXPECT_EQ(Input::PointerPosition(1), Vec2(300, 400));

    // A lifted finger frees its id for the next one; the other keeps its own.
    Input::HandleSdlEvent(Finger(SDL_FINGERUP, 777, 0.75f, 0.5f));
    // Finger 777 went up just before in the same queue, so its id 1 is free again and finger 9
    // gets it, while finger 42 still holds 2.
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 9, 0, 1));
    Input::HandleSdlEvent(Finger(SDL_FINGERUP, 42, 0.1f, 0.1f));
    Input::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 16, 26));
    Input::BeginFrame();
    ExpectPointers({{PointerPhase::Up, 1, {300, 400}},
                    {PointerPhase::Down, 1, {0, 800}},
                    {PointerPhase::Up, 2, {40, 80}},
                    {PointerPhase::Up, Input::MOUSE_POINTER, {16, 26}}});
    // The event list covers one frame, so an idle pass leaves it empty.
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerEvents().empty());
}

TEST_F(InputTest, StrayOrInvalidPointerEventsAreDropped) {
    // Up and Move count only for a pointer that is down, so neither of these two gets through.
    Input::QueuePointer(PointerPhase::Up, 0, {1, 1}); // never went down
    Input::QueuePointer(PointerPhase::Move, 3, {1, 1});
    Input::QueuePointer(PointerPhase::Down, 99, {1, 1}); // no such pointer
    Input::QueuePointer(PointerPhase::Down, -1, {1, 1});
    // A position that is not a number drops the whole press. Pointer 0 therefore stays up, and the
    // valid press that follows is accepted as its first.
    Input::QueuePointer(PointerPhase::Down, 0, {NAN, 1});
    Input::QueuePointer(PointerPhase::Down, 0, {2, 2});
    Input::QueuePointer(PointerPhase::Down, 0, {3, 3}); // already down
    Input::BeginFrame();
    ExpectPointers({{PointerPhase::Down, 0, {2, 2}}});
}

TEST_F(InputTest, LosingFocusLetsGoOfKeysAndPointers) {
    Input::HandleSdlEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 100, 100));
    // Keys are read by scancode, the physical place on the keyboard, so the event needs no
    // character.
    SDL_Event w{};
    w.type = SDL_KEYDOWN;
    w.key.keysym.scancode = SDL_SCANCODE_W;
    Input::HandleSdlEvent(w);
    w.key.repeat = 1;
    Input::HandleSdlEvent(w); // auto-repeat is not a new press
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_EQ(Input::MoveAxis(), Vec2(0, 1));

    // Releases are made up here for everything held, since the real ones may go to another window.
    // The key gets an up edge, and the pointer an Up at its last position, 0.5 of 100 pixels.
    Input::HandleSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Input::BeginFrame();
    EXPECT_FALSE(Input::HasFocus());
    EXPECT_TRUE(Input::FocusLost());
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_EQ(Input::MoveAxis(), Vec2(0, 0));
    ExpectPointers({{PointerPhase::Up, 1, {50, 50}}});

    // The finger's own release, arriving later, is not a second release.
    Input::HandleSdlEvent(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    Input::HandleSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_TRUE(Input::FocusGained());
    EXPECT_TRUE(Input::HasFocus());
}

TEST_F(InputTest, CloseRequestsStaySet) {
    // Closing can arrive as SDL's quit event or as a close event of the window, and both must end
    // in the same flag.
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
        // The flag survives frames, so without a Reset the first round would already have set it
        // for the second.
        Input::Reset();
        SDL_Event e = type == SDL_QUIT ? SDL_Event{} : Window(SDL_WINDOWEVENT_CLOSE);
        e.type = type;
        Input::HandleSdlEvent(e);
        // Like other input, the request counts only from the next pass.
        EXPECT_FALSE(Input::QuitRequested());
        Input::BeginFrame();
        EXPECT_TRUE(Input::QuitRequested());
        Input::BeginFrame();
        // Unlike an edge, it is still set a frame later, so a game that checks late does not miss
        // it.
        EXPECT_TRUE(Input::QuitRequested());
    }
}
