/*
 * Draws a texture, or the current target of a camera texture, through a UV rectangle and reports
 * its size to layout. The two sources exclude each other: setting one clears the other. Images
 * with a camera texture are also kept in one shared list, read through CameraViews, and Listed
 * keeps that list in step whenever the source changes, settings are copied or the image is
 * destroyed.
 */
#include "engine/ui/widgets/RawImage.h"

#include "engine/ui/UiSystem.h"

#include "engine/render/CameraTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"

namespace zv {

const Texture* RawImage::GetTexture() const {
    // Setting a camera texture clears m_Texture, so a destroyed one shows nothing.
    if (const CameraTexture* camera = m_Camera.Get()) return camera->Target();
    return m_Texture;
}

namespace {
std::vector<RawImage*>& Views() {
    static std::vector<RawImage*> views;
    return views;
}
} // namespace

const std::vector<RawImage*>& RawImage::CameraViews() {
    return Views();
}

void RawImage::Listed(bool listed) {
    auto& views = Views();
    if (listed && m_ViewIndex < 0) {
        m_ViewIndex = static_cast<int>(views.size());
        views.push_back(this);
    } else if (!listed && m_ViewIndex >= 0) {
        // Removal swaps the last entry into the freed slot, so it needs no search: with three
        // views, removing index 0 moves the one at 2 to 0. m_ViewIndex is reset last because last
        // may be this very image.
        RawImage* last = views.back();
        views[static_cast<std::size_t>(m_ViewIndex)] = last;
        last->m_ViewIndex = m_ViewIndex;
        views.pop_back();
        m_ViewIndex = -1;
    }
}

// A picture's size is an element's preferred size.
void RawImage::SetTexture(const Texture* texture) {
    UiSystem::MarkLayoutDirty();
    m_Texture = texture;
    m_Camera.Reset();
    Listed(false);
}

void RawImage::SetUvRect(Rect uv) {
    UiSystem::MarkLayoutDirty();
    m_Uv = uv;
}

void RawImage::SetCameraTexture(CameraTexture* source) {
    UiSystem::MarkLayoutDirty();
    m_Camera = source;
    m_Texture = nullptr;
    Listed(source != nullptr);
}

// The list holds raw pointers, so the image has to leave it before it goes away.
void RawImage::OnDestroy() {
    Listed(false);
    UiGraphic::OnDestroy();
}

void RawImage::Draw(UiDrawContext& ctx) {
    const Texture* texture = GetTexture();
    if (!texture) return;
    float w = float(texture->Width()), h = float(texture->Height());
    // UVs become texture pixels: on a 256 wide texture, x 0.25 and w 0.5 give a source starting at
    // 64, 128 wide.
    Rect src{m_Uv.x * w, m_Uv.y * h, m_Uv.w * w, m_Uv.h * h};
    UiDraw::Quad(ctx.Target, ctx.ToScreen, ctx.Local, texture, &src, DrawColor(ctx.GroupAlpha));
}

float RawImage::PreferredSize(int axis) const {
    const Texture* texture = GetTexture();
    if (!texture) return -1;
    return axis == 0 ? float(texture->Width()) * m_Uv.w : float(texture->Height()) * m_Uv.h;
}

UiBehaviour* RawImage::CloneTo(GameObject& dst) const {
    return CloneAs<RawImage>(dst);
}

void RawImage::CopySettings(const UiBehaviour& from) {
    UiGraphic::CopySettings(from);
    static_cast<RawImageSettings&>(*this) = static_cast<const RawImage&>(from);
    // m_ViewIndex is not part of the settings, so the listing is brought in line with the camera
    // just copied.
    Listed(m_Camera.Get() != nullptr);
}

bool RawImage::SameSettings(const UiBehaviour& other) const {
    if (!UiGraphic::SameSettings(other)) return false;
    const RawImageSettings& mine = *this;
    const RawImageSettings& theirs = static_cast<const RawImage&>(other);
    return mine == theirs;
}

} // namespace zv
