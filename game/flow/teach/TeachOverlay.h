#pragma once
#include "engine/ui/UiBehaviour.h"

// The tutorial overlay as the runner drives it: the screens implement it, the runner finds
// it on the instance it made from its overlay template.
class TeachOverlay : public zv::UiBehaviour {
public:
    // Shows the panel of that kind.
    virtual void SetStep(int Type) = 0;
    // Hides the overlay.
    virtual void OnClickClose() = 0;
};
