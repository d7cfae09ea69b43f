/*
 * Draws the world through separate cameras into textures, one per component, with RenderAll
 * walking a shared list of the enabled ones. Each component knows its slot in that list, so
 * removal is quick but does not keep the order. The texture is made on demand and its renderer is
 * remembered by id, not by pointer, because that renderer may be gone when the texture is
 * released.
 */
#include "engine/render/CameraTexture.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"

namespace zv {

namespace {
std::vector<CameraTexture*>& LiveList() {
    static std::vector<CameraTexture*> live;
    return live;
}
} // namespace

CameraTexture::~CameraTexture() {
    // A component destroyed while still enabled would otherwise leave a dangling pointer in the
    // list.
    if (m_LiveIndex >= 0) OnDisable();
    ReleaseTarget();
}

const std::vector<CameraTexture*>& CameraTexture::Live() {
    return LiveList();
}

void CameraTexture::OnEnable() {
    auto& live = LiveList();
    m_LiveIndex = static_cast<int>(live.size());
    live.push_back(this);
}

void CameraTexture::OnDisable() {
    auto& live = LiveList();
    if (m_LiveIndex < 0) return;
    CameraTexture* last = live.back();
    // The last entry fills the gap and learns its new slot. When this component is itself the
    // last, these writes change nothing, and its index must become -1 only after them.
    live[static_cast<std::size_t>(m_LiveIndex)] = last;
    last->m_LiveIndex = m_LiveIndex;
    live.pop_back();
    m_LiveIndex = -1;
}

void CameraTexture::OnDestroy() {
    ReleaseTarget();
}

void CameraTexture::ReleaseTarget() {
    // The renderer may have gone first (a driver closed before the scene was cleared); its
    // targets went with it.
    if (m_Target)
        if (Renderer* owner = Renderer::FromId(m_RendererId)) owner->ReleaseRenderTarget(m_Target);
    // Cleared even when the owner is gone, since the pointer no longer leads to a texture.
    m_Target = nullptr;
    m_RendererId = 0;
}

void CameraTexture::SetSize(int width, int height) {
    // Only the wanted size changes here; the next Render resizes the texture to match.
    m_Width = std::max(1, width);
    m_Height = std::max(1, height);
}

void CameraTexture::Render(Renderer& renderer, WorldRenderer& world) {
    if (!renderer.HasBackend()) return;
    // A target made by another renderer cannot be reused, so it goes back to its owner and a new
    // one is made below.
    if (m_Target && m_RendererId != renderer.Id()) ReleaseTarget();
    if (!m_Target) {
        m_Target = renderer.CreateRenderTarget(m_Width, m_Height);
        // With no target stored, the next Render tries again.
        if (!m_Target) return;
        m_RendererId = renderer.Id();
    } else if (m_Target->Width() != m_Width || m_Target->Height() != m_Height) {
        renderer.ResizeRenderTarget(m_Target, m_Width, m_Height);
    }
    // Read before the switch, so that drawing can return to whatever target was in use.
    const Texture* previous = renderer.CurrentRenderTarget();
    if (!renderer.SetRenderTarget(m_Target)) return;
    renderer.Clear(m_Background);
    world.DrawAll(renderer, m_Camera);
    renderer.SetRenderTarget(previous);
}

void CameraTexture::RenderAll(Renderer& renderer, WorldRenderer& world) {
    if (!renderer.HasBackend()) return;
    // By index: should drawing enable or disable one, the list may change under the loop.
    auto& live = LiveList();
    // The size is read again on each pass, so components added while drawing are reached and a
    // shortened list is not overrun.
    for (std::size_t i = 0; i < live.size(); ++i)
        live[i]->Render(renderer, world);
}

} // namespace zv
