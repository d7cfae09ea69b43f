#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/render/ScreenVignette.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteBatch.h"

namespace zv {

class Camera2D;
class Renderer;
class SpriteRenderer;

// The world's draw pass, for the driver's draw hook: every live sprite renderer, plus the
// items other drawers add through sources (armatures, particles), sorted by sorting layer,
// then order, then creation, and drawn through the camera. Sprites that follow one another
// with the same texture share one geometry call; another drawer's item flushes the batch
// first, so the order holds across drawers. The screen vignette goes over the world last.
// Without a backend nothing is drawn and nothing is collected.
class WorldRenderer {
public:
    // One thing to draw. A sprite item has Sprite set; others draw through Draw(Object, ...).
    struct DrawItem {
        int Layer = 0;
        int Order = 0;
        std::uint64_t Serial = 0;
        SpriteRenderer* Sprite = nullptr;
        void* Object = nullptr;
        void (*Draw)(void* object, Renderer& renderer, const Camera2D& camera) = nullptr;
    };
    // Appends this frame's items of one drawer; called once per DrawAll.
    using Source = std::function<void(std::vector<DrawItem>& out)>;

    WorldRenderer();

    void AddSource(Source source) { m_Sources.push_back(std::move(source)); }

    // A source over a component class T that offers static Live(), SortingLayerName(),
    // SortingOrder(), Handle() and Draw(Renderer&, const Camera2D&). `accept` may leave some out.
    template <class T> void AddComponentSource(bool (*accept)(const T&) = nullptr) {
        AddSource([accept](std::vector<DrawItem>& out) {
            for (T* c : T::Live()) {
                if (accept && !accept(*c)) continue;
                DrawItem item;
                item.Layer = SortingLayers::IndexOf(c->SortingLayerName());
                item.Order = c->SortingOrder();
                // After every sprite of the same layer and order; handles keep ties steady.
                item.Serial = (std::uint64_t(1) << 63) | c->Handle().Index;
                item.Object = c;
                item.Draw = [](void* o, Renderer& r, const Camera2D& cam) { static_cast<T*>(o)->Draw(r, cam); };
                out.push_back(item);
            }
        });
    }

    void DrawAll(Renderer& renderer, const Camera2D& camera);

    SpriteBatch& Batch() { return m_Batch; }
    ScreenVignette& Vignette() { return m_Vignette; }

    // Of the last DrawAll: items drawn (culled ones left out) and geometry calls for sprites.
    int LastItemCount() const { return m_LastItems; }
    int LastSpriteDrawCalls() const { return m_LastDrawCalls; }

private:
    void DrawSprite(const SpriteRenderer& sprite, const Camera2D& camera, const Rect& viewport);

    std::vector<Source> m_Sources;
    std::vector<DrawItem> m_Items;
    SpriteBatch m_Batch;
    ScreenVignette m_Vignette;
    int m_LastItems = 0;
    int m_LastDrawCalls = 0;
};

} // namespace zv
