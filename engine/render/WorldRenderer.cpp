/*
 * Collects a frame's drawable items, sorts them into one paint order and sends them back to front
 * through a shared sprite batch. DrawAll gathers sprites and whatever the registered sources
 * append, then either turns a sprite into screen corners and a look through DrawSprite or hands
 * control to the item's own callback. Sprites end in EmitQuad, which culls the quad and layers its
 * outline, picture, grey and flash. Batched quads may stay pending until a flush, so a callback
 * that draws on its own must flush first.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>

#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteRenderer.h"

namespace zv {
namespace {

// Outline thickness in picture pixels, and the eight directions it is drawn in.
constexpr float OUTLINE_PIXELS = 2.0f;
// The diagonals use 0.707, about 1/sqrt(2), so all eight steps are about one unit long and the
// outline is equally thick all round.
constexpr Vec2 OUTLINE_DIRECTIONS[8] = {{1, 0},
                                        {-1, 0},
                                        {0, 1},
                                        {0, -1},
                                        {0.707f, 0.707f},
                                        {-0.707f, 0.707f},
                                        {0.707f, -0.707f},
                                        {-0.707f, -0.707f}};

// Tests the corners' bounding box, so a turned quad may be kept though it misses the view, but one
// that reaches into it is not dropped.
bool OffScreen(const Vec2 (&c)[4], const Rect& view, float margin) {
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return maxX < view.x - margin || minX > view.x + view.w + margin || maxY < view.y - margin ||
           minY > view.y + view.h + margin;
}

} // namespace

WorldRenderer::WorldRenderer() {
    m_Items.reserve(1024);
}

void WorldRenderer::DrawAll(Renderer& renderer, const Camera2D& camera) {
    // Reset before the backend check, so a frame without a backend reports zero rather than the
    // previous counts.
    m_LastItems = 0;
    m_LastDrawCalls = 0;
    if (!renderer.HasBackend()) return;
    m_Items.clear();
    for (SpriteRenderer* s : SpriteRenderer::Live()) {
        // DrawSprite dereferences the image, so sprites without one must not enter the list.
        if (!s->Image()) continue;
        DrawItem item;
        item.Layer = s->SortingLayer();
        item.Order = s->SortingOrder();
        item.Serial = s->Serial();
        item.Sprite = s;
        m_Items.push_back(item);
    }
    for (const Source& source : m_Sources)
        source(m_Items);
    // Serials are unique, so the order is total and a plain sort is stable enough.
    std::sort(m_Items.begin(), m_Items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.Layer != b.Layer) return a.Layer < b.Layer;
        if (a.Order != b.Order) return a.Order < b.Order;
        return a.Serial < b.Serial;
    });

    const Rect viewport = renderer.Viewport();
    m_Batch.Begin(renderer);
    for (const DrawItem& item : m_Items) {
        if (item.Sprite) {
            DrawSprite(*item.Sprite, camera, viewport);
        } else if (item.Draw) {
            item.Draw(item.Object, *this, renderer, camera);
            ++m_LastItems;
        }
    }
    // Quads of the last run may still be pending: they must go out before the draw calls are read
    // and before the vignette covers them.
    m_Batch.Flush();
    m_LastDrawCalls = m_Batch.DrawCalls();
    m_Vignette.Draw(renderer);
}

void WorldRenderer::DrawSprite(const SpriteRenderer& sprite, const Camera2D& camera, const Rect& viewport) {
    Vec2 world[4];
    if (!sprite.WorldCorners(world)) return;
    Vec2 c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = camera.WorldToScreen(world[i], viewport);
    const Material& m = sprite.GetMaterial();
    QuadLook look;
    look.Tint = sprite.GetColor();
    look.Flash = m.GetFloat(Material::FlashId(), 0.0f);
    look.Line = m.GetColor(Material::LineColorId(), Color::Clear());
    look.Grey = m.GetFloat(Material::GreyId(), 0.0f);
    if (EmitQuad(*sprite.Image(), c, sprite.SpriteRect(), look, viewport)) ++m_LastItems;
}

const SpriteImage* WorldRenderer::SheetImage(const void* atlas, const std::string& path) {
    // A new cache generation drops every remembered pointer, since they come from that image
    // cache.
    if (m_SheetGeneration != SpriteImage::CacheGeneration()) {
        m_Sheets.clear();
        m_SheetGeneration = SpriteImage::CacheGeneration();
    }
    for (const Sheet& s : m_Sheets)
        if (s.Atlas == atlas && s.Path == path) return s.Image;
    // Same address with another path: the entry is overwritten in place, which keeps one entry per
    // atlas.
    for (Sheet& s : m_Sheets) {
        if (s.Atlas == atlas) {
            s.Path = path;
            s.Image = SpriteImage::Load(path);
            return s.Image;
        }
    }
    m_Sheets.push_back({atlas, path, SpriteImage::Load(path)});
    return m_Sheets.back().Image;
}

bool WorldRenderer::EmitQuad(const SpriteImage& image, const Vec2 (&c)[4], const Rect& rect,
                             const QuadLook& look, const Rect& viewport) {
    const Color tint = look.Tint;
    // Also guards the divisions by the rectangle's size below.
    if (tint.a <= 0 || rect.w <= 0 || rect.h <= 0) return false;
    // Screen step of one picture pixel along the picture's own axes.
    const Vec2 perX = (c[1] - c[0]) / rect.w;
    const Vec2 perY = (c[3] - c[0]) / rect.h;
    // Bounds the outline's reach: a 64-pixel-square picture shown 128 wide and high steps 2 per
    // pixel, giving 2 * (2 + 2) = 8.
    const float margin = look.Line.a > 0 ? OUTLINE_PIXELS * (perX.Length() + perY.Length()) : 0.0f;
    if (OffScreen(c, viewport, margin)) return false;

    // Drawn before the picture, which then covers the copies' middle and leaves the rim showing.
    if (look.Line.a > 0) {
        const Color lineTint{look.Line.r, look.Line.g, look.Line.b, look.Line.a * tint.a};
        for (const Vec2& d : OUTLINE_DIRECTIONS) {
            const Vec2 shift = perX * (d.x * OUTLINE_PIXELS) + perY * (d.y * OUTLINE_PIXELS);
            const Vec2 moved[4] = {c[0] + shift, c[1] + shift, c[2] + shift, c[3] + shift};
            m_Batch.AddQuad(image, SpriteBatch::Variant::Mask, moved, rect, lineTint);
        }
    }
    m_Batch.AddQuad(image, SpriteBatch::Variant::Plain, c, rect, tint);
    // The grey copy lies over the plain one, its alpha setting the mix: with an opaque tint, 0.25
    // lays it on at a quarter strength.
    const float grey = Clamp01(look.Grey);
    if (grey > 0)
        m_Batch.AddQuad(image, SpriteBatch::Variant::Grey, c, rect,
                        Color{tint.r, tint.g, tint.b, tint.a * grey});
    // Half the range already shows the picture fully white.
    const float flash = Clamp01(look.Flash * 2.0f);
    // Added last, so it whitens the grey copy too; 0.25 gives half strength.
    if (flash > 0)
        m_Batch.AddQuad(image, SpriteBatch::Variant::Mask, c, rect, Color{1, 1, 1, tint.a * flash});
    return true;
}

} // namespace zv
