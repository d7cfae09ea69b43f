/*
 * Passes trigger contacts of one collider, taken from its own object in Awake, to at most one
 * enter and one exit listener. Adding a listener fills a slot and hands out a token, removal needs
 * that slot's current token, and the physics callbacks call whatever the slot then holds.
 */
#include "game/arena/TriggerRelay.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

void TriggerRelay::Awake() {
    m_Collider = Owner().GetComponent<zv::Collider2D>();
}

void TriggerRelay::Call(const Slot& slot, zv::Collider2D* other) {
    if (!slot) return;
    const Slot keep = slot;
    (*keep)(other);
}

ListenerToken TriggerRelay::AddTriggerEnterListener(Listener call) {
    m_Enter = call ? std::make_shared<const Listener>(std::move(call)) : nullptr;
    // Both slots draw from one counter, so an exit token can never remove the enter listener.
    m_EnterToken = ListenerToken{++m_NextToken};
    return m_EnterToken;
}

void TriggerRelay::RemoveTriggerEnterListener(ListenerToken call) {
    if (!call || call != m_EnterToken) return;
    m_Enter = nullptr;
    m_EnterToken = {};
}

ListenerToken TriggerRelay::AddTriggerExitListener(Listener call) {
    m_Exit = call ? std::make_shared<const Listener>(std::move(call)) : nullptr;
    m_ExitToken = ListenerToken{++m_NextToken};
    return m_ExitToken;
}

void TriggerRelay::RemoveTriggerExitListener(ListenerToken call) {
    if (!call || call != m_ExitToken) return;
    m_Exit = nullptr;
    m_ExitToken = {};
}

void TriggerRelay::SetColliderState(bool enable) {
    if (zv::Collider2D* c = m_Collider.Get()) c->SetEnabled(enable);
}

void TriggerRelay::OnTriggerEnter2D(zv::Collider2D* self, zv::Collider2D* other) {
    // Contacts reported for a collider other than the one taken in Awake are dropped.
    if (self == m_Collider.Get()) Call(m_Enter, other);
}

void TriggerRelay::OnTriggerExit2D(zv::Collider2D* self, zv::Collider2D* other) {
    if (self == m_Collider.Get()) Call(m_Exit, other);
}
