#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {

// Turns the frame's input into interface events. Each frame, in the main loop's interface
// events phase (RunEvents, after the Update hooks), it lays the interface out, then for every pointer event
// of zv::Input, in order:
//   down: raycast (topmost graphic that takes input, in reverse draw order; canvas groups
//         that do not block let it through); selection moves to the pressed selectable (or
//         is cleared); pointer down goes to the first handler up the hierarchy; the drag
//         handler found there gets initialise-potential-drag
//   move: once the pointer has moved DragThreshold pixels from the press, begin drag (a
//         press handler that is not the drag handler gets pointer up and loses the click),
//         then drag on every move
//   up:   pointer up to the press handler; click when the release lands on the same click
//         handler and no drag began; end drag when one began
// then the wheel (scroll, to what lies under the mouse), hover (enter and exit, so buttons
// highlight), the selected element's per-frame update (text fields take typing there) and
// Esc / Enter as OnBack / OnConfirm. Only the left mouse button acts (zv::Input drops the
// others); each finger is its own pointer. Nothing is allocated in steady frames.
class UiEventSystem : public Component {
public:
    static constexpr int MAX_POINTERS = 11; // the mouse and ten fingers

    // The live event system (the last one enabled), or nullptr.
    static UiEventSystem* Current();
    // A new object "EventSystem" with one, at the scene root.
    static UiEventSystem* Create();

    GameObject* SelectedGameObject() const { return m_Selected.Get(); }
    // Deselects the old element and selects obj (nullptr: none), running their handlers.
    void SetSelectedGameObject(GameObject* obj);
    // Pixels a press must travel before it becomes a drag.
    float DragThreshold = 10;
    // Esc and Enter this frame (the game's back and confirm).
    Event<> OnBack;
    Event<> OnConfirm;
    // What the pointer (mouse: 0) is over, as of its last event.
    GameObject* HoveredGameObject() const { return m_Hovered.Get(); }

    // One frame of event processing for this system.
    void Process();
    // The frame's interface events phase: every enabled event system processes once, in
    // the order they were enabled.
    static void RunEvents();

    // Runs the handlers for one event kind on obj's UI behaviours; true when any ran.
    static bool Execute(GameObject* obj, unsigned bit, PointerEventData& data);
    // The first object from obj up its parents that handles the kind, or nullptr.
    static GameObject* HandlerOf(GameObject* obj, unsigned bit);
    // Execute on HandlerOf(obj, bit); returns the object that handled it.
    static GameObject* ExecuteHierarchy(GameObject* obj, unsigned bit, PointerEventData& data);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        bool Down = false;
        PointerEventData Data;
    };
    void Press(PointerState& s, Vec2 pos);
    void Move(PointerState& s, Vec2 pos);
    void Release(PointerState& s, Vec2 pos);
    void SetHover(GameObject* over, PointerEventData& data);
    static GameObject* HitObject(Vec2 screen, const UiCanvas** canvas = nullptr);

    std::array<PointerState, MAX_POINTERS> m_Pointers;
    PointerEventData m_HoverData;
    Ref<GameObject> m_Selected;
    Ref<GameObject> m_Hovered;
    Vec2 m_MousePosition;
    bool m_HasMouse = false;
};

} // namespace zv
