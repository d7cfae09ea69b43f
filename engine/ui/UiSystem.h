#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace zv {

class Camera2D;
class GameObject;
class RectTransform;
class UiCanvas;
class UiGraphic;

// One graphic in draw order, as the last layout pass found it.
struct UiDrawItem {
    UiGraphic* Graphic = nullptr;
    UiCanvas* Canvas = nullptr;
    float Alpha = 1;    // product of the canvas groups above
    int Clip = -1;      // index into UiSystem::ClipRects(), -1 for none
    bool Blocks = true; // no group above lets pointer events through
};

// The interface's shared state: the live root canvases, the screen size, the layout pass
// and the draw list that drawing and pointer raycasts share.
//
// UpdateLayout runs layout groups and size fitters (bottom-up sizes, then top-down
// placement, x before y), then walks every root canvas in draw order to cache each
// element's screen matrix and collect the graphics. World-space canvases come first, then
// overlays by sort order. Cost: O(elements); steady frames allocate nothing.
class UiSystem {
public:
    // Window size in pixels that overlay canvases fit into. UiRenderer::DrawAll sets it
    // from the renderer's output; before any draw it is the reference size unless set.
    static Vec2 ScreenSize();
    static void SetScreenSize(Vec2 size);
    // The camera for world-space canvases that name none.
    static const Camera2D* DefaultWorldCamera();
    static void SetDefaultWorldCamera(const Camera2D* camera);

    static void UpdateLayout();
    // Lays out one element's subtree at once (after adding children, before reading sizes).
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // The topmost graphic under the screen point that takes pointer events, nullptr for none.
    // Lays out again first when the tree changed since the last pass.
    static UiGraphic* Raycast(Vec2 screen);

    static const std::vector<UiDrawItem>& DrawList() { return s_Items; }
    static const std::vector<Rect>& ClipRects() { return s_Clips; }

    // Engine: canvases register while enabled; any structural change marks the list stale.
    static void AddCanvas(UiCanvas* canvas);
    static void RemoveCanvas(UiCanvas* canvas);
    static void MarkDirty() { s_Dirty = true; }
    static const std::vector<UiCanvas*>& Canvases() { return s_Canvases; }
    // Drops every canvas and cached item (tests).
    static void Reset();

private:
    static void SortCanvases();
    static void RunLayout(RectTransform& root);
    static void CollectLayout(RectTransform& rt);
    static void Walk(RectTransform& rt, UiCanvas& canvas, const Affine2& parentToScreen, float alpha,
                     bool blocks, int clip);

    static std::vector<UiCanvas*> s_Canvases;
    static std::vector<UiDrawItem> s_Items;
    static std::vector<Rect> s_Clips;
    static std::vector<RectTransform*> s_LayoutNodes;
    static bool s_Dirty;
};

} // namespace zv
