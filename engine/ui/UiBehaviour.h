#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiInput.h"

namespace zv {

class RectTransform;
class UiCanvas;

// The pointer and selection events a UI behaviour takes part in (bits of EventMask()).
enum UiEventBits : unsigned {
    UiOnPointerDown = 1u << 0,
    UiOnPointerUp = 1u << 1,
    UiOnPointerClick = 1u << 2,
    UiOnBeginDrag = 1u << 3,
    UiOnDrag = 1u << 4,
    UiOnEndDrag = 1u << 5,
    UiOnScroll = 1u << 6,
    UiOnInitializePotentialDrag = 1u << 7,
    UiOnPointerEnter = 1u << 8,
    UiOnPointerExit = 1u << 9,
    UiOnSelect = 1u << 10,
    UiOnDeselect = 1u << 11,
    UiOnUpdateSelected = 1u << 12,
};

// What a pointer handler is told. Positions are window pixels (top-left origin); use
// RectTransform::ScreenPointToLocal for canvas units.
struct PointerEventData {
    int PointerId = 0;
    Vec2 Position;
    Vec2 PressPosition;
    Vec2 Delta;       // since the last event of this pointer
    Vec2 ScrollDelta; // wheel steps, y > 0 away from the player
    bool Dragging = false;
    bool EligibleForClick = false;
    Ref<GameObject> PointerPress;          // what took the press (or the click)
    Ref<GameObject> RawPointerPress;       // what was hit at the press
    Ref<GameObject> PointerDrag;           // what takes the drag
    Ref<GameObject> PointerEnter;          // what the pointer is over
    const UiCanvas* PressCanvas = nullptr; // the canvas hit at the press (its camera converts points)
    // A handler may mark the event used; it still goes where it was going.
    bool Used = false;
};

// Maps the objects of a copied subtree to their copies, so copied components can point at
// the copies of what the originals pointed at.
class UiCloneMap {
public:
    void Add(const GameObject* from, GameObject* to) { m_Pairs.emplace_back(from, to); }
    // The copy of obj; obj itself when it lies outside the copied subtree.
    GameObject* Map(const GameObject* obj) const {
        for (auto& p : m_Pairs)
            if (p.first == obj) return p.second;
        return const_cast<GameObject*>(obj);
    }
    template <class T> Ref<T> Map(const Ref<T>& r) const {
        T* t = r.Get();
        if (!t) return {};
        GameObject* to = Map(&t->Owner());
        if (to == &t->Owner()) return r;
        return Ref<T>(to->template GetComponent<T>());
    }

private:
    std::vector<std::pair<const GameObject*, GameObject*>> m_Pairs;
};

// Base of the interface components: it makes sure the element has a RectTransform, takes
// pointer events (override the handlers and name them in EventMask()), and can copy itself
// into a copied subtree (UiTree::Instantiate). Subclasses overriding Awake, OnEnable or
// OnDisable call the base first.
class UiBehaviour : public Component {
public:
    RectTransform& GetRectTransform() const { return *m_Rect; }

    virtual unsigned EventMask() const { return 0; }
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Every frame while this element is the selected one (text fields read typing here).
    virtual void OnUpdateSelected() {}

    // Adds a copy of this component to dst: the same class with this one's settings (what a
    // screen asset or the game set on it), none of its listeners or run-time state; nullptr
    // when the class is not copyable. RemapClone then points it at the copies of its references.
    virtual UiBehaviour* CloneTo(GameObject&) const { return nullptr; }
    virtual void RemapClone(const UiCloneMap&) {}
    // Whether other is of the same class with the same settings at every class level: what a
    // copy keeps.
    virtual bool SameSettings(const UiBehaviour& other) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Settings, one description per class: each class with settings keeps them in one plain
    // struct (XSettings, with a defaulted ==) that it derives from, and overrides CopySettings
    // and SameSettings to copy and compare that struct after its parent's (the comparison
    // looks at its own struct only once the parent found other of the same class). A copy takes
    // every field there is; a field outside the struct is not a setting.
    //
    // Takes over from's settings; from is of this component's class.
    virtual void CopySettings(const UiBehaviour& from);
    // The one way a class makes its copy: a T on dst with this one's settings.
    template <class T> T* CloneAs(GameObject& dst) const {
        T* copy = dst.AddComponent<T>();
        static_cast<UiBehaviour*>(copy)->CopySettings(*this);
        return copy;
    }

private:
    RectTransform* m_Rect = nullptr;
};

} // namespace zv
