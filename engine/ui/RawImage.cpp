/*
 * Shows a region of a texture by scaling the UV fractions to texture pixels; the preferred size
 * comes from the same scaling.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"

namespace zv {

void RawImage::Draw(UiDrawContext& ctx) {
    if (!m_Texture) return;
    float w = float(m_Texture->Width()), h = float(m_Texture->Height());
    // A 256x128 texture with UV {0.5, 0, 0.5, 1} gives the source {128, 0, 128, 128}.
    Rect src{m_Uv.x * w, m_Uv.y * h, m_Uv.w * w, m_Uv.h * h};
    UiDraw::Quad(ctx.Target, ctx.ToScreen, ctx.Local, m_Texture, &src, DrawColor(ctx.GroupAlpha));
}

float RawImage::PreferredSize(int axis) const {
    if (!m_Texture) return -1;
    return axis == 0 ? float(m_Texture->Width()) * m_Uv.w : float(m_Texture->Height()) * m_Uv.h;
}

UiBehaviour* RawImage::CloneTo(GameObject& dst) const {
    RawImage* i = dst.AddComponent<RawImage>();
    i->CopyGraphic(*this);
    // The clone shares the texture. The pointer is not owned here, so the texture must outlive
    // both images.
    i->m_Texture = m_Texture;
    i->m_Uv = m_Uv;
    return i;
}

} // namespace zv
