#pragma once
#include "engine/ui/UiBehaviour.h"

namespace zv {

// Sizes its own element to its content (its layout group's totals or its text), per axis.
class ContentSizeFitter : public UiBehaviour {
public:
    enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;

    // The layout pass: applies the fit along one axis.
    void SetLayout(int axis);
    UiBehaviour* CloneTo(GameObject& dst) const override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace zv
