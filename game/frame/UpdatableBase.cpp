/*
 * Ties a component's place in the dispatcher's lists to its life cycle: creation or enabling adds
 * it, disabling or destruction removes it.
 */
#include "game/frame/UpdatableBase.h"

#include "engine/core/GameObject.h"
#include "game/frame/UpdateManager.h"

zv::Transform& UpdatableBase::CachedTransform() {
    // A component never outlives its object, so the first transform stays the one.
    if (!m_cachedTransform) m_cachedTransform = &GetTransform();
    return *m_cachedTransform;
}

void UpdatableBase::Awake() {
    Register();
}
void UpdatableBase::OnEnable() {
    Register();
}
void UpdatableBase::OnDisable() {
    Unregister();
}
void UpdatableBase::OnDestroy() {
    Unregister();
}

void UpdatableBase::Register() {
    // Awake and OnEnable both come here; adding twice would make each hook run twice per pass.
    if (isRegister) return;
    UpdateManager::AddItem(this);
    isRegister = true;
}

void UpdatableBase::Unregister() {
    if (!isRegister) return;
    UpdateManager::RemoveSpecificItem(this);
    isRegister = false;
}
