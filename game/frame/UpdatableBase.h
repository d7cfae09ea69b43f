#pragma once
#include <type_traits>

#include "engine/core/Component.h"

namespace zv {
class Transform;
}

// Base of the components that get their ticks from the one UpdateManager instead of
// from the engine. While it lives and is enabled it is listed with the dispatcher,
// which calls each tick hook only for classes that override it.
class UpdatableBase : public zv::Component {
public:
    // The tick hooks a class takes part in, read once when it registers.
    enum TickHook : unsigned {
        TickNone = 0,
        TickUpdate = 1u << 0,
        TickFixedUpdate = 1u << 1,
        TickLateUpdate = 1u << 2,
        TickSlowUpdate = 1u << 3,
        TickGUIUpdate = 1u << 4,
    };

    // The hooks D (or a class between D and UpdatableBase) overrides.
    template <class D> static constexpr unsigned HooksOverriddenBy() {
        using Hook = void (UpdatableBase::*)();
        unsigned hooks = TickNone;
        if (!std::is_same_v<decltype(&D::OnUpdate), Hook>) hooks |= TickUpdate;
        if (!std::is_same_v<decltype(&D::OnFixedUpdate), Hook>) hooks |= TickFixedUpdate;
        if (!std::is_same_v<decltype(&D::OnLateUpdate), Hook>) hooks |= TickLateUpdate;
        if (!std::is_same_v<decltype(&D::OnSlowUpdate), Hook>) hooks |= TickSlowUpdate;
        if (!std::is_same_v<decltype(&D::OnGUIUpdate), Hook>) hooks |= TickGUIUpdate;
        return hooks;
    }

    // The hooks of the component's own class, taken from the code when it was added: a class
    // that overrides a hook is always called for it, with nothing to declare.
    unsigned TickHooks() const { return m_TickHooks; }

    // Called by AddComponent with the concrete class, before Awake registers the component.
    template <class D> static void ConstructedAs(D& self) {
        static_cast<UpdatableBase&>(self).m_TickHooks = HooksOverriddenBy<D>();
    }

    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnSlowUpdate() {}
    virtual void OnGUIUpdate() {}

    zv::Transform& CachedTransform();
    // True from the moment it asked to be listed until it asked to be removed.
    bool IsRegister() const { return isRegister; }

protected:
    // A class that overrides one of these calls the base first.
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEnable() override;

private:
    void Register();
    void Unregister();

    bool isRegister = false;
    unsigned m_TickHooks = TickNone;
    zv::Transform* m_cachedTransform = nullptr;
};
