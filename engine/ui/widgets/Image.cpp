/*
 * Draws a rectangle of colour or picture, whole or partly filled. The picture comes either from a
 * sprite path, looked up at draw time by Resolve, or from a texture handed in through SetTexture;
 * m_Direct tells which. Draw works out the visible part of the rectangle and the matching part of
 * the picture, and leaves pie fills to DrawRadial. Because a sprite's size may become known only
 * at the first draw, Resolve asks for a new layout when its result changes.
 */
#include "engine/ui/widgets/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiSystem.h"

namespace zv {

// A picture's size is an element's preferred size.
void Image::SetSprite(UiSprite sprite) {
    UiSystem::MarkLayoutDirty();
    m_Sprite = std::move(sprite);
    m_Texture = nullptr;
    m_Resolved = nullptr;
    // Clearing the renderer makes the next Resolve look the new path up.
    m_ResolvedBy = nullptr;
    m_Direct = false;
}

void Image::SetTexture(const Texture* texture, const Rect* source) {
    UiSystem::MarkLayoutDirty();
    m_Sprite = UiSprite{};
    if (source) {
        m_Sprite.Source = *source;
        m_Sprite.HasSource = true;
    }
    // Only the pointer is kept, so the texture must outlive its use by this image.
    m_Texture = texture;
    m_Direct = true;
}

const Texture* Image::Resolve(Renderer& r) {
    if (m_Direct) return m_Texture;
    if (m_Sprite.Empty()) return nullptr;
    // Looked up once per sprite and renderer, not every frame.
    if (m_ResolvedBy != &r) {
        const Texture* resolved = r.LoadTexture(m_Sprite.Path);
        if (resolved != m_Resolved) UiSystem::MarkLayoutDirty();
        m_Resolved = resolved;
        m_ResolvedBy = &r;
    }
    return m_Resolved;
}

// A source rectangle decides the size even before the texture is loaded. The result is -1 when
// there is neither a source nor a texture to measure.
float Image::PreferredSize(int axis) const {
    if (m_Sprite.HasSource) return axis == 0 ? m_Sprite.Source.w : m_Sprite.Source.h;
    if (const Texture* t = m_Direct ? m_Texture : m_Resolved)
        return float(axis == 0 ? t->Width() : t->Height());
    return -1;
}

void Image::Draw(UiDrawContext& ctx) {
    Color color = DrawColor(ctx.GroupAlpha);
    // This comes before Resolve, so a fully transparent image does not load its picture.
    if (color.a <= 0) return;
    const Texture* tex = Resolve(ctx.Target);
    if (!m_Sprite.Empty() && !tex) return; // a missing picture draws nothing (logged once)
    Rect local = ctx.Local;
    Rect src = m_Sprite.HasSource ? m_Sprite.Source
                                  : Rect{0, 0, tex ? float(tex->Width()) : 0, tex ? float(tex->Height()) : 0};
    // Fitting comes before filling, so the fill amount is a share of the fitted picture, not of
    // the whole element.
    if (PreserveAspect && tex) local = UiDraw::FitAspect(local, src);
    if (m_Type == ImageType::Filled) {
        if (m_FillAmount <= 0) return;
        if (m_Method == FillMethod::Radial360) {
            DrawRadial(ctx, tex, src, color);
            return;
        }
        float f = m_FillAmount;
        if (m_Method == FillMethod::Horizontal) {
            if (FillOrigin == 1) {
                // Rectangle and source are cut by the same share, so the picture is cropped, not
                // squeezed. At a quarter from the right, a width of 100 starts at 75 and is 25
                // wide. The shift needs the full width, so it comes before the scaling.
                local.x += local.w * (1 - f);
                src.x += src.w * (1 - f);
            }
            local.w *= f;
            src.w *= f;
        } else {
            // Local y points up, texture rows down.
            if (FillOrigin == 1)
                local.y += local.h * (1 - f);
            else
                src.y += src.h * (1 - f);
            local.h *= f;
            src.h *= f;
        }
    }
    UiDraw::Quad(ctx.Target, ctx.ToScreen, local, tex, tex ? &src : nullptr, color);
}

void Image::DrawRadial(UiDrawContext& ctx, const Texture* tex, const Rect& src, Color color) {
    const Rect& r = ctx.Local;
    Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    // Start angle of each origin (bottom, right, top, left), y up.
    static constexpr float START[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = START[std::clamp(FillOrigin, 0, 3)];
    // With y up, angles grow anticlockwise, so a clockwise sweep is negative: a quarter from the
    // top runs from 90 to 0 degrees.
    float sweep = 360.0f * m_FillAmount * (FillClockwise ? -1.0f : 1.0f);
    // Follows a ray from the centre to whichever side it meets first. In a 100 by 50 rectangle, 45
    // degrees meets the top side, 25 right of and 25 above the centre. The 1e9 stands in for a
    // side the ray runs parallel to and avoids a division by zero.
    auto edge = [&](float deg) {
        float a = deg * DEG2RAD, dx = std::cos(a), dy = std::sin(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        return Vec2{c.x + dx * t, c.y + dy * t};
    };
    if (!tex) {
        // A fan from the centre; corners are passed through so the edge stays straight.
        Vec2 pts[64];
        int n = 0;
        pts[n++] = c;
        // One step per 9 degrees at most: a full circle takes 40 steps, so 41 edge points and the
        // centre fit in the array.
        int steps = std::max(1, int(std::ceil(std::fabs(sweep) / 9.0f)));
        for (int i = 0; i <= steps && n < 64; ++i)
            pts[n++] = edge(start + sweep * float(i) / float(steps));
        UiDraw::Polygon(ctx.Target, ctx.ToScreen, pts, n, color);
        return;
    }
    // Sprites: thin strips across the rectangle, each clipped to the swept angle at its centre.
    // Strips overlap by a pixel so that rounding leaves no seams between them.
    constexpr int STRIPS = 48;
    float sx = ctx.ToScreen.ApplyVector({1, 0}).Length();
    // One screen pixel in local units: at a scale of 2 it is 0.5.
    float overlap = sx > 1e-6f ? 1.0f / sx : 0.0f;
    for (int i = 0; i < STRIPS; ++i) {
        float x0 = r.x + r.w * float(i) / STRIPS, x1 = r.x + r.w * float(i + 1) / STRIPS;
        float xm = (x0 + x1) * 0.5f;
        // Rows of the strip inside the sweep, sampled along its height.
        constexpr int ROWS = 48;
        int runStart = -1;
        // The extra pass at j == ROWS counts as outside, which closes a run that reaches the top
        // of the strip. A strip can hold two runs, when the missing wedge cuts through its middle.
        for (int j = 0; j <= ROWS; ++j) {
            bool inside = false;
            if (j < ROWS) {
                float ym = r.y + r.h * (float(j) + 0.5f) / ROWS;
                float a = std::atan2(ym - c.y, xm - c.x) * RAD2DEG - start;
                if (FillClockwise) a = -a;
                // Adding 720 keeps the value positive, so fmod gives 0 up to 360. Clockwise from
                // the top, a point to the right is at 90 and a point to the left at 270, which a
                // half fill leaves out.
                a = std::fmod(a + 720.0f, 360.0f);
                inside = a <= 360.0f * m_FillAmount;
            }
            if (inside && runStart < 0) runStart = j;
            if (!inside && runStart >= 0) {
                float y0 = r.y + r.h * float(runStart) / ROWS, y1 = r.y + r.h * float(j) / ROWS;
                Rect part{x0, y0, std::min(x1 + overlap, r.x + r.w) - x0, y1 - y0};
                // The source row is measured from the top, because local y points up and texture
                // rows go down.
                Rect s{src.x + src.w * (x0 - r.x) / r.w, src.y + src.h * (1 - (y1 - r.y) / r.h),
                       src.w * (x1 - x0) / r.w, src.h * (y1 - y0) / r.h};
                UiDraw::Quad(ctx.Target, ctx.ToScreen, part, tex, &s, color);
                runStart = -1;
            }
        }
    }
}

UiBehaviour* Image::CloneTo(GameObject& dst) const {
    return CloneAs<Image>(dst);
}

void Image::CopySettings(const UiBehaviour& from) {
    UiGraphic::CopySettings(from);
    static_cast<ImageSettings&>(*this) = static_cast<const Image&>(from);
}

bool Image::SameSettings(const UiBehaviour& other) const {
    if (!UiGraphic::SameSettings(other)) return false;
    const ImageSettings& mine = *this;
    const ImageSettings& theirs = static_cast<const Image&>(other);
    return mine == theirs;
}

} // namespace zv
