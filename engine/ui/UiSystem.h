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
//
// The groups and fitters run only when something they read may have changed since their
// last run: an element or component enabled or disabled, a rectangle's geometry, a text or
// picture that sizes an element, the screen, a parent or sibling order. A run that leaves
// some rectangle it placed or sized otherwise than it found it is followed by one more, as
// when they ran every frame (a group may read a size a fitter below it sets later in the
// run). The walk runs every pass (Transforms and cameras move freely).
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
    // Something the layout groups and size fitters read changed (geometry, a text, a picture).
    static void MarkLayoutDirty() { s_LayoutDirty = true; }
    // How many times the groups and fitters have run (tests and benchmarks).
    static std::uint64_t LayoutRuns() { return s_LayoutRuns; }
    static const std::vector<UiCanvas*>& Canvases() { return s_Canvases; }
    // Drops every canvas and cached item (tests).
    static void Reset();

private:
    static void SortCanvases();
    static void RunLayout(RectTransform& root, bool record = false);
    static bool LeftChanged();
    static void CollectLayout(RectTransform& rt);
    static void Pass(bool layout);
    static void Walk(RectTransform& rt, RectTransform* parent, UiCanvas& canvas,
                     const Affine2& parentToScreen, float alpha, bool blocks, int clip);

    static std::vector<UiCanvas*> s_Canvases;
    static std::vector<UiDrawItem> s_Items;
    static std::vector<Rect> s_Clips;
    static std::vector<RectTransform*> s_LayoutNodes;
    // The rectangles a run may place or size, as they were before it.
    struct Placed {
        RectTransform* Rect;
        Vec2 AnchorMin, AnchorMax, Pivot, Anchored, Delta;
    };
    static std::vector<Placed> s_BeforeRun;
    static bool s_Dirty;
    static bool s_LayoutDirty;
    static bool s_PlacedMoved;
    static std::uint64_t s_LayoutHierarchy;
    static std::uint64_t s_LayoutRuns;
};

} // namespace zv
