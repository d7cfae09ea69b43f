#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace zv {

// Editing keys a text field needs, with key repeat (held Backspace deletes on).
enum class UiEditKey : std::uint8_t {
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    SelectAll,
    Copy,
    Cut,
    Paste,
    Submit
};

// One text entry event: committed text, or the IME's composition in progress.
struct UiTextEvent {
    enum class Kind : std::uint8_t { Commit, Composition, Key };
    Kind Type = Kind::Commit;
    std::string Text; // UTF-8: committed text, or the whole composition ("" ends it)
    int Cursor = 0;   // composition caret, in code points
    UiEditKey EditKey = UiEditKey::Backspace;
    bool Shift = false; // Left/Right/Home/End extend the selection
};

// What the interface needs of the desktop that zv::Input does not carry: text entry and
// IME composition, editing keys with repeat, the mouse wheel and the hovering mouse.
// Install() adds an SDL event watch, so the events are seen wherever the driver polls;
// tests queue events directly. Like zv::Input, queued events become this frame's events
// at BeginFrame (the UI event system calls it once per frame).
class UiInput {
public:
    // Watches SDL's event queue; safe to call more than once. Uninstall removes it.
    static void Install();
    static void Uninstall();

    static void QueueText(std::string_view utf8);
    static void QueueComposition(std::string_view utf8, int cursor);
    static void QueueEditKey(UiEditKey key, bool shift = false);
    // Wheel steps: y > 0 when the wheel turns away from the player.
    static void QueueWheel(Vec2 delta);
    // The mouse moved without a button held (window pixels).
    static void QueueHover(Vec2 position);

    static void BeginFrame();
    static const std::vector<UiTextEvent>& TextEvents();
    // Sum of this frame's wheel steps.
    static Vec2 WheelDelta();
    static bool HasHover();
    static Vec2 HoverPosition();

    // The clipboard: SDL's when the video system runs, a process-local one otherwise.
    static std::string ClipboardText();
    static void SetClipboardText(std::string_view utf8);

    // Whether text entry is on (SDL_StartTextInput while the video system runs).
    static void StartTextEntry(const Rect& windowRect);
    static void StopTextEntry();
    static bool TextEntryActive();

    static void HandleSdlEvent(const SDL_Event& e);
    static void Reset();
};

} // namespace zv
