#pragma once

// Until the rest phase has its hub and its portal, the game scene's rest phase leads straight
// on to the next wave the way the portal's passage goes: take-off, half a second to dark, the
// player parked, the screen clear again after 1.3 s, the next wave. A rest phase another part
// opens already is kept.
class RestPhaseStandIn {
public:
    static constexpr float DARK_SECONDS = 0.5f;
    static constexpr float CLEAR_SECONDS = 1.3f;

    static void Install();
};
