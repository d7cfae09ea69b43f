#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Selectable.h"

namespace zv {

class RectTransform;

// What a slider is set up with.
struct SliderSettings {
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction Dir = Direction::LeftToRight;
    float m_Min = 0, m_Max = 1, m_Value = 0;
    bool m_Whole = false;
    Ref<RectTransform> m_Fill;
    Ref<RectTransform> m_HandleRect;

    bool operator==(const SliderSettings&) const = default;
};

// A value between MinValue and MaxValue set by dragging along the control or from code;
// every value is clamped (and rounded with WholeNumbers). The fill rectangle spans from the
// start to the value, the handle sits at the value (both by their anchors).
class Slider : public Selectable, protected SliderSettings {
public:
    using Direction = SliderSettings::Direction;

    Event<float> OnValueChanged;
    using SliderSettings::Dir;

    float MinValue() const { return m_Min; }
    float MaxValue() const { return m_Max; }
    // Re-clamps the value (notifying when it moves).
    void SetRange(float min, float max);
    bool WholeNumbers() const { return m_Whole; }
    void SetWholeNumbers(bool on);
    float Value() const { return m_Value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    RectTransform* FillRect() const { return m_Fill.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* HandleRect() const { return m_HandleRect.Get(); }
    void SetHandleRect(RectTransform* r);

    unsigned EventMask() const override {
        return Selectable::EventMask() | UiOnDrag | UiOnInitializePotentialDrag;
    }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;
    void RemapClone(const UiCloneMap& map) override;

protected:
    void CopySettings(const UiBehaviour& from) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    float ClampValue(float v) const;
    int Axis() const { return Dir == Direction::LeftToRight || Dir == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return Dir == Direction::RightToLeft || Dir == Direction::TopToBottom; }
};

} // namespace zv
