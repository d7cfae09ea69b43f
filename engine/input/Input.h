#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace zv {

// clang-format off
enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Up, Down, Left, Right,
    Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

enum class PointerPhase : std::uint8_t { Down, Move, Up };

// One press, drag step or release of the mouse or of a finger.
struct PointerEvent {
    PointerPhase Phase = PointerPhase::Down;
    int Id = 0;    // Input::MOUSE_POINTER, or 1, 2, ... for fingers
    Vec2 Position; // output pixels (see Input::PointerScale), top-left origin
};

// Something drawn over the whole game (an advert on show) that takes input before the
// game does. BeginFrame offers it every queued pointer and key event, in order; what it
// takes (true) the game never sees, neither in the queries below nor in the interface.
class InputInterceptor {
public:
    virtual ~InputInterceptor() = default;
    virtual bool TakePointer(const PointerEvent& event) = 0;
    virtual bool TakeKey(Key key, bool down) = 0;
};

// What the player did this frame. Drivers queue raw events as they arrive; the
// frame's input pass calls BeginFrame, which applies the queue in order, so every
// query below answers for the whole frame. Keys pressed and released between two
// frames still report GetKeyDown and GetKeyUp for that frame.
class Input {
public:
    static constexpr int MOUSE_POINTER = 0;

    // Held now / went down this frame / went up this frame.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // The movement direction, at most unit length, y up: from WASD and the arrow keys,
    // unless a script has set it.
    static Vec2 MoveAxis();
    // Sets the axis directly (headless scripts); longer vectors are cut to unit length.
    // It holds until ClearMoveAxis gives the axis back to the keyboard.
    static void SetMoveAxis(Vec2 axis);
    static void ClearMoveAxis();

    // This frame's pointer events, in the order they happened.
    static const std::vector<PointerEvent>& PointerEvents();
    // Whether a pointer is held down, and where it was last seen.
    static bool IsPointerDown(int id);
    static Vec2 PointerPosition(int id);

    static bool HasFocus();
    static bool FocusLost();   // this frame
    static bool FocusGained(); // this frame
    static bool Resized();     // this frame
    // The window's size in output pixels, like pointer positions.
    static int WindowWidth();
    static int WindowHeight();

    // Output pixels per window pixel on each axis: (1, 1), unless the window draws more
    // pixels than SDL measures it in (high-DPI screens). Positions and sizes from SDL
    // events are multiplied by it, so pointers land where the renderer drew, in the pixels
    // the interface hit-tests in. The window driver keeps it up to date; what is queued
    // directly is taken as output pixels already. Non-finite or non-positive axes read as 1.
    static void SetPointerScale(Vec2 scale);
    static Vec2 PointerScale();
    // The window was asked to close (stays set until Reset).
    static bool QuitRequested();

    // The interceptor that sees input first, or none (nullptr). The caller keeps it alive
    // while it is set; Reset clears it.
    static void SetInterceptor(InputInterceptor* interceptor);
    static InputInterceptor* Interceptor();
    // Lets go of every key and pointer the game holds, at the next BeginFrame (their up
    // events come then), as when the window loses focus: for what opens over the game and
    // takes the input, so nothing stays held beneath it.
    static void ReleaseHeld();

    // Drivers: the frame's input pass.
    static void BeginFrame();
    static void QueuePointer(PointerPhase phase, int id, Vec2 position);
    static void QueueKey(Key key, bool down);
    static void QueueFocus(bool gained);
    static void QueueResize(int width, int height);
    static void QueueQuit();
    // Turns an SDL event into queued input: mouse (left button) and touch become
    // pointer events, keys, focus, resize and quit. Others are ignored. Positions and
    // sizes are scaled to output pixels.
    static void HandleSdlEvent(const SDL_Event& event);

    // Everything back to start-up: nothing held, nothing queued, focus on, no size, a
    // pointer scale of 1.
    static void Reset();
};

} // namespace zv
