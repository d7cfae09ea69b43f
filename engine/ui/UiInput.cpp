/*
 * Collects what SDL reports between frames and hands it out one frame at a time. The SDL watch
 * passes events to HandleSdlEvent, which sorts them into the same Queue functions that other code
 * can call directly. BeginFrame then moves what was queued into the frame fields that the getters
 * read, so nothing queued shows before the next BeginFrame. SDL key presses become editing keys
 * only while text entry is on, so StartTextEntry has to come first.
 */
#include "engine/ui/UiInput.h"

#include <SDL.h>

#include "engine/core/EngineReset.h"
#include "engine/input/Input.h"

namespace zv {

namespace {
const EngineReset s_EngineReset{ResetRank::Services, [] { UiInput::Reset(); }};
} // namespace

namespace {

struct State {
    std::vector<UiTextEvent> Queue;
    std::vector<UiTextEvent> Frame;
    Vec2 QueuedWheel;
    Vec2 FrameWheel;
    bool QueuedHover = false;
    Vec2 QueuedHoverPos;
    bool HasHover = false;
    Vec2 HoverPos;
    std::string LocalClipboard;
    bool Installed = false;
    bool TextEntry = false;
};

State& S() {
    static State s;
    return s;
}

// Typing with no event system to read it must not pile up for ever.
constexpr std::size_t MAX_QUEUED = 256;

void Push(UiTextEvent e) {
    State& s = S();
    // At the limit the oldest event makes room: the 257th push drops the first, so the latest
    // typing survives.
    if (s.Queue.size() >= MAX_QUEUED) s.Queue.erase(s.Queue.begin());
    s.Queue.push_back(std::move(e));
}

// SDL ignores what a watch returns, so this only observes; the event still reaches the driver's
// own polling.
int Watch(void*, SDL_Event* e) {
    UiInput::HandleSdlEvent(*e);
    return 1;
}

bool VideoRunning() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

void UiInput::Install() {
    // SDL drops its watches when its event loop stops; removing first keeps one copy.
    SDL_DelEventWatch(&Watch, nullptr);
    SDL_AddEventWatch(&Watch, nullptr);
    S().Installed = true;
}

void UiInput::Uninstall() {
    if (!S().Installed) return;
    // SDL finds a watch by its function and user data together, so both must match what Install
    // passed.
    SDL_DelEventWatch(&Watch, nullptr);
    S().Installed = false;
}

void UiInput::QueueText(std::string_view utf8) {
    UiTextEvent e;
    e.Type = UiTextEvent::Kind::Commit;
    e.Text = std::string(utf8);
    Push(std::move(e));
}

void UiInput::QueueComposition(std::string_view utf8, int cursor) {
    UiTextEvent e;
    e.Type = UiTextEvent::Kind::Composition;
    e.Text = std::string(utf8);
    e.Cursor = cursor;
    Push(std::move(e));
}

void UiInput::QueueEditKey(UiEditKey key, bool shift) {
    UiTextEvent e;
    e.Type = UiTextEvent::Kind::Key;
    e.EditKey = key;
    e.Shift = shift;
    Push(std::move(e));
}

void UiInput::QueueWheel(Vec2 delta) {
    // Steps add up until BeginFrame takes them: two events of 1 in one frame give a delta of 2.
    S().QueuedWheel += delta;
}

void UiInput::QueueHover(Vec2 position) {
    S().QueuedHover = true;
    S().QueuedHoverPos = position;
}

void UiInput::BeginFrame() {
    State& s = S();
    // Swapping keeps both buffers' capacity, so steady frames allocate nothing.
    s.Frame.clear();
    s.Frame.swap(s.Queue);
    s.FrameWheel = s.QueuedWheel;
    s.QueuedWheel = {};
    // Hover is a state, not an event: without new motion the last position stands, and HasHover
    // stays true until Reset.
    if (s.QueuedHover) {
        s.HasHover = true;
        s.HoverPos = s.QueuedHoverPos;
        s.QueuedHover = false;
    }
}

const std::vector<UiTextEvent>& UiInput::TextEvents() {
    // The next BeginFrame refills this buffer, so callers must not keep the reference across
    // frames.
    return S().Frame;
}

Vec2 UiInput::WheelDelta() {
    return S().FrameWheel;
}

bool UiInput::HasHover() {
    return S().HasHover;
}

Vec2 UiInput::HoverPosition() {
    return S().HoverPos;
}

std::string UiInput::ClipboardText() {
    if (VideoRunning() && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        // SDL allocates the text, so it has to be freed with SDL_free once copied.
        SDL_free(text);
        return out;
    }
    return S().LocalClipboard;
}

void UiInput::SetClipboardText(std::string_view utf8) {
    S().LocalClipboard = std::string(utf8);
    // The local copy comes first: it serves when video is off, and it gives SDL the terminated
    // string that a string_view does not promise.
    if (VideoRunning()) SDL_SetClipboardText(S().LocalClipboard.c_str());
}

void UiInput::StartTextEntry(const Rect& r) {
    S().TextEntry = true;
    if (!VideoRunning()) return;
    // The rect is in output pixels; SDL places the IME window in window coordinates.
    const Vec2 scale = Input::PointerScale();
    // A scale of 0 would divide by zero, so it counts as 1. With a scale of 2, a field at x 300 in
    // output pixels is at 150 in the window.
    const float sx = scale.x > 0 ? scale.x : 1.0f, sy = scale.y > 0 ? scale.y : 1.0f;
    SDL_Rect rect{int(r.x / sx), int(r.y / sy), int(r.w / sx), int(r.h / sy)};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void UiInput::StopTextEntry() {
    if (!S().TextEntry) return;
    S().TextEntry = false;
    if (VideoRunning()) SDL_StopTextInput();
}

bool UiInput::TextEntryActive() {
    return S().TextEntry;
}

void UiInput::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_TEXTINPUT:
        QueueText(e.text.text);
        break;
    case SDL_TEXTEDITING: {
        // SDL reports the caret in code points already.
        QueueComposition(e.edit.text, e.edit.start);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its steps negated, so a y of -1 becomes 1 here and the direction
        // means the same on every setup.
        float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        QueueWheel({float(e.wheel.x) * dir, float(e.wheel.y) * dir});
        break;
    }
    case SDL_MOUSEMOTION:
        // Hover, like pointers, is in output pixels (they differ from window ones on high-DPI screens).
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            const Vec2 scale = Input::PointerScale();
            QueueHover({float(e.motion.x) * scale.x, float(e.motion.y) * scale.y});
        }
        break;
    case SDL_KEYDOWN: {
        if (!S().TextEntry) break;
        bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        // KMOD_GUI is the Command key on a Mac, so the shortcuts work with either key.
        bool ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
            QueueEditKey(UiEditKey::Backspace);
            break;
        case SDLK_DELETE:
            QueueEditKey(UiEditKey::Delete);
            break;
        case SDLK_LEFT:
            QueueEditKey(UiEditKey::Left, shift);
            break;
        case SDLK_RIGHT:
            QueueEditKey(UiEditKey::Right, shift);
            break;
        case SDLK_HOME:
            QueueEditKey(UiEditKey::Home, shift);
            break;
        case SDLK_END:
            QueueEditKey(UiEditKey::End, shift);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            QueueEditKey(UiEditKey::Submit);
            break;
        // Without the modifier the letter keys queue nothing here, since typed letters arrive as
        // SDL_TEXTINPUT.
        case SDLK_a:
            if (ctrl) QueueEditKey(UiEditKey::SelectAll);
            break;
        case SDLK_c:
            if (ctrl) QueueEditKey(UiEditKey::Copy);
            break;
        case SDLK_x:
            if (ctrl) QueueEditKey(UiEditKey::Cut);
            break;
        case SDLK_v:
            if (ctrl) QueueEditKey(UiEditKey::Paste);
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void UiInput::Reset() {
    State& s = S();
    s.Queue.clear();
    s.Frame.clear();
    s.QueuedWheel = s.FrameWheel = {};
    s.QueuedHover = s.HasHover = false;
    s.LocalClipboard.clear();
    s.TextEntry = false;
}

} // namespace zv
