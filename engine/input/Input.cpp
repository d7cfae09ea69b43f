/*
 * Collects input as a queue of events and turns it into per-frame state that the query functions
 * read. SDL events are translated, scaled to output pixels and queued; BeginFrame then clears last
 * frame's edges, offers pointer and key events to the interceptor and applies what it leaves.
 * Queries therefore change only when BeginFrame runs, except for the scripted axis, the pointer
 * scale and the interceptor, which take effect at once. Finger ids and the newest size are also
 * updated while queueing, because later events in the same batch depend on them.
 */
#include "engine/input/Input.h"

#include "engine/core/EngineReset.h"
#include <array>
#include <cmath>

#include <SDL.h>

namespace zv {

namespace {
const EngineReset s_EngineReset{ResetRank::Services, [] { Input::Reset(); }};
} // namespace

namespace {

constexpr std::size_t KEY_COUNT = std::size_t(Key::Count);
// Pointer ids: the mouse, then up to this many fingers at once.
constexpr int MAX_FINGERS = 10;
constexpr int MAX_POINTERS = MAX_FINGERS + 1;

enum class QueuedKind : std::uint8_t { Pointer, Key, Focus, Resize, Quit, Release };

// One entry for any kind of event. Flag means "down" for a key and "gained" for focus; the size is
// used by Resize alone.
struct Queued {
    QueuedKind Kind;
    PointerEvent Pointer;
    Key KeyCode = Key::Unknown;
    bool Flag = false;
    int Width = 0, Height = 0;
};

struct FingerSlot {
    SDL_FingerID Finger = 0;
    bool Used = false;
};

// Held, PointerHeld and PointerAt carry over from frame to frame, while Down, Up, Pointers and the
// Lost, Gained and ResizedNow flags describe one frame and are cleared by BeginFrame. Quit stays
// set until Reset.
struct State {
    std::array<bool, KEY_COUNT> Held{};
    std::array<bool, KEY_COUNT> Down{};
    std::array<bool, KEY_COUNT> Up{};
    std::array<bool, MAX_POINTERS> PointerHeld{};
    std::array<Vec2, MAX_POINTERS> PointerAt{};
    std::array<FingerSlot, MAX_FINGERS> Fingers{};
    std::vector<PointerEvent> Pointers;
    std::vector<Queued> Queue;
    bool AxisScripted = false;
    Vec2 Axis;
    bool Focus = true, Lost = false, Gained = false, ResizedNow = false, Quit = false;
    int Width = 0, Height = 0;
    // The newest size queued, for placing touches that arrive before it is applied.
    int LatestWidth = 0, LatestHeight = 0;
    Vec2 Scale{1, 1}; // output pixels per window pixel
    InputInterceptor* Interceptor = nullptr;

    State() {
        Pointers.reserve(64);
        Queue.reserve(128);
    }
};

// Built on first use, so code running during static initialisation can reach it in any order.
State& S() {
    static State state;
    return state;
}

bool ValidKey(Key key) {
    return key != Key::Unknown && std::size_t(key) < KEY_COUNT;
}

bool ValidPointer(int id) {
    return id >= 0 && id < MAX_POINTERS;
}

// Shortens long vectors but leaves shorter ones alone: (1, 1) has squared length 2 and becomes
// about (0.71, 0.71), while (0.5, 0) is unchanged. A non-finite part gives zero.
Vec2 ClampUnit(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    float sq = v.SqrLength();
    return sq > 1.0f ? v / std::sqrt(sq) : v;
}

// Scancodes name physical key positions, so the mapping does not follow the keyboard layout. The
// range checks rely on both enums listing these keys consecutively: C is two past A in each. Zero
// needs its own case because SDL puts it after 9, while Key puts Num0 before Num1.
Key FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Key(int(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Key(int(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    default:
        return Key::Unknown;
    }
}

// Small stable ids for fingers: the lowest free one from 1 while the finger is down.
int FingerPointer(SDL_FingerID finger, bool claim) {
    // Known fingers are searched first even when claiming, so a repeated press keeps its id. Slot
    // i stands for id i + 1, since 0 is the mouse. If fingers 1 and 2 are down and 1 lifts, the
    // next new finger becomes 1 again.
    auto& fingers = S().Fingers;
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (fingers[static_cast<std::size_t>(i)].Used &&
            fingers[static_cast<std::size_t>(i)].Finger == finger)
            return i + 1;
    }
    // Only a press may claim a slot; a move or lift of an untracked finger yields -1 and is
    // dropped by the caller.
    if (!claim) return -1;
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (!fingers[static_cast<std::size_t>(i)].Used) {
            fingers[static_cast<std::size_t>(i)] = {finger, true};
            return i + 1;
        }
    }
    return -1; // more fingers than we track: ignored
}

Vec2 ToOutput(float x, float y) {
    return {x * S().Scale.x, y * S().Scale.y};
}

// Touches come as fractions of the window.
Vec2 FingerToOutput(const SDL_TouchFingerEvent& f) {
    if (SDL_Window* window = f.windowID ? SDL_GetWindowFromID(f.windowID) : nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return ToOutput(f.x * float(w), f.y * float(h));
    }
    // The latest size queued is in output pixels already.
    return {f.x * float(S().LatestWidth), f.y * float(S().LatestHeight)};
}

// Ends holds the way real releases would: keys get their Up edge and pointers an Up event at their
// last known position. Down is left as it is, so a key pressed earlier in the same frame reports
// both edges.
void ReleaseAll(State& s) {
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
        if (s.Held[k]) {
            s.Held[k] = false;
            s.Up[k] = true;
        }
    }
    for (int id = 0; id < MAX_POINTERS; ++id) {
        if (s.PointerHeld[static_cast<std::size_t>(id)]) {
            s.PointerHeld[static_cast<std::size_t>(id)] = false;
            s.Pointers.push_back({PointerPhase::Up, id, s.PointerAt[static_cast<std::size_t>(id)]});
        }
    }
}

// Whether the interceptor takes the event away from the game.
bool Intercepted(const Queued& q) {
    InputInterceptor* taker = S().Interceptor;
    if (!taker) return false;
    // Only pointer and key events are offered; focus, resize, quit and release entries reach the
    // game state whatever the interceptor does.
    switch (q.Kind) {
    case QueuedKind::Pointer:
        return taker->TakePointer(q.Pointer);
    case QueuedKind::Key:
        return taker->TakeKey(q.KeyCode, q.Flag);
    default:
        return false;
    }
}

// Applies one entry to the state. Ids and keys index the arrays unchecked here, because
// QueuePointer and QueueKey reject invalid ones before they enter the queue.
void Apply(const Queued& q) {
    State& s = S();
    switch (q.Kind) {
    case QueuedKind::Pointer: {
        const PointerEvent& e = q.Pointer;
        const bool held = s.PointerHeld[static_cast<std::size_t>(e.Id)];
        // A stray move or release of a pointer that is not down means nothing to the game.
        if (e.Phase != PointerPhase::Down && !held) break;
        // A second press of a held pointer is dropped too, so the game sees one Down for each Up.
        if (e.Phase == PointerPhase::Down && held) break;
        s.PointerHeld[static_cast<std::size_t>(e.Id)] = e.Phase != PointerPhase::Up;
        s.PointerAt[static_cast<std::size_t>(e.Id)] = e.Position;
        s.Pointers.push_back(e);
        break;
    }
    case QueuedKind::Key: {
        const std::size_t k = std::size_t(q.KeyCode);
        // Edges are set only on a real change, so a duplicate press or a release of a key that is
        // not held does nothing.
        if (q.Flag && !s.Held[k]) {
            s.Held[k] = true;
            s.Down[k] = true;
        } else if (!q.Flag && s.Held[k]) {
            s.Held[k] = false;
            s.Up[k] = true;
        }
        break;
    }
    case QueuedKind::Focus:
        if (q.Flag == s.Focus) break;
        s.Focus = q.Flag;
        if (q.Flag) {
            s.Gained = true;
            break;
        }
        s.Lost = true;
        // Releases never arrive for what was held when focus went away: let go of it
        // all now, or the player would keep running and the joystick stay pressed.
        ReleaseAll(s);
        // Forgetting the finger ids as well keeps a finger whose lift is never reported from
        // occupying one of the ten slots.
        s.Fingers = {};
        break;
    // Unlike a focus loss, this keeps the finger ids. A finger still on the screen is no longer
    // held, so its further moves and its lift are ignored until it presses again.
    case QueuedKind::Release:
        ReleaseAll(s);
        break;
    case QueuedKind::Resize:
        s.Width = q.Width;
        s.Height = q.Height;
        s.ResizedNow = true;
        break;
    case QueuedKind::Quit:
        s.Quit = true;
        break;
    }
}

} // namespace

bool Input::GetKey(Key key) {
    return ValidKey(key) && S().Held[std::size_t(key)];
}
bool Input::GetKeyDown(Key key) {
    return ValidKey(key) && S().Down[std::size_t(key)];
}
bool Input::GetKeyUp(Key key) {
    return ValidKey(key) && S().Up[std::size_t(key)];
}

Vec2 Input::MoveAxis() {
    const State& s = S();
    if (s.AxisScripted) return s.Axis;
    // Each side counts once however many of its keys are held, and opposite sides cancel: D with
    // Right gives 1, D with Left gives 0. W with D gives (1, 1), which ClampUnit cuts to unit
    // length so diagonals are not faster.
    float x = float((GetKey(Key::D) || GetKey(Key::Right)) - (GetKey(Key::A) || GetKey(Key::Left)));
    float y = float((GetKey(Key::W) || GetKey(Key::Up)) - (GetKey(Key::S) || GetKey(Key::Down)));
    return ClampUnit({x, y});
}

void Input::SetMoveAxis(Vec2 axis) {
    S().AxisScripted = true;
    S().Axis = ClampUnit(axis);
}

void Input::ClearMoveAxis() {
    S().AxisScripted = false;
    S().Axis = {};
}

const std::vector<PointerEvent>& Input::PointerEvents() {
    return S().Pointers;
}
bool Input::IsPointerDown(int id) {
    return ValidPointer(id) && S().PointerHeld[static_cast<std::size_t>(id)];
}
// The last position stays readable after the pointer is released; an id out of range gives (0, 0).
Vec2 Input::PointerPosition(int id) {
    return ValidPointer(id) ? S().PointerAt[static_cast<std::size_t>(id)] : Vec2{};
}

bool Input::HasFocus() {
    return S().Focus;
}
bool Input::FocusLost() {
    return S().Lost;
}
bool Input::FocusGained() {
    return S().Gained;
}
bool Input::Resized() {
    return S().ResizedNow;
}
int Input::WindowWidth() {
    return S().Width;
}
int Input::WindowHeight() {
    return S().Height;
}
bool Input::QuitRequested() {
    return S().Quit;
}

void Input::SetPointerScale(Vec2 scale) {
    // The axes fall back separately: (2, 0) is stored as (2, 1).
    const auto axis = [](float v) { return std::isfinite(v) && v > 0 ? v : 1.0f; };
    S().Scale = {axis(scale.x), axis(scale.y)};
}

Vec2 Input::PointerScale() {
    return S().Scale;
}

// Call once per frame before anything queries input. Last frame's edges must be cleared before the
// queue is applied, or the new ones would be lost. Events queued by an interceptor during the loop
// are handled in this same pass, because the size is read again at each step.
void Input::BeginFrame() {
    State& s = S();
    s.Down = {};
    s.Up = {};
    s.Pointers.clear();
    s.Lost = s.Gained = s.ResizedNow = false;
    // By index: an interceptor may queue a release while it is asked.
    for (std::size_t i = 0; i < s.Queue.size(); ++i) {
        // A copy, not a reference: a push from the interceptor can reallocate the queue while the
        // entry is still in use.
        const Queued q = s.Queue[i];
        if (!Intercepted(q)) Apply(q);
    }
    s.Queue.clear();
}

void Input::QueuePointer(PointerPhase phase, int id, Vec2 position) {
    if (!ValidPointer(id) || !std::isfinite(position.x) || !std::isfinite(position.y)) return;
    Queued q{QueuedKind::Pointer, {phase, id, position}};
    S().Queue.push_back(q);
}

void Input::QueueKey(Key key, bool down) {
    if (!ValidKey(key)) return;
    Queued q{QueuedKind::Key, {}, key, down};
    S().Queue.push_back(q);
}

void Input::QueueFocus(bool gained) {
    Queued q{QueuedKind::Focus, {}, Key::Unknown, gained};
    S().Queue.push_back(q);
}

void Input::QueueResize(int width, int height) {
    if (width < 0 || height < 0) return;
    // Recorded at once rather than in Apply, so a touch arriving in the same batch is placed by
    // the new size.
    S().LatestWidth = width;
    S().LatestHeight = height;
    Queued q{QueuedKind::Resize, {}, Key::Unknown, false, width, height};
    S().Queue.push_back(q);
}

void Input::SetInterceptor(InputInterceptor* interceptor) {
    S().Interceptor = interceptor;
}

InputInterceptor* Input::Interceptor() {
    return S().Interceptor;
}

// Takes its place in the queue, so a press queued earlier is applied first and then let go in the
// same frame, while a press queued later stays held.
void Input::ReleaseHeld() {
    S().Queue.push_back(Queued{QueuedKind::Release, {}});
}

void Input::QueueQuit() {
    S().Queue.push_back(Queued{QueuedKind::Quit, {}});
}

void Input::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        QueueQuit();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat from a held key is not a new press.
        if (e.key.repeat) break;
        QueueKey(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse clicks; the finger events carry them already.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, MOUSE_POINTER,
                     ToOutput(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only while the left button is down, so plain hovering produces no events.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        QueuePointer(PointerPhase::Move, MOUSE_POINTER, ToOutput(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_FINGERDOWN: {
        int id = FingerPointer(e.tfinger.fingerId, true);
        if (id > 0) QueuePointer(PointerPhase::Down, id, FingerToOutput(e.tfinger));
        break;
    }
    case SDL_FINGERMOTION: {
        int id = FingerPointer(e.tfinger.fingerId, false);
        if (id > 0) QueuePointer(PointerPhase::Move, id, FingerToOutput(e.tfinger));
        break;
    }
    case SDL_FINGERUP: {
        int id = FingerPointer(e.tfinger.fingerId, false);
        if (id > 0) {
            QueuePointer(PointerPhase::Up, id, FingerToOutput(e.tfinger));
            // The slot is freed after the Up is queued. Another finger pressing in the same batch
            // can then reuse the id, and its Down still follows this Up in the queue.
            S().Fingers[static_cast<std::size_t>(id - 1)].Used = false;
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const Vec2 size = ToOutput(float(e.window.data1), float(e.window.data2));
            // Scaling can give fractions, so the size is rounded: 801 window pixels at scale 1.25
            // make 1001.25, stored as 1001.
            QueueResize(int(std::lround(size.x)), int(std::lround(size.y)));
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            QueueFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            QueueFocus(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            QueueQuit();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void Input::Reset() {
    State& s = S();
    s.Held = {};
    s.Down = {};
    s.Up = {};
    s.PointerHeld = {};
    s.PointerAt = {};
    s.Fingers = {};
    s.Pointers.clear();
    s.Queue.clear();
    s.AxisScripted = false;
    s.Axis = {};
    s.Focus = true;
    s.Lost = s.Gained = s.ResizedNow = s.Quit = false;
    s.Width = s.Height = s.LatestWidth = s.LatestHeight = 0;
    s.Scale = {1, 1};
    s.Interceptor = nullptr;
}

} // namespace zv
