/*
 * Paints the draw list that UiSystem builds. DrawAll passes the screen size and the default camera
 * on first, because the layout depends on them, then updates the layout, renders the camera
 * textures at the sizes it gave, and draws the items in list order. The clip and the letterbox
 * edges round to whole pixels the same way, so bars and content meet without a gap.
 */
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <cmath>

#include "engine/anim/ArmatureComponent.h"
#include "engine/render/CameraTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/RawImage.h"

namespace zv {

namespace {

Color s_Letterbox = Color::Black();
// Not owned: the world set here must stay alive until it is replaced or set back to nullptr.
WorldRenderer* s_CameraWorld = nullptr;

WorldRenderer& OwnCameraWorld() {
    static WorldRenderer world;
    // A static initialiser runs once, so the source is added a single time however often this is
    // called.
    static const bool sourced = [] {
        // Interface armatures are drawn by their elements, not by cameras.
        world.AddArmatureSource<ArmatureComponent, ArmatureQuad>(
            [](const ArmatureComponent& a) { return a.Flavour() == ArmatureFlavour::World; });
        return true;
    }();
    (void)sourced;
    return world;
}

void SetClip(Renderer& r, const Rect* clip) {
    if (!r.HasBackend()) return;
    if (!clip) {
        SDL_RenderSetClipRect(r.Native(), nullptr);
        return;
    }
    // Whole pixels that lie inside the clip.
    int x0 = int(std::ceil(clip->x - 0.001f)), y0 = int(std::ceil(clip->y - 0.001f));
    // The 0.001 absorbs float error: an edge at 10.0004 still starts at pixel 10. A clip from 10.4
    // to 30.4 covers pixels 11 to 29, 19 wide. One from 10.2 to 10.7 holds no whole pixel, and its
    // width of -1 is raised to 0.
    int x1 = int(std::floor(clip->x + clip->w + 0.001f)), y1 = int(std::floor(clip->y + clip->h + 0.001f));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (rect.w == 0 || rect.h == 0) rect = {-1, -1, 1, 1}; // SDL treats an empty rect as "no clip"
    SDL_RenderSetClipRect(r.Native(), &rect);
}

} // namespace

void UiRenderer::SetLetterboxColor(Color c) {
    s_Letterbox = c;
}

Color UiRenderer::LetterboxColor() {
    return s_Letterbox;
}

void UiRenderer::SetCameraWorld(WorldRenderer* world) {
    s_CameraWorld = world;
}

void UiRenderer::RenderCameraViews(Renderer& renderer) {
    if (!renderer.HasBackend()) return;
    WorldRenderer& world = s_CameraWorld ? *s_CameraWorld : OwnCameraWorld();
    // By index: rendering may not change the list, but a listener of the world might.
    const auto& views = RawImage::CameraViews();
    for (std::size_t i = 0; i < views.size(); ++i) {
        RawImage* image = views[i];
        CameraTexture* camera = image->GetCameraTexture();
        if (!camera || !image->IsActiveAndEnabled() || !camera->IsActiveAndEnabled()) continue;
        const RectTransform& rt = image->GetRectTransform();
        const Rect px = UiDraw::ScreenBounds(rt.ScreenMatrix(), rt.CachedRect());
        // The texture follows the image's size on the window, so it stays sharp on a resize.
        camera->SetSize(int(std::lround(px.w)), int(std::lround(px.h)));
        camera->Render(renderer, world);
    }
}

void UiRenderer::DrawAll(Renderer& renderer, const Camera2D* worldCamera) {
    if (renderer.HasBackend())
        UiSystem::SetScreenSize({float(renderer.OutputWidth()), float(renderer.OutputHeight())});
    if (worldCamera) UiSystem::SetDefaultWorldCamera(worldCamera);
    UiSystem::UpdateLayout();
    // Layout has run by now even without a backend, so pointer hits still find an up-to-date list.
    if (!renderer.HasBackend()) return;
    RenderCameraViews(renderer);

    const auto& items = UiSystem::DrawList();
    const auto& clips = UiSystem::ClipRects();
    // Clip indices start at 0 and -1 means no clip, so -2 matches no item and the first one sets
    // its clip. After that the clip changes only when the index does.
    int currentClip = -2;
    bool anyOverlay = false;
    Rect overlayArea;
    for (const UiDrawItem& item : items) {
        if (item.Clip != currentClip) {
            SetClip(renderer, item.Clip >= 0 ? &clips[std::size_t(item.Clip)] : nullptr);
            currentClip = item.Clip;
        }
        if (item.Canvas->Mode() == UiCanvas::RenderMode::ScreenOverlay && !anyOverlay) {
            anyOverlay = true;
            overlayArea = item.Canvas->ScreenRect();
        }
        UiGraphic* g = item.Graphic;
        UiDrawContext ctx{renderer, g->GetRectTransform().ScreenMatrix(), g->GetRectTransform().CachedRect(),
                          item.Alpha};
        g->Draw(ctx);
    }
    // The bars lie outside the overlay's clip, so it has to be lifted before they are painted.
    SetClip(renderer, nullptr);
    if (!anyOverlay || s_Letterbox.a <= 0) return;
    float w = float(renderer.OutputWidth()), h = float(renderer.OutputHeight());
    const Rect& a = overlayArea;
    if (a.x > 0) {
        // Rounding up on the left and down on the right covers the partly filled edge pixels. For
        // an area from 100.5 to 1899.5 in a window 2000 wide, the left bar is 101 wide and the
        // right one starts at 1899, also 101 wide.
        renderer.FillRect({0, 0, std::ceil(a.x), h}, s_Letterbox);
        float right = std::floor(a.x + a.w);
        renderer.FillRect({right, 0, w - right, h}, s_Letterbox);
    }
    if (a.y > 0) {
        renderer.FillRect({0, 0, w, std::ceil(a.y)}, s_Letterbox);
        float bottom = std::floor(a.y + a.h);
        renderer.FillRect({0, bottom, w, h - bottom}, s_Letterbox);
    }
}

} // namespace zv
