/*
 * Moves a content rectangle within a viewport. Drags, the wheel and bar callbacks shift the
 * content's anchored position as they arrive; Step, run from LateUpdate, then applies the spring
 * or inertia, measures the drag speed, and updates the bars and listeners if anything differs from
 * the last recorded state. The maths rests on m_ContentBounds and m_ViewBounds, both in the
 * viewport's local space, so UpdateBounds has to run before CalculateOffset. Bar subscriptions
 * exist while the view is enabled.
 */
#include "engine/ui/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Scrollbar.h"

namespace zv {

namespace {
float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

// Closed-form step of a critically damped spring, where e approximates exp(-omega * dt) and so
// stays stable for long frames. The caller keeps velocity between steps, as it is both read and
// written.
float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // A step that passes the target lands on it instead, and the velocity becomes 0, since output
    // has just been set to the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

// Grows ever more slowly with the pull and stays below viewSize, with the sign of over. For a view
// of 200, a pull of 100 gives (1 - 1 / 1.275) * 200, about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = over < 0 ? -1.0f : 1.0f;
    return (1 - (1 / ((std::fabs(over) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

RectTransform& ScrollRect::ViewRect() const {
    RectTransform* v = m_Viewport.Get();
    return v ? *v : GetRectTransform();
}

// Dropping the old subscription first lets OnEnable pass the current bar in again without
// subscribing twice. While the view is disabled the bar is just stored, and OnEnable subscribes
// later.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    if (Scrollbar* old = m_HBar.Get()) old->OnValueChanged.Remove(m_HBarSub);
    m_HBar = bar;
    m_HBarSub = {};
    if (bar && IsActiveAndEnabled())
        m_HBarSub = bar->OnValueChanged.Add([this](float v) {
            // UpdateScrollbars raises this flag while it writes to the bars, so a change it causes
            // is not fed back into the content.
            if (!m_UpdatingBars) SetNormalizedAxis(v, 0);
        });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    if (Scrollbar* old = m_VBar.Get()) old->OnValueChanged.Remove(m_VBarSub);
    m_VBar = bar;
    m_VBarSub = {};
    if (bar && IsActiveAndEnabled())
        m_VBarSub = bar->OnValueChanged.Add([this](float v) {
            if (!m_UpdatingBars) SetNormalizedAxis(v, 1);
        });
}

void ScrollRect::OnEnable() {
    UiBehaviour::OnEnable();
    SetHorizontalScrollbar(m_HBar.Get());
    SetVerticalScrollbar(m_VBar.Get());
}

// The bars themselves stay referenced so that OnEnable can subscribe again. Drag and speed are
// cleared, so the view does not resume an old motion when enabled.
void ScrollRect::OnDisable() {
    UiBehaviour::OnDisable();
    if (Scrollbar* b = m_HBar.Get()) b->OnValueChanged.Remove(m_HBarSub);
    if (Scrollbar* b = m_VBar.Get()) b->OnValueChanged.Remove(m_VBarSub);
    m_HBarSub = m_VBarSub = {};
    m_Dragging = false;
    m_Scrolling = false;
    m_Velocity = {};
}

void ScrollRect::UpdateBounds() {
    RectTransform& view = ViewRect();
    Rect vr = view.LocalRect();
    m_ViewBounds = {{vr.x, vr.y}, {vr.x + vr.w, vr.y + vr.h}};
    RectTransform* content = m_Content.Get();
    if (!content) {
        m_ContentBounds = m_ViewBounds;
        return;
    }
    // The content's corners in the viewport's space.
    Affine2 m = view.LocalToCanvas().Inverse() * content->LocalToCanvas();
    Rect cr = content->LocalRect();
    Vec2 p[4] = {m.Apply({cr.x, cr.y}), m.Apply({cr.x + cr.w, cr.y}), m.Apply({cr.x, cr.y + cr.h}),
                 m.Apply({cr.x + cr.w, cr.y + cr.h})};
    // The box around all four corners, since a rotated content has its extremes at any of them.
    Bounds b{p[0], p[0]};
    for (auto& q : p) {
        b.Min = {std::min(b.Min.x, q.x), std::min(b.Min.y, q.y)};
        b.Max = {std::max(b.Max.x, q.x), std::max(b.Max.y, q.y)};
    }
    // Content smaller than the view behaves as if it filled the view, aligned by its pivot.
    Vec2 size = b.Size(), centre = (b.Min + b.Max) * 0.5f, pivot = content->Pivot();
    Vec2 excess = m_ViewBounds.Size() - size;
    for (int a = 0; a < 2; ++a) {
        if (At(excess, a) > 0) {
            // Example: in a view from 0 to 100, content from 40 to 100 with pivot 1 has an excess
            // of 40. Its centre moves from 70 to 50 and its size becomes 100, so the bounds match
            // the view and no correction is asked for.
            At(centre, a) -= At(excess, a) * (At(pivot, a) - 0.5f);
            At(size, a) = At(m_ViewBounds.Size(), a);
        }
    }
    m_ContentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// The correction that would bring the content back to the view's edges if it moved by delta. With
// the view at 0 to 100 and the content at 0 to 300, a delta of 20 leaves a gap at the low side and
// gives -20. The left edge is tested first horizontally, the top edge first vertically.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (Movement == MovementType::Unrestricted) return offset;
    Vec2 min = m_ContentBounds.Min + delta, max = m_ContentBounds.Max + delta;
    if (Horizontal) {
        if (min.x > m_ViewBounds.Min.x)
            offset.x = m_ViewBounds.Min.x - min.x;
        else if (max.x < m_ViewBounds.Max.x)
            offset.x = m_ViewBounds.Max.x - max.x;
    }
    if (Vertical) {
        if (max.y < m_ViewBounds.Max.y)
            offset.y = m_ViewBounds.Max.y - max.y;
        else if (min.y > m_ViewBounds.Min.y)
            offset.y = m_ViewBounds.Min.y - min.y;
    }
    return offset;
}

// An axis that is switched off keeps its current position, whatever the caller computed.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    Vec2 cur = content->AnchoredPosition();
    if (!Horizontal) p.x = cur.x;
    if (!Vertical) p.y = cur.y;
    if (!(p == cur)) {
        content->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.PointerId != Input::MOUSE_POINTER && e.PointerId != 1) return; // primary pointer only
    m_Velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !m_Content) return;
    UpdateBounds();
    m_PointerStart = {};
    ViewRect().ScreenPointToLocal(e.Position, m_PointerStart);
    // OnDrag works from these two start points rather than from the previous event, so rounding
    // does not add up over a long drag.
    m_ContentStart = m_Content->AnchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_Dragging || !m_Content) return;
    Vec2 local;
    if (!ViewRect().ScreenPointToLocal(e.Position, local)) return;
    UpdateBounds();
    Vec2 pos = m_ContentStart + (local - m_PointerStart);
    Vec2 offset = CalculateOffset(pos - m_Content->AnchoredPosition());
    pos += offset;
    // Adding offset has put the content exactly on the edge; Elastic then lets part of the pull
    // back out. In a view of 200 dragged 100 too far, offset is -100 and the content ends about 43
    // past the edge.
    if (Movement == MovementType::Elastic) {
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, m_ViewBounds.Size().x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, m_ViewBounds.Size().y);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    m_Dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !m_Content) return;
    UpdateBounds();
    Vec2 delta = e.ScrollDelta;
    // Wheel up shows what lies above: the content moves down.
    delta.y *= -1;
    // A view that scrolls along one axis takes whichever wheel axis moved more, so a sideways
    // wheel also scrolls a vertical list.
    if (Vertical && !Horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (Horizontal && !Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (!(e.ScrollDelta == Vec2{})) m_Scrolling = true;
    Vec2 pos = m_Content->AnchoredPosition() + delta * ScrollSensitivity;
    // Elastic views may pass the edge here; the spring in Step pulls them back.
    if (Movement == MovementType::Clamped) pos += CalculateOffset(pos - m_Content->AnchoredPosition());
    SetContentAnchoredPosition(pos);
}

void ScrollRect::LateUpdate() {
    Step(Time::UnscaledDeltaTime());
}

// The order matters: the content is settled first, then a drag's speed is measured against the
// previous position, and m_PrevPosition is overwritten last.
void ScrollRect::Step(float dt) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    UpdateBounds();
    Vec2 offset = CalculateOffset({});
    if (!m_Dragging && (!(offset == Vec2{}) || !(m_Velocity == Vec2{})) && dt > 0) {
        Vec2 pos = content->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (Movement == MovementType::Elastic && At(offset, a) != 0) {
                float speed = At(m_Velocity, a);
                // The spring is three times slower in a step that follows wheel input, so it
                // fights the wheel less.
                float smooth = m_Scrolling ? Elasticity * 3.0f : Elasticity;
                At(pos, a) = SmoothDamp(At(pos, a), At(pos, a) + At(offset, a), speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(m_Velocity, a) = speed;
            } else if (Inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 is 135 after one second, however many steps that took.
                At(m_Velocity, a) *= std::pow(DecelerationRate, dt);
                if (std::fabs(At(m_Velocity, a)) < 1) At(m_Velocity, a) = 0;
                At(pos, a) += At(m_Velocity, a) * dt;
            } else {
                At(m_Velocity, a) = 0;
            }
        }
        if (Movement == MovementType::Clamped) {
            // The offset from the start of the step is stale once inertia has moved pos, so it is
            // computed again for the new position.
            offset = CalculateOffset(pos - content->AnchoredPosition());
            pos += offset;
        }
        SetContentAnchoredPosition(pos);
    }
    if (m_Dragging && Inertia && dt > 0) {
        Vec2 v = (content->AnchoredPosition() - m_PrevPosition) / dt;
        // Blending smooths out uneven pointer events: with a dt of 0.02 the speed moves a fifth of
        // the way to the latest measurement. This is the speed the content keeps on release.
        m_Velocity = {Lerp(m_Velocity.x, v.x, dt * 10), Lerp(m_Velocity.y, v.y, dt * 10)};
    }
    bool changed =
        !m_HasPrev || !(m_ViewBounds.Min == m_PrevViewBounds.Min) ||
        !(m_ViewBounds.Max == m_PrevViewBounds.Max) || !(m_ContentBounds.Min == m_PrevContentBounds.Min) ||
        !(m_ContentBounds.Max == m_PrevContentBounds.Max) || !(content->AnchoredPosition() == m_PrevPosition);
    if (changed) {
        UpdateScrollbars(CalculateOffset({}));
        // The first step sets up the bars and records a baseline without notifying. Later the bars
        // are updated before the event is raised.
        if (m_HasPrev) OnValueChanged.Invoke(NormalizedPosition());
        m_PrevPosition = content->AnchoredPosition();
        m_PrevViewBounds = m_ViewBounds;
        m_PrevContentBounds = m_ContentBounds;
        m_HasPrev = true;
    }
    m_Scrolling = false;
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
    m_UpdatingBars = true;
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = a == 0 ? m_HBar.Get() : m_VBar.Get();
        if (!bar) continue;
        float contentSize = At(m_ContentBounds.Size(), a);
        float viewSize = At(m_ViewBounds.Size(), a);
        // The handle shrinks while the content is pulled past an edge: a view of 100 over 400
        // gives 0.25, and with an offset of 20 it gives 80 / 400 = 0.2.
        if (contentSize > 0)
            bar->SetSize(Clamp01((viewSize - std::fabs(At(offset, a))) / contentSize));
        else
            bar->SetSize(1);
        bar->SetValueWithoutNotify(a == 0 ? HorizontalNormalizedPosition() : VerticalNormalizedPosition());
        ScrollbarVisibility vis = a == 0 ? HorizontalVisibility : VerticalVisibility;
        if (vis != ScrollbarVisibility::Permanent) {
            // UpdateBounds has grown small content to the view's size, so content that fits
            // compares as equal; the margin absorbs rounding.
            bool needed = contentSize > viewSize + 0.01f;
            if (bar->Owner().ActiveSelf() != needed) bar->Owner().SetActive(needed);
        }
    }
    m_UpdatingBars = false;
}

float ScrollRect::HorizontalNormalizedPosition() {
    UpdateBounds();
    float c = m_ContentBounds.Size().x, v = m_ViewBounds.Size().x;
    // With nothing hidden the division below would be by about zero, so the result is one end or
    // the other. Otherwise, a view at 0 to 100 over content at -150 to 150 gives 150 / 200 = 0.75.
    if (c <= v + 0.001f) return m_ViewBounds.Min.x > m_ContentBounds.Min.x ? 1.0f : 0.0f;
    return (m_ViewBounds.Min.x - m_ContentBounds.Min.x) / (c - v);
}

float ScrollRect::VerticalNormalizedPosition() {
    UpdateBounds();
    float c = m_ContentBounds.Size().y, v = m_ViewBounds.Size().y;
    if (c <= v + 0.001f) return m_ViewBounds.Min.y > m_ContentBounds.Min.y ? 1.0f : 0.0f;
    return (m_ViewBounds.Min.y - m_ContentBounds.Min.y) / (c - v);
}

Vec2 ScrollRect::NormalizedPosition() {
    return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// The inverse of the normalized getters: value 0.75 with 200 hidden puts the content's low edge
// 150 below the view's. The value is not clamped, and the position is set directly, so this also
// moves an axis whose Horizontal or Vertical flag is off.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    UpdateBounds();
    float hidden = At(m_ContentBounds.Size(), axis) - At(m_ViewBounds.Size(), axis);
    float minPos = At(m_ViewBounds.Min, axis) - value * hidden;
    Vec2 pos = content->AnchoredPosition();
    float target = At(pos, axis) + minPos - At(m_ContentBounds.Min, axis);
    if (std::fabs(At(pos, axis) - target) > 0.01f) {
        At(pos, axis) = target;
        content->SetAnchoredPosition(pos);
        // Speed left on this axis would carry the content away from the position just set; the
        // other axis keeps its motion.
        m_Velocity = axis == 0 ? Vec2{0, m_Velocity.y} : Vec2{m_Velocity.x, 0};
        UpdateBounds();
    }
}

UiBehaviour* ScrollRect::CloneTo(GameObject& dst) const {
    return CloneAs<ScrollRect>(dst);
}

void ScrollRect::CopySettings(const UiBehaviour& from) {
    UiBehaviour::CopySettings(from);
    // Copies the setup alone; speed, drag state and subscriptions stay this object's own.
    static_cast<ScrollRectSettings&>(*this) = static_cast<const ScrollRect&>(from);
}

bool ScrollRect::SameSettings(const UiBehaviour& other) const {
    if (!UiBehaviour::SameSettings(other)) return false;
    const ScrollRectSettings& mine = *this;
    const ScrollRectSettings& theirs = static_cast<const ScrollRect&>(other);
    return mine == theirs;
}

void ScrollRect::RemapClone(const UiCloneMap& map) {
    m_Content = map.Map(m_Content);
    m_Viewport = map.Map(m_Viewport);
    // Scroll bars re-subscribe for the copies.
    Scrollbar* h = map.Map(m_HBar).Get();
    Scrollbar* v = map.Map(m_VBar).Get();
    m_HBar = nullptr;
    m_VBar = nullptr;
    m_HBarSub = m_VBarSub = {};
    SetHorizontalScrollbar(h);
    SetVerticalScrollbar(v);
}

} // namespace zv
