#pragma once

namespace zv {

// The standard easing curves. Each maps the linear progress t in [0, 1] to the eased
// progress; Back and Elastic overshoot on the way but every curve starts at exactly 0
// and ends at exactly 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a tween gets when none is set ("the default ease"): a quadratic ease-out,
// quick to start and soft to land, which suits pop-ins, drops and fades alike.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Eased progress for t; t is clamped to [0, 1] first. Costs a few flops, no allocation.
float ApplyEase(Ease ease, float t);

} // namespace zv
