#pragma once
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Affine2.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace zv {

class GameObject;
class Transform;
class UiCanvas;
class UiGraphic;
class CanvasGroup;
class RectMask;
class LayoutGroup;
class ContentSizeFitter;

// The geometry of one interface element: a rectangle placed inside its parent's rectangle
// by anchors (fractions of the parent, min and max corner), a pivot (fraction of its own
// rectangle), an anchored position (pivot offset from the anchor point) and a size delta
// (size beyond what the anchors span). Units are canvas units, y up. Rotation (about z)
// and the 3-component scale stay on the object's Transform, which this keeps in step:
// Transform local position = anchor reference point + anchored position, z kept. Moving the
// Transform itself (a tween on its local position) moves the element too: the layout pass
// takes a changed Transform position as the new anchored position (read it after that pass).
//
// Every interface element has one (the other UI components add it when missing). Geometry
// queries walk the parents: O(depth). The draw and pointer passes use the values cached by
// the last layout pass (UiSystem::UpdateLayout).
class RectTransform : public Component {
public:
    // A new active element under parent (nullptr: at the scene root), with a RectTransform
    // of the given size, anchors and pivot at the centre.
    static GameObject* CreateElement(std::string name, Transform* parent = nullptr, Vec2 size = {100, 100});
    // The element's RectTransform, nullptr for an object that is not an interface element.
    static RectTransform* Of(const GameObject& obj);

    Vec2 AnchorMin() const { return m_AnchorMin; }
    Vec2 AnchorMax() const { return m_AnchorMax; }
    Vec2 Pivot() const { return m_Pivot; }
    Vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    Vec2 SizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Stretches over the whole parent (anchors 0..1, no size delta, centred).
    void Stretch();

    // Own rectangle in its local space (relative to the pivot): x, y is the lower-left corner.
    Rect LocalRect() const;
    Vec2 Size() const;
    // Sets the size along one axis (0 x, 1 y) whatever the anchors, keeping them.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Local position = anchor reference point + anchored position (z from the Transform).
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    // Canvas position (the canvas root's space) of the pivot, and setting it.
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 p);
    // World position: the canvas root's Transform applied to the canvas position; for a
    // world-space canvas these are arena coordinates.
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);

    // Local space to the canvas root's space (the root itself maps to identity).
    Affine2 LocalToCanvas() const;
    // The canvas this element is drawn by (nearest UiCanvas up the chain), or nullptr.
    UiCanvas* Canvas() const;
    // Screen (window pixel) point to this element's local space, through its canvas;
    // false when the element has no canvas or is flattened.
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
    // The element's pivot in screen pixels through its canvas.
    Vec2 ScreenPosition() const;

    // Parent element, children and lookups by name and index (direct children only).
    RectTransform* ParentRect() const;
    std::size_t ChildCount() const;
    RectTransform* Child(std::size_t i) const;
    RectTransform* FindChild(std::string_view name) const;

    // Cached by the last layout pass: local to screen pixels, and whether it was visited.
    const Affine2& ScreenMatrix() const { return m_ScreenMatrix; }
    // Engine: the UI components living on this element register here.
    UiGraphic* Graphic() const { return m_Graphic; }
    CanvasGroup* Group() const { return m_Group; }
    RectMask* Mask() const { return m_Mask; }
    LayoutGroup* Layout() const { return m_Layout; }
    ContentSizeFitter* Fitter() const { return m_Fitter; }
    UiCanvas* OwnCanvas() const { return m_Canvas; }
    void SetSlot(UiGraphic* g) { m_Graphic = g; }
    void SetSlot(CanvasGroup* g) { m_Group = g; }
    void SetSlot(RectMask* m) { m_Mask = m; }
    void SetSlot(LayoutGroup* l) { m_Layout = l; }
    void SetSlot(ContentSizeFitter* f) { m_Fitter = f; }
    void SetSlot(UiCanvas* c) { m_Canvas = c; }
    void SetScreenMatrix(const Affine2& m, const Rect& local) {
        m_ScreenMatrix = m;
        m_CachedRect = local;
    }
    // The local rectangle as the last layout pass found it.
    const Rect& CachedRect() const { return m_CachedRect; }
    // Copies the geometry (anchors, pivot, position, size) of another element.
    void CopyGeometry(const RectTransform& o);

    // The same queries given the parent's rectangle (the layout pass knows it already).
    Rect LocalRectIn(Vec2 parentSize) const;
    Vec2 AnchorReferenceIn(const Rect& parentRect) const;
    Affine2 LocalMatrixIn(const Rect& parentRect) const;
    // True when the Transform had been moved directly, whose place this then takes.
    bool SyncTransformIn(const Rect& parentRect);
    // Whether the parent's layout group places this element.
    bool UnderLayoutGroup() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The anchor reference point in the parent's local space.
    Vec2 AnchorReference() const;
    void SyncTransform();
    void MovePivot(Vec2 anchored);

    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_AnchoredPosition;
    Vec2 m_SizeDelta{100, 100};
    Affine2 m_ScreenMatrix;
    Rect m_CachedRect;
    Vec2 m_SyncedLocal; // the Transform's local x, y as last written here
    UiGraphic* m_Graphic = nullptr;
    CanvasGroup* m_Group = nullptr;
    RectMask* m_Mask = nullptr;
    LayoutGroup* m_Layout = nullptr;
    ContentSizeFitter* m_Fitter = nullptr;
    UiCanvas* m_Canvas = nullptr;
};

} // namespace zv
