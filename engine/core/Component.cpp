/*
 * Keeps a component's enabled flag and its table of handlers by name, and hands step routines to
 * RoutineScheduler. Enabling goes through GameObject::SetLive, so the live state depends on the
 * flag and the object's activity together. The table is a plain vector searched front to back,
 * with one entry per name.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace zv {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return m_Owner->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // Without an owner or before Awake the flag is just stored, so a constructor may call this;
    // once destroyed, the live state is left alone.
    if (!m_Owner || !m_Awoken || m_Destroyed) return;
    GameObject::SetLive(*this, enabled && m_Owner->ActiveInHierarchy());
}

void Component::RegisterMethod(std::string name, std::function<void(std::string_view)> fn) {
    for (auto& m : m_Methods) {
        if (m.first == name) {
            m.second = std::move(fn);
            return;
        }
    }
    m_Methods.emplace_back(std::move(name), std::move(fn));
}

void Component::RegisterMethod(std::string name, std::function<void()> fn) {
    RegisterMethod(std::move(name), Method([f = std::move(fn)](std::string_view) { f(); }));
}

const Component::Method* Component::FindMethod(std::string_view name) const {
    for (auto& m : m_Methods)
        if (m.first == name) return &m.second;
    return nullptr;
}

bool Component::CallMethod(std::string_view name, std::string_view arg) {
    const Method* m = FindMethod(name);
    // An entry holding an empty function is treated like an unknown name, since calling it would
    // throw.
    if (!m || !*m) return false;
    Method copy = *m; // the handler may register methods and move the table
    copy(arg);
    return true;
}

RoutineId Component::StartRoutine(Routine routine) {
    return RoutineScheduler::Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    RoutineScheduler::Stop(id);
}
void Component::StopAllRoutines() {
    RoutineScheduler::StopAll(*this);
}

} // namespace zv
