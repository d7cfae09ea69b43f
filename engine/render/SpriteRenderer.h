#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace zv {

class GameObject;
class SpriteImage;

// A sprite drawn in the world at its object's transform (position, z rotation, scale,
// parents). The picture is a content PNG, or a pixel rect of it; the pivot, in pixels from
// the rect's top-left corner, sits on the object's position. Sizes are in pixels, and one
// pixel is 1 / PixelsPerUnit local units. Drawn by the world pass, sorted by layer, then
// order, then creation. Without a renderer nothing is drawn, but the metadata and the
// world corners still work.
class SpriteRenderer : public Component {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 4.0f;

    SpriteRenderer();
    explicit SpriteRenderer(std::string_view spritePath);
    ~SpriteRenderer() override;

    // Loads the picture by content path (".png" added when missing). The rect becomes the
    // whole picture and the pivot its centre. False (and no picture) when it cannot load.
    bool SetSprite(std::string_view path);
    // Clears the picture: nothing is drawn.
    void ClearSprite();
    const SpriteImage* Image() const { return m_Image; }
    const std::string& SpritePath() const;

    // The part of the picture drawn, in pixels (clamped to the picture).
    void SetRect(const Rect& pixels);
    const Rect& SpriteRect() const { return m_Rect; }
    Vec2 SpriteSize() const { return {m_Rect.w, m_Rect.h}; }
    void SetPivot(Vec2 pixels) { m_Pivot = pixels; }
    Vec2 Pivot() const { return m_Pivot; }
    float PixelsPerUnit() const { return m_PixelsPerUnit; }
    void SetPixelsPerUnit(float ppu) { m_PixelsPerUnit = ppu > 0 ? ppu : DEFAULT_PIXELS_PER_UNIT; }

    Color GetColor() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    bool FlipX() const { return m_FlipX; }
    void SetFlipX(bool f) { m_FlipX = f; }
    bool FlipY() const { return m_FlipY; }
    void SetFlipY(bool f) { m_FlipY = f; }

    // By name from the SortingLayers table (an unknown name draws on "Default").
    void SetSortingLayerName(std::string_view name);
    const std::string& SortingLayerName() const;
    int SortingLayer() const { return m_Layer; }
    void SetSortingLayer(int index) { m_Layer = index; }
    int SortingOrder() const { return m_Order; }
    void SetSortingOrder(int order) { m_Order = order; }
    // Ties of layer and order draw in creation order.
    std::uint64_t Serial() const { return m_Serial; }

    // This renderer's own material parameters (flash, outline, grey).
    Material& GetMaterial() { return m_Material; }
    const Material& GetMaterial() const { return m_Material; }

    // The drawn rect's corners in world units: top-left, top-right, bottom-right,
    // bottom-left as the picture is seen unflipped. False without a picture.
    bool WorldCorners(Vec2 (&out)[4]) const;

    // Enables or disables every sprite renderer of the object and its children,
    // inactive ones included.
    static void SetEnabledInChildren(GameObject& root, bool enabled);

    // The enabled sprite renderers on active objects, for the world pass (order not kept).
    static const std::vector<SpriteRenderer*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const SpriteImage* m_Image = nullptr;
    Rect m_Rect;
    Vec2 m_Pivot;
    float m_PixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    Color m_Color;
    bool m_FlipX = false;
    bool m_FlipY = false;
    int m_Layer;
    int m_Order = 0;
    std::uint64_t m_Serial;
    int m_LiveIndex = -1;
    Material m_Material;
};

} // namespace zv
