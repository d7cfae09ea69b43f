#pragma once

// The forced-advert gate. Forced adverts (run milestones) pause while NOAD is
// set; the rewarded-advert count sets it once the day's views reach the
// configured limit.
class Advertisement {
public:
    static bool NOAD;
};
