#pragma once

namespace zv {

class Collider2D;

// Implemented by components that want the trigger events of the colliders on their object
// (and, for a collider on a child, on the object of the Rigidbody2D it rides on). Events
// arrive after the physics step, never during it.
class TriggerReceiver2D {
public:
    virtual ~TriggerReceiver2D() = default;
    // `self` is the collider on this side; `other` is never null on an enter.
    virtual void OnTriggerEnter2D(Collider2D* self, Collider2D* other) {
        (void)self;
        (void)other;
    }
    // `other` is null when the other collider has been destroyed since the overlap ended.
    virtual void OnTriggerExit2D(Collider2D* self, Collider2D* other) {
        (void)self;
        (void)other;
    }
};

} // namespace zv
