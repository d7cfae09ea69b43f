/*
 * Keeps a sprite's picture, rect and pivot, and turns them into world corners through the object's
 * transform. Enabled renderers sit in one shared list that Live exposes; each remembers its own
 * slot there, so OnEnable appends and OnDisable removes without a search. SetSprite resets rect
 * and pivot, so SetRect and SetPivot belong after it.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteImage.h"

namespace zv {
namespace {
std::vector<SpriteRenderer*>& LiveList() {
    static std::vector<SpriteRenderer*> live;
    return live;
}
// Serials start at 1 and only grow, which gives equal layers and orders a fixed drawing order.
std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}
} // namespace

SpriteRenderer::SpriteRenderer() : m_Layer(SortingLayers::DefaultIndex()), m_Serial(NextSerial()) {}

SpriteRenderer::SpriteRenderer(std::string_view spritePath) : SpriteRenderer() {
    SetSprite(spritePath);
}

SpriteRenderer::~SpriteRenderer() {
    // The list holds raw pointers, so a renderer destroyed while still listed must take itself
    // out.
    if (m_LiveIndex >= 0) OnDisable();
}

const std::vector<SpriteRenderer*>& SpriteRenderer::Live() {
    return LiveList();
}

void SpriteRenderer::OnEnable() {
    auto& live = LiveList();
    m_LiveIndex = static_cast<int>(live.size());
    live.push_back(this);
}

void SpriteRenderer::OnDisable() {
    auto& live = LiveList();
    if (m_LiveIndex < 0) return;
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], with C's index now 0.
    // If this renderer is itself last, it is written over itself, so its index may become -1 only
    // at the end.
    SpriteRenderer* last = live.back();
    live[static_cast<std::size_t>(m_LiveIndex)] = last;
    last->m_LiveIndex = m_LiveIndex;
    live.pop_back();
    m_LiveIndex = -1;
}

bool SpriteRenderer::SetSprite(std::string_view path) {
    m_Image = SpriteImage::Load(path);
    if (!m_Image) {
        m_Rect = {};
        m_Pivot = {};
        return false;
    }
    m_Rect = {0, 0, float(m_Image->Width()), float(m_Image->Height())};
    m_Pivot = {m_Rect.w * 0.5f, m_Rect.h * 0.5f};
    return true;
}

void SpriteRenderer::ClearSprite() {
    m_Image = nullptr;
    m_Rect = {};
    m_Pivot = {};
}

const std::string& SpriteRenderer::SpritePath() const {
    static const std::string none;
    return m_Image ? m_Image->Path() : none;
}

void SpriteRenderer::SetRect(const Rect& pixels) {
    if (!m_Image) return;
    const float w = float(m_Image->Width()), h = float(m_Image->Height());
    const float x0 = std::clamp(pixels.x, 0.0f, w), y0 = std::clamp(pixels.y, 0.0f, h);
    // With x0 and y0 as lower bounds, a negative size becomes zero instead of turning the rect
    // round. On a picture 16 wide, x = 12 and w = 10 give x1 = 16 and a width of 4. The pivot
    // stays as it was.
    const float x1 = std::clamp(pixels.x + pixels.w, x0, w), y1 = std::clamp(pixels.y + pixels.h, y0, h);
    m_Rect = {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::SetSortingLayerName(std::string_view name) {
    m_Layer = SortingLayers::IndexOf(name);
}

const std::string& SpriteRenderer::SortingLayerName() const {
    return SortingLayers::Name(m_Layer);
}

bool SpriteRenderer::WorldCorners(Vec2 (&out)[4]) const {
    if (!m_Image || m_Rect.w <= 0 || m_Rect.h <= 0) return false;
    // A 16 by 16 rect with pivot (8, 8) at 4 pixels per unit gives k = 0.25, so left and bottom
    // are -2, right and top 2.
    const float k = 1.0f / m_PixelsPerUnit;
    // Local rect about the pivot, y up; a flip mirrors the picture about the pivot.
    float left = -m_Pivot.x * k, right = (m_Rect.w - m_Pivot.x) * k;
    float top = m_Pivot.y * k, bottom = (m_Pivot.y - m_Rect.h) * k;
    if (m_FlipX) {
        // The sides swap signs but not names, so out[0] still holds the picture's own top-left
        // corner, wherever it now lies.
        left = -left;
        right = -right;
    }
    if (m_FlipY) {
        top = -top;
        bottom = -bottom;
    }
    // Three points give the transform's 2D affine map; the corners follow from them.
    const Transform& t = GetTransform();
    const Vec2 o = t.TransformPoint(Vec3(0, 0, 0)).XY();
    // Subtracting the mapped origin removes the translation and leaves the local x axis with its
    // rotation and scale.
    const Vec2 ax = t.TransformPoint(Vec3(1, 0, 0)).XY() - o;
    const Vec2 ay = t.TransformPoint(Vec3(0, 1, 0)).XY() - o;
    out[0] = o + ax * left + ay * top;
    out[1] = o + ax * right + ay * top;
    out[2] = o + ax * right + ay * bottom;
    out[3] = o + ax * left + ay * bottom;
    return true;
}

void SpriteRenderer::SetEnabledInChildren(GameObject& root, bool enabled) {
    std::vector<SpriteRenderer*> all;
    root.GetComponentsInChildren<SpriteRenderer>(all, true);
    for (SpriteRenderer* r : all)
        r->SetEnabled(enabled);
}

} // namespace zv
