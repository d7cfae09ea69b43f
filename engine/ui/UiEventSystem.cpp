/*
 * Routes the frame's pointer, wheel and key input to handlers on interface objects. Process lays
 * the interface out, then feeds pointer events to Press, Move and Release, which share one
 * PointerState per pointer from press to release. Targets are found by raycast and a walk up the
 * parents (HandlerOf), and Execute calls the handlers. Handlers can destroy or change objects, so
 * targets are held in Ref and read again between calls.
 */
#include "engine/ui/UiEventSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"

namespace zv {

namespace {
// Enabled systems in the order they were enabled; the last one is current, and disabling it hands
// the input back to the one before.
std::vector<UiEventSystem*> s_Systems;
}

UiEventSystem* UiEventSystem::Current() {
    return s_Systems.empty() ? nullptr : s_Systems.back();
}

UiEventSystem* UiEventSystem::Create() {
    GameObject* obj = GameObject::Create("EventSystem");
    return obj->AddComponent<UiEventSystem>();
}

void UiEventSystem::RunEvents() {
    // By index: a handler may enable another event system.
    for (std::size_t i = 0; i < s_Systems.size(); ++i)
        s_Systems[i]->Process();
}

void UiEventSystem::OnEnable() {
    s_Systems.push_back(this);
    UiInput::Install();
}

void UiEventSystem::OnDisable() {
    std::erase(s_Systems, this);
}

// Here bit must be a single event: the switch matches whole values, so a combined mask would
// report true without calling a handler. Inactive behaviours are skipped.
bool UiEventSystem::Execute(GameObject* obj, unsigned bit, PointerEventData& data) {
    if (!obj) return false;
    Ref<GameObject> keep(obj);
    bool any = false;
    // Index loop: a handler may add components to its own object.
    for (std::size_t i = 0; keep && i < obj->ComponentCount(); ++i) {
        auto* b = dynamic_cast<UiBehaviour*>(obj->ComponentAt(i));
        if (!b || !b->IsActiveAndEnabled() || !(b->EventMask() & bit)) continue;
        any = true;
        switch (bit) {
        case UiOnPointerDown:
            b->OnPointerDown(data);
            break;
        case UiOnPointerUp:
            b->OnPointerUp(data);
            break;
        case UiOnPointerClick:
            b->OnPointerClick(data);
            break;
        case UiOnBeginDrag:
            b->OnBeginDrag(data);
            break;
        case UiOnDrag:
            b->OnDrag(data);
            break;
        case UiOnEndDrag:
            b->OnEndDrag(data);
            break;
        case UiOnScroll:
            b->OnScroll(data);
            break;
        case UiOnInitializePotentialDrag:
            b->OnInitializePotentialDrag(data);
            break;
        case UiOnPointerEnter:
            b->OnPointerEnter(data);
            break;
        case UiOnPointerExit:
            b->OnPointerExit(data);
            break;
        case UiOnSelect:
            b->OnSelect();
            break;
        case UiOnDeselect:
            b->OnDeselect();
            break;
        case UiOnUpdateSelected:
            b->OnUpdateSelected();
            break;
        default:
            break;
        }
    }
    return any;
}

// Unlike in Execute, bit may combine several events; a behaviour taking any one of them is enough.
GameObject* UiEventSystem::HandlerOf(GameObject* obj, unsigned bit) {
    for (Transform* t = obj ? &obj->GetTransform() : nullptr; t; t = t->Parent()) {
        GameObject& o = t->Owner();
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            auto* b = dynamic_cast<UiBehaviour*>(o.ComponentAt(i));
            if (b && b->IsActiveAndEnabled() && (b->EventMask() & bit)) return &o;
        }
    }
    return nullptr;
}

GameObject* UiEventSystem::ExecuteHierarchy(GameObject* obj, unsigned bit, PointerEventData& data) {
    GameObject* h = HandlerOf(obj, bit);
    if (h) Execute(h, bit, data);
    return h;
}

void UiEventSystem::SetSelectedGameObject(GameObject* obj) {
    if (m_Selected.Get() == obj) return;
    PointerEventData none;
    GameObject* old = m_Selected.Get();
    // Stored before the handlers run, so they already see the new selection. If the deselect
    // handler selects something else, the check below fails and obj gets no late select event.
    m_Selected = obj;
    if (old) Execute(old, UiOnDeselect, none);
    if (obj && m_Selected.Get() == obj) Execute(obj, UiOnSelect, none);
}

GameObject* UiEventSystem::HitObject(Vec2 screen, const UiCanvas** canvas) {
    UiGraphic* g = UiSystem::Raycast(screen);
    if (canvas) {
        *canvas = nullptr;
        if (g)
            for (const UiDrawItem& item : UiSystem::DrawList())
                if (item.Graphic == g) *canvas = item.Canvas;
    }
    return g ? &g->Owner() : nullptr;
}

void UiEventSystem::SetHover(GameObject* over, PointerEventData& data) {
    // Hover belongs to the nearest object that handles enter or exit, so moving between two
    // children of one button gives the same target and sends nothing.
    GameObject* target = HandlerOf(over, UiOnPointerEnter | UiOnPointerExit);
    data.PointerEnter = over;
    if (m_Hovered.Get() == target) return;
    GameObject* old = m_Hovered.Get();
    m_Hovered = target;
    if (old) Execute(old, UiOnPointerExit, data);
    if (target) Execute(target, UiOnPointerEnter, data);
}

void UiEventSystem::Press(PointerState& s, Vec2 pos) {
    PointerEventData& d = s.Data;
    s.Down = true;
    // PressPosition stays fixed until the next press, as the drag threshold is measured from it;
    // the other fields are reset because Data is reused from press to press.
    d.Position = d.PressPosition = pos;
    d.Delta = {};
    d.ScrollDelta = {};
    d.Dragging = false;
    d.EligibleForClick = true;
    d.Used = false;
    const UiCanvas* canvas = nullptr;
    GameObject* hit = HitObject(pos, &canvas);
    d.PressCanvas = canvas;
    d.PointerEnter = hit;
    if (d.PointerId == Input::MOUSE_POINTER) SetHover(hit, d);

    // Pressing elsewhere than the selected element clears the selection; a selectable
    // under the press selects itself in its pointer-down handler.
    if (HandlerOf(hit, UiOnSelect) != m_Selected.Get()) SetSelectedGameObject(nullptr);

    GameObject* press = ExecuteHierarchy(hit, UiOnPointerDown, d);
    // An element that handles clicks but not pointer down still has to be remembered, or Release
    // would have no object to click.
    if (!press) press = HandlerOf(hit, UiOnPointerClick);
    d.PointerPress = press;
    d.RawPointerPress = hit;
    // Either drag event qualifies an object, and it may be a different one from the press handler,
    // such as a scrolling parent around a button.
    GameObject* drag = HandlerOf(hit, UiOnDrag | UiOnBeginDrag);
    d.PointerDrag = drag;
    if (drag) Execute(drag, UiOnInitializePotentialDrag, d);
}

void UiEventSystem::Move(PointerState& s, Vec2 pos) {
    PointerEventData& d = s.Data;
    d.Delta = pos - d.Position;
    d.Position = pos;
    if (!s.Down) return;
    GameObject* drag = d.PointerDrag.Get();
    if (!drag) return;
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) has travelled exactly 10
    // and starts the drag; the same move then also sends the first drag event.
    if (!d.Dragging && (pos - d.PressPosition).Length() >= DragThreshold) {
        Execute(drag, UiOnBeginDrag, d);
        // Set after the begin-drag call, so that handler still sees Dragging as false.
        d.Dragging = true;
        d.EligibleForClick = false;
        // A press taken by something else than the drag ends here.
        if (GameObject* press = d.PointerPress.Get(); press && press != d.PointerDrag.Get()) {
            Execute(press, UiOnPointerUp, d);
            d.PointerPress = nullptr;
        }
    }
    // PointerDrag is read again because the handlers above may have destroyed the object.
    if (d.Dragging && d.PointerDrag) Execute(d.PointerDrag.Get(), UiOnDrag, d);
}

void UiEventSystem::Release(PointerState& s, Vec2 pos) {
    PointerEventData& d = s.Data;
    if (!s.Down) return;
    d.Delta = pos - d.Position;
    d.Position = pos;
    // Sends the last stretch of movement before the drag ends; a release at the last known
    // position adds no drag event.
    if (!(d.Delta == Vec2{}) && d.Dragging && d.PointerDrag) Execute(d.PointerDrag.Get(), UiOnDrag, d);
    s.Down = false;
    GameObject* hit = HitObject(pos);
    if (GameObject* press = d.PointerPress.Get()) {
        Execute(press, UiOnPointerUp, d);
        // The Ref is checked again because the pointer-up handler may have destroyed the pressed
        // object. Comparing handlers lets the release land on another child of the same element.
        if (d.EligibleForClick && d.PointerPress && HandlerOf(hit, UiOnPointerClick) == press)
            Execute(press, UiOnPointerClick, d);
    }
    if (d.Dragging && d.PointerDrag) Execute(d.PointerDrag.Get(), UiOnEndDrag, d);
    // Cleared only after the up, click and end-drag handlers, which can still read these fields.
    d.Dragging = false;
    d.PointerPress = nullptr;
    d.RawPointerPress = nullptr;
    d.PointerDrag = nullptr;
    if (d.PointerId == Input::MOUSE_POINTER)
        SetHover(hit, d);
    else if (m_Hovered) // a finger leaves what it touched when it lifts
        SetHover(nullptr, d);
}

void UiEventSystem::Process() {
    // One event system reads the input; a second one (a scene loading its own) waits.
    if (Current() != this) return;
    UiInput::BeginFrame();
    // The new size must be set before the layout, and the layout done before the raycasts below,
    // so that hits match this frame's rectangles.
    if (Input::Resized() && Input::WindowWidth() > 0)
        UiSystem::SetScreenSize({float(Input::WindowWidth()), float(Input::WindowHeight())});
    UiSystem::UpdateLayout();

    // While the button is held, the position comes from the pointer events alone.
    if (UiInput::HasHover() && !m_Pointers[0].Down) {
        m_MousePosition = UiInput::HoverPosition();
        m_HasMouse = true;
    }
    for (const PointerEvent& e : Input::PointerEvents()) {
        if (e.Id < 0 || e.Id >= MAX_POINTERS) continue;
        PointerState& s = m_Pointers[std::size_t(e.Id)];
        s.Data.PointerId = e.Id;
        if (e.Id == Input::MOUSE_POINTER) {
            m_MousePosition = e.Position;
            m_HasMouse = true;
        }
        switch (e.Phase) {
        case PointerPhase::Down:
            // A second down without an up closes the earlier press first, so its handlers get
            // their pointer up and end drag.
            if (s.Down) Release(s, e.Position);
            Press(s, e.Position);
            break;
        case PointerPhase::Move:
            Move(s, e.Position);
            break;
        case PointerPhase::Up:
            Release(s, e.Position);
            break;
        }
    }

    Vec2 wheel = UiInput::WheelDelta();
    // Until a mouse position is known, there is no place to aim the wheel at.
    if (m_HasMouse && !(wheel == Vec2{})) {
        PointerEventData d;
        d.Position = m_MousePosition;
        d.ScrollDelta = wheel;
        ExecuteHierarchy(HitObject(m_MousePosition), UiOnScroll, d);
    }
    // Runs even without a pointer event, because elements can move under a still mouse. While the
    // button is down, the hover stays as the press left it.
    if (m_HasMouse && !m_Pointers[0].Down) {
        m_HoverData.Position = m_MousePosition;
        SetHover(HitObject(m_MousePosition), m_HoverData);
    }

    // Comes after the pointer events, so an element selected by a press gets its first update in
    // the same frame.
    if (GameObject* sel = m_Selected.Get()) {
        PointerEventData none;
        Execute(sel, UiOnUpdateSelected, none);
    }
    if (Input::GetKeyDown(Key::Escape)) OnBack.Invoke();
    if (Input::GetKeyDown(Key::Return)) OnConfirm.Invoke();
}

} // namespace zv
