#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"

#include "engine/render/ScreenVignette.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteBatch.h"

namespace zv {

class SpriteRenderer;

// The world's draw pass, for the driver's draw hook: every live sprite renderer, plus the
// items other drawers add through sources (armatures, particles), sorted by sorting layer,
// then order, then creation, and drawn through the camera. Sprites that follow one another
// with the same texture share one geometry call; another drawer's item flushes the batch
// first, so the order holds across drawers. The screen vignette goes over the world last.
// Without a backend nothing is drawn and nothing is collected.
class WorldRenderer {
public:
    // One thing to draw. A sprite item has Sprite set; others draw through Draw(Object, ...),
    // either into the batch (EmitQuad) or on their own after Batch().Flush().
    struct DrawItem {
        int Layer = 0;
        int Order = 0;
        std::uint64_t Serial = 0;
        SpriteRenderer* Sprite = nullptr;
        void* Object = nullptr;
        void (*Draw)(void* object, WorldRenderer& world, Renderer& renderer,
                     const Camera2D& camera) = nullptr;
    };
    // How one quad is drawn: its colour, then the material's effects.
    struct QuadLook {
        Color Tint;
        float Flash = 0;             // "_hint_range": 0.5 and above is fully white
        Color Line = Color::Clear(); // "_lineColor": outline, none when clear
        float Grey = 0;              // "_grey"
    };
    // Appends this frame's items of one drawer; called once per DrawAll.
    using Source = std::function<void(std::vector<DrawItem>& out)>;

    WorldRenderer();

    void AddSource(Source source) { m_Sources.push_back(std::move(source)); }

    // A source over a component class T that offers static Live(), SortingLayer() (index),
    // SortingOrder(), Handle() and Draw(Renderer&, const Camera2D&), drawing on its own.
    // `accept` may leave some out.
    template <class T> void AddComponentSource(bool (*accept)(const T&) = nullptr) {
        AddSource([accept](std::vector<DrawItem>& out) {
            for (T* c : T::Live()) {
                if (accept && !accept(*c)) continue;
                out.push_back(ItemOf(*c, [](void* o, WorldRenderer& w, Renderer& r, const Camera2D& cam) {
                    w.Batch().Flush();
                    static_cast<T*>(o)->Draw(r, cam);
                }));
            }
        });
    }

    // A source over armature components (T as above, with GetArmature() whose Atlas(),
    // BuildQuads(std::vector<Quad>&) and SlotMaterial(slot) give the pose and the slot
    // materials): their quads go through the batch, so slot materials apply (the hit flash
    // "_hint_range", "_lineColor", "_grey") and armatures on one sheet share draw calls.
    template <class T, class Quad> void AddArmatureSource(bool (*accept)(const T&) = nullptr) {
        AddSource([accept](std::vector<DrawItem>& out) {
            for (T* c : T::Live()) {
                if (accept && !accept(*c)) continue;
                out.push_back(ItemOf(*c, &DrawArmature<T, Quad>));
            }
        });
    }

    // Adds one quad (screen corners top-left, top-right, bottom-right, bottom-left) with its
    // look to the batch; false when it lies outside the viewport and was left out.
    bool EmitQuad(const SpriteImage& image, const Vec2 (&corners)[4], const Rect& source,
                  const QuadLook& look, const Rect& viewport);

    void DrawAll(Renderer& renderer, const Camera2D& camera);

    SpriteBatch& Batch() { return m_Batch; }
    ScreenVignette& Vignette() { return m_Vignette; }

    // Of the last DrawAll: items drawn (culled ones left out) and geometry calls for sprites.
    int LastItemCount() const { return m_LastItems; }
    int LastSpriteDrawCalls() const { return m_LastDrawCalls; }

private:
    template <class T> static DrawItem ItemOf(T& c, decltype(DrawItem::Draw) draw) {
        DrawItem item;
        item.Layer = c.SortingLayer();
        item.Order = c.SortingOrder();
        // After every sprite of the same layer and order; handles keep ties steady.
        item.Serial = (std::uint64_t(1) << 63) | c.Handle().Index;
        item.Object = &c;
        item.Draw = draw;
        return item;
    }

    template <class T, class Quad>
    static void DrawArmature(void* object, WorldRenderer& world, Renderer& renderer, const Camera2D& camera) {
        T& c = *static_cast<T*>(object);
        auto& armature = c.GetArmature();
        const auto* atlas = armature.Atlas();
        if (!atlas) return;
        const SpriteImage* image = world.SheetImage(atlas, atlas->ImagePath);
        if (!image) return;
        using Params = std::remove_cvref_t<decltype(armature.SlotMaterial(0))>;
        static const int flashId = Params::PropertyId("_hint_range");
        static const int lineId = Params::PropertyId("_lineColor");
        static const int greyId = Params::PropertyId("_grey");
        static std::vector<Quad> quads; // reused: a steady frame allocates nothing
        armature.BuildQuads(quads);
        const Transform& t = c.GetTransform();
        const Vec2 o = t.TransformPoint(Vec3(0, 0, 0)).XY();
        const Vec2 ax = t.TransformPoint(Vec3(1, 0, 0)).XY() - o;
        const Vec2 ay = t.TransformPoint(Vec3(0, 1, 0)).XY() - o;
        const Rect viewport = renderer.Viewport();
        for (const Quad& q : quads) {
            Vec2 s[4];
            for (int i = 0; i < 4; ++i)
                s[i] = camera.WorldToScreen(o + ax * q.Corners[i].x + ay * q.Corners[i].y, viewport);
            const auto& m = armature.SlotMaterial(q.Slot);
            QuadLook look;
            look.Tint = q.Tint;
            look.Flash = m.GetFloat(flashId, 0.0f);
            look.Line = m.GetColor(lineId, Color::Clear());
            look.Grey = m.GetFloat(greyId, 0.0f);
            world.EmitQuad(*image, s, q.Source, look, viewport);
        }
    }

    void DrawSprite(const SpriteRenderer& sprite, const Camera2D& camera, const Rect& viewport);
    // The sheet picture of an atlas, remembered by the atlas's address so a frame does not
    // hash paths; the path is compared too, in case an atlas was freed and another took its place.
    const SpriteImage* SheetImage(const void* atlas, const std::string& path);

    struct Sheet {
        const void* Atlas = nullptr;
        std::string Path;
        const SpriteImage* Image = nullptr;
    };
    std::vector<Sheet> m_Sheets;
    unsigned m_SheetGeneration = 0;

    std::vector<Source> m_Sources;
    std::vector<DrawItem> m_Items;
    SpriteBatch m_Batch;
    ScreenVignette m_Vignette;
    int m_LastItems = 0;
    int m_LastDrawCalls = 0;
};

} // namespace zv
