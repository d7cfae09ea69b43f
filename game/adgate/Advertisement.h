#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The gate of the forced adverts (run milestones). They pause while NOAD is set: the
// rewarded-advert count sets it once the day's views reach the configured limit. A
// stored "ForverNOAD" of 1 pauses them for good.
class Advertisement : public zv::Component {
public:
    static bool NOAD;
    // The one end-of-frame wait every gate run shares.
    static const zv::EndOfFrame m_PlayADWaitFrame;
    static constexpr const char* FOREVER_NOAD_KEY = "ForverNOAD";

    static bool ForeverNOAD();

    // A step routine for the caller to start on one of its own components: unless forced
    // adverts are paused when it starts, it runs the callback once at the end of the
    // frame. It ends with the component, so a caller gone by then runs nothing.
    static zv::Routine PlayAD(std::function<void()> callback);
};
