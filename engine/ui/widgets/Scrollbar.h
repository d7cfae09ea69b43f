#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Selectable.h"

namespace zv {

class RectTransform;

// What a scroll bar is set up with.
struct ScrollbarSettings {
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction Dir = Direction::LeftToRight;
    float m_Value = 0;
    float m_Size = 0.2f;
    Ref<RectTransform> m_HandleRect;

    bool operator==(const ScrollbarSettings&) const = default;
};

// A bar whose handle covers Size (0..1) of its track at Value (0..1). Dragging the handle
// moves it; a press on the track moves the handle to the press. A scroll view keeps its
// bars in step both ways.
class Scrollbar : public Selectable, protected ScrollbarSettings {
public:
    using Direction = ScrollbarSettings::Direction;

    Event<float> OnValueChanged;
    using ScrollbarSettings::Dir;

    float Value() const { return m_Value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float Size() const { return m_Size; }
    void SetSize(float s);
    RectTransform* HandleRect() const { return m_HandleRect.Get(); }
    void SetHandleRect(RectTransform* r);

    unsigned EventMask() const override {
        return Selectable::EventMask() | UiOnBeginDrag | UiOnDrag | UiOnInitializePotentialDrag;
    }
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;
    void RemapClone(const UiCloneMap& map) override;

protected:
    void CopySettings(const UiBehaviour& from) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vec2 screen);
    int Axis() const { return Dir == Direction::LeftToRight || Dir == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return Dir == Direction::RightToLeft || Dir == Direction::TopToBottom; }

    Vec2 m_Offset;
};

} // namespace zv
