#pragma once

// The kind of advert an adapter serves.
enum class EADStyle : int {
    None = -1,
    Banner = 0,
    Interstitial = 1,
    RewardVideo = 2,
    FullScreenVideo = 3,
    Splash = 4,
    Native = 5,
};
