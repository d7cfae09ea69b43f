#pragma once
#include <functional>

#include "engine/ui/UiBehaviour.h"

// Relays the pointer notifications of its element to optional callbacks: each kind of
// notification runs its callback when one is set and does nothing otherwise.
class OnTouchEvent : public zv::UiBehaviour {
public:
    using Callback = std::function<void(zv::PointerEventData&)>;

    Callback OnEventDown;
    Callback OnEventUp;
    Callback OnEventClick;
    Callback OnEventBeginDrag;
    Callback OnEventDrag;
    Callback OnEventEndDrag;

    unsigned EventMask() const override;
    void OnPointerDown(zv::PointerEventData& e) override { Relay(OnEventDown, e); }
    void OnPointerUp(zv::PointerEventData& e) override { Relay(OnEventUp, e); }
    void OnPointerClick(zv::PointerEventData& e) override { Relay(OnEventClick, e); }
    void OnBeginDrag(zv::PointerEventData& e) override { Relay(OnEventBeginDrag, e); }
    void OnDrag(zv::PointerEventData& e) override { Relay(OnEventDrag, e); }
    void OnEndDrag(zv::PointerEventData& e) override { Relay(OnEventEndDrag, e); }
    // A copy relays to no one: the callbacks are the page's listeners.
    UiBehaviour* CloneTo(zv::GameObject& dst) const override { return CloneAs<OnTouchEvent>(dst); }

private:
    static void Relay(const Callback& callback, zv::PointerEventData& e) {
        if (callback) callback(e);
    }
};
