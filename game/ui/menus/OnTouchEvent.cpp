/*
 * Subscribes the element to the six pointer notifications its handlers relay.
 */
#include "game/ui/menus/OnTouchEvent.h"

unsigned OnTouchEvent::EventMask() const {
    return zv::UiOnPointerDown | zv::UiOnPointerUp | zv::UiOnPointerClick | zv::UiOnBeginDrag | zv::UiOnDrag |
           zv::UiOnEndDrag;
}
