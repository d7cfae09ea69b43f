#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace zv {

class GameObject;
class Transform;
class Routine;

// Per-frame hooks a component class takes part in; declared once by Hooks().
enum HookFlags : unsigned {
    HookNone = 0,
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    // OnGUI, once per interface event of the frame (after LateUpdate, before drawing).
    HookGUI = 1u << 3,
};

// Handle of one started step routine (0 = none).
struct RoutineId {
    std::uint64_t Value = 0;
    explicit operator bool() const { return Value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Behaviour attached to a GameObject. Lifecycle, in order:
//   Awake     once, inside AddComponent (or inside Instantiate), even when added disabled
//   OnEnable  each time it becomes enabled on an object active in the hierarchy
//   Start     once, before its first per-frame hook, the first time it is enabled
//   OnDisable each time it stops being enabled and active (also before destruction)
//   OnDestroy once, when destroyed (with its object or alone)
// Per-frame hooks (Update, FixedUpdate, LateUpdate) run only for the hooks the class
// declares in Hooks(), in creation order, while enabled and active.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& Owner() const { return *m_Owner; }
    Transform& GetTransform() const;

    bool Enabled() const { return m_Enabled; }
    // May be called in the constructor to add the component disabled.
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_Live; }
    RefHandle Handle() const { return m_Handle; }
    bool IsDestroyed() const { return m_Destroyed; }

    // The per-frame hooks this class runs (HookFlags). Read once, when added.
    virtual unsigned Hooks() const { return HookNone; }

    // Calls the method registered under name with arg; false when there is none.
    bool CallMethod(std::string_view name, std::string_view arg = {});
    bool HasMethod(std::string_view name) const { return FindMethod(name) != nullptr; }

    // Starts a step routine owned by this component: it runs at once up to its first
    // wait. It ends when it returns, when stopped, or when this component is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}

    // Makes a method callable by name (SendMessage, InvokeLater). Register once, in the
    // constructor or in Awake; registering a name again replaces the handler.
    void RegisterMethod(std::string name, std::function<void(std::string_view)> fn);
    void RegisterMethod(std::string name, std::function<void()> fn);

private:
    friend class GameObject;
    friend class ComponentHooks;

    using Method = std::function<void(std::string_view)>;
    const Method* FindMethod(std::string_view name) const;

    GameObject* m_Owner = nullptr;
    RefHandle m_Handle;
    std::uint64_t m_Serial = 0;
    unsigned m_Hooks = 0;
    bool m_Enabled = true;
    bool m_Live = false; // OnEnable ran and OnDisable has not since
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Destroyed = false;
    bool m_PendingDestroy = false;
    int m_StartIndex = -1; // slot in the pending-start list
    int m_HookIndex[4] = {-1, -1, -1, -1};
    std::vector<std::pair<std::string, Method>> m_Methods;
};

} // namespace zv
