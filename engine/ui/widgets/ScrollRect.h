#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {

class RectTransform;
class Scrollbar;

// What a scroll view is set up with.
struct ScrollRectSettings {
    enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };
    enum class ScrollbarVisibility : std::uint8_t { Permanent, AutoHide, AutoHideAndExpandViewport };

    bool Horizontal = true;
    bool Vertical = true;
    MovementType Movement = MovementType::Elastic;
    float Elasticity = 0.1f;
    bool Inertia = true;
    float DecelerationRate = 0.135f;
    float ScrollSensitivity = 1.0f;
    ScrollbarVisibility HorizontalVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility VerticalVisibility = ScrollbarVisibility::Permanent;

    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    Ref<Scrollbar> m_HBar;
    Ref<Scrollbar> m_VBar;

    bool operator==(const ScrollRectSettings&) const = default;
};

// A viewport over a larger content rectangle, moved by dragging, the wheel and scroll bars.
// Movement past the edges is free (Unrestricted), pulled back by a critically damped spring
// (Elastic: drags past an edge stretch less and less) or stopped (Clamped). After a drag
// the content keeps its speed, slowing by DecelerationRate per second (Inertia); speeds
// below 1 unit a second stop. The step runs in LateUpdate with real (unscaled) time.
// A press with the primary pointer stops the motion. OnValueChanged(normalized position)
// fires when the position or the bounds changed.
class ScrollRect : public UiBehaviour, protected ScrollRectSettings {
public:
    using MovementType = ScrollRectSettings::MovementType;
    using ScrollbarVisibility = ScrollRectSettings::ScrollbarVisibility;

    using ScrollRectSettings::DecelerationRate;
    using ScrollRectSettings::Elasticity;
    using ScrollRectSettings::Horizontal;
    using ScrollRectSettings::HorizontalVisibility;
    using ScrollRectSettings::Inertia;
    using ScrollRectSettings::Movement;
    using ScrollRectSettings::ScrollSensitivity;
    using ScrollRectSettings::Vertical;
    using ScrollRectSettings::VerticalVisibility;
    Event<Vec2> OnValueChanged;

    RectTransform* Content() const { return m_Content.Get(); }
    void SetContent(RectTransform* r) { m_Content = r; }
    // The visible area; the scroll view's own rectangle when none is set.
    RectTransform* Viewport() const { return m_Viewport.Get(); }
    void SetViewport(RectTransform* r) { m_Viewport = r; }
    Scrollbar* HorizontalScrollbar() const { return m_HBar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const { return m_VBar.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar);

    Vec2 Velocity() const { return m_Velocity; }
    void SetVelocity(Vec2 v) { m_Velocity = v; }
    bool IsDragging() const { return m_Dragging; }
    // 0 at the left / bottom, 1 at the right / top of the content.
    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition();
    float VerticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }
    // Stops the motion at once.
    void StopMovement() { m_Velocity = {}; }

    unsigned Hooks() const override { return HookLateUpdate; }
    unsigned EventMask() const override {
        return UiOnInitializePotentialDrag | UiOnBeginDrag | UiOnDrag | UiOnEndDrag | UiOnScroll;
    }
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;
    void RemapClone(const UiCloneMap& map) override;

    // The spring step (critically damped smoothing towards target), for the game's own views.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
    // How far a drag moves when pulled overStretching past an edge of a view this long.
    static float RubberDelta(float overStretching, float viewSize);

protected:
    void CopySettings(const UiBehaviour& from) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vec2 Min, Max;
        Vec2 Size() const { return Max - Min; }
    };
    RectTransform& ViewRect() const;
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalizedAxis(float v, int axis);
    void UpdateScrollbars(Vec2 offset);
    void Step(float dt);

    Subscription m_HBarSub, m_VBarSub;
    Vec2 m_Velocity;
    bool m_Dragging = false;
    bool m_Scrolling = false;
    Vec2 m_PointerStart;
    Vec2 m_ContentStart;
    Vec2 m_PrevPosition;
    Bounds m_ContentBounds, m_ViewBounds;
    Bounds m_PrevContentBounds, m_PrevViewBounds;
    bool m_HasPrev = false;
    bool m_UpdatingBars = false;
};

} // namespace zv
