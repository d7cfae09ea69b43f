#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerReceiver2D.h"
#include "game/arena/OwnedListeners.h"

namespace zv {
class Collider2D;
}

// Forwards the enter and exit of its trigger collider to one listener each (pickup and
// attract areas, weapon ranges, turrets, mines, healers, rest-phase characters). Adding a
// listener replaces the one before; the token tells a later removal which one it meant.
class TriggerRelay : public zv::Component, public zv::TriggerReceiver2D {
public:
    using Listener = std::function<void(zv::Collider2D* other)>;

    ListenerToken AddTriggerEnterListener(Listener call);
    // Removes the enter listener only when the token names the current one.
    void RemoveTriggerEnterListener(ListenerToken call);
    ListenerToken AddTriggerExitListener(Listener call);
    void RemoveTriggerExitListener(ListenerToken call);

    void SetColliderState(bool enable);
    // Taken at creation: the collider on the relay's object.
    zv::Collider2D* Collider() const { return m_Collider.Get(); }

    void OnTriggerEnter2D(zv::Collider2D* self, zv::Collider2D* other) override;
    // `other` is none when it was destroyed since the overlap ended.
    void OnTriggerExit2D(zv::Collider2D* self, zv::Collider2D* other) override;

protected:
    void Awake() override;

private:
    using Slot = std::shared_ptr<const Listener>;
    static void Call(const Slot& slot, zv::Collider2D* other);
    zv::Ref<zv::Collider2D> m_Collider;
    // Shared, so a listener that replaces or removes itself lives until its call returns.
    Slot m_Enter;
    Slot m_Exit;
    ListenerToken m_EnterToken;
    ListenerToken m_ExitToken;
    std::uint64_t m_NextToken = 0;
};
