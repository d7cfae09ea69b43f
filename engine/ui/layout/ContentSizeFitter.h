#pragma once
#include "engine/ui/UiBehaviour.h"

namespace zv {

// What a content size fitter is set up with.
struct ContentSizeFitterSettings {
    enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;

    bool operator==(const ContentSizeFitterSettings&) const = default;
};

// Sizes its own element to its content (its layout group's totals or its text), per axis.
class ContentSizeFitter : public UiBehaviour, public ContentSizeFitterSettings {
public:
    // The layout pass: applies the fit along one axis.
    void SetLayout(int axis);
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void Awake() override;
    void OnDestroy() override;
};

} // namespace zv
