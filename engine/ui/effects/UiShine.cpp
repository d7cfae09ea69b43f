/*
 * Moves a slanted band of light across the target over time. Play resets the clock, Tick turns
 * elapsed time into a location from 0 to 1, and DrawEffect draws the target and then the band at
 * that location, cut to the element's rectangle by four ClipEdge passes. At either end of the
 * range no band is drawn.
 */
#include "engine/ui/effects/UiShine.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiDraw.h"

namespace zv {

namespace {

// Keeps the part of a convex polygon on the inner side of one rectangle edge.
int ClipEdge(const Vec2* in, int n, Vec2* out, int axis, float bound, bool keepBelow) {
    // A convex polygon gains at most one corner per pass, so four corners become at most eight and
    // fit the caller's arrays of 12. Empty input stays empty.
    int m = 0;
    auto inside = [&](Vec2 p) {
        float v = axis == 0 ? p.x : p.y;
        return keepBelow ? v <= bound : v >= bound;
    };
    for (int i = 0; i < n; ++i) {
        Vec2 a = in[i], b = in[(i + 1) % n];
        bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) {
            float va = axis == 0 ? a.x : a.y, vb = axis == 0 ? b.x : b.y;
            // The ends lie on different sides of the bound, so vb - va cannot be zero.
            float t = (bound - va) / (vb - va);
            out[m++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return m;
}

} // namespace

void UiShine::OnEnable() {
    UiEffectGraphic::OnEnable();
    if (PlayOnEnable) Play();
}

void UiShine::Play() {
    m_Elapsed = 0;
    m_Location = 0;
    m_Playing = true;
}

void UiShine::Tick() {
    if (!m_Playing) return;
    m_Elapsed += Mode == TimeMode::Real ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    float d = Duration > 0 ? Duration : 1e-3f;
    // The loop delay follows the sweep: with duration 1 and delay 2, the location stays at 1 from
    // second 1 to second 3, which hides the band.
    if (m_Elapsed >= d + LoopDelay) {
        if (!Loop) {
            m_Location = 1;
            m_Playing = false;
            return;
        }
        // The remainder keeps the overshoot, so 3.1 seconds restarts at 0.1 and the rhythm does
        // not drift.
        m_Elapsed = std::fmod(m_Elapsed, d + LoopDelay);
    }
    m_Location = Clamp01(m_Elapsed / d);
}

void UiShine::DrawEffect(UiDrawContext& ctx, UiGraphic& target) {
    DrawTarget(target, ctx);
    const Rect& r = ctx.Local;
    // The target's drawn alpha is a factor, so the shine fades along with the graphic.
    float alpha = ShineColor.a * target.DrawColor(ctx.GroupAlpha).a * Tint().a * GetColor().a;
    if (alpha <= 0 || r.w <= 0 || r.h <= 0 || m_Location <= 0 || m_Location >= 1) return;
    float rad = Rotation * DEG2RAD;
    Vec2 along{std::sin(rad), std::cos(rad)}; // the band's own direction, near upright
    Vec2 across{along.y, -along.x};
    float halfW = Width * r.w * 0.5f;
    // Starts wholly left of the rectangle and ends wholly right of it, slant included.
    float reach = std::fabs(along.x) / std::max(std::fabs(along.y), 0.2f) * r.h * 0.5f + halfW;
    // With rotation 0, a 100 wide rectangle at x 0 and Width 0.2, the centre travels from -10 to
    // 110.
    float cx = Lerp(r.x - reach, r.x + r.w + reach, m_Location);
    Vec2 c{cx, r.y + r.h * 0.5f};
    float len = r.w + r.h;
    Vec2 band[4] = {{c.x - across.x * halfW - along.x * len, c.y - across.y * halfW - along.y * len},
                    {c.x + across.x * halfW - along.x * len, c.y + across.y * halfW - along.y * len},
                    {c.x + across.x * halfW + along.x * len, c.y + across.y * halfW + along.y * len},
                    {c.x - across.x * halfW + along.x * len, c.y - across.y * halfW + along.y * len}};
    Vec2 a[12], b[12];
    // ClipEdge reads one array while writing the other, so the passes alternate between a and b,
    // and the fourth leaves its result in b.
    int n = ClipEdge(band, 4, a, 0, r.x, false);
    n = ClipEdge(a, n, b, 0, r.x + r.w, true);
    n = ClipEdge(b, n, a, 1, r.y, false);
    n = ClipEdge(a, n, b, 1, r.y + r.h, true);
    UiDraw::Polygon(ctx.Target, ctx.ToScreen, b, n, {ShineColor.r, ShineColor.g, ShineColor.b, alpha});
}

UiBehaviour* UiShine::CloneTo(GameObject& dst) const {
    return CloneAs<UiShine>(dst);
}

void UiShine::CopySettings(const UiBehaviour& from) {
    UiEffectGraphic::CopySettings(from);
    static_cast<UiShineSettings&>(*this) = static_cast<const UiShine&>(from);
}

bool UiShine::SameSettings(const UiBehaviour& other) const {
    if (!UiEffectGraphic::SameSettings(other)) return false;
    const UiShineSettings& mine = *this;
    const UiShineSettings& theirs = static_cast<const UiShine&>(other);
    return mine == theirs;
}

} // namespace zv
