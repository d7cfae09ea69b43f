/*
 * Works out an element's rectangle and place from its anchors, pivot, anchored position and size
 * delta, asking the parents for their sizes on the way up. Setters store the new geometry, mark
 * the layout dirty where it matters and, when the place depends on the change, write the result to
 * the Transform. m_SyncedLocal remembers the x, y last written there, which is how SyncTransformIn
 * tells a direct move of the Transform from its own. Code here that sets the Transform's local
 * position must therefore update m_SyncedLocal as well.
 */
#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace zv {

GameObject* RectTransform::CreateElement(std::string name, Transform* parent, Vec2 size) {
    GameObject* obj = GameObject::Create(std::move(name));
    if (parent) obj->GetTransform().SetParent(parent, false);
    RectTransform* rt = obj->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return obj;
}

RectTransform* RectTransform::Of(const GameObject& obj) {
    // An element's first component is nearly always its rectangle: checked without a cast.
    if (obj.ComponentCount() > 0) {
        Component* first = obj.ComponentAt(0);
        // The exact type match makes the static_cast valid. A rectangle at a later index, or one
        // of a derived type, is left to the general search below.
        if (typeid(*first) == typeid(RectTransform) && !first->IsDestroyed())
            return static_cast<RectTransform*>(first);
    }
    return obj.GetComponent<RectTransform>();
}

namespace {
// The layout derives sizes and places from the geometry: a change makes it run again.
void Assign(Vec2& field, Vec2 v) {
    // Setting an equal value asks for no layout run, so repeating a setter with the same value
    // costs little.
    if (!(field == v)) UiSystem::MarkLayoutDirty();
    field = v;
}
} // namespace

void RectTransform::MovePivot(Vec2 anchored) {
    // Only a layout group's own children have their place set by the layout.
    if (!(anchored == m_AnchoredPosition) && UnderLayoutGroup()) UiSystem::MarkLayoutDirty();
    m_AnchoredPosition = anchored;
}

bool RectTransform::UnderLayoutGroup() const {
    const RectTransform* parent = ParentRect();
    // Looks at the direct parent only, and a disabled layout group does not count.
    return parent && parent->Layout() && parent->Layout()->Enabled();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Assign(m_AnchorMin, v);
    SyncTransform();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Assign(m_AnchorMax, v);
    SyncTransform();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Assign(m_AnchorMin, min);
    Assign(m_AnchorMax, max);
    SyncTransform();
}
void RectTransform::SetPivot(Vec2 v) {
    Assign(m_Pivot, v);
    SyncTransform();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    MovePivot(v);
    SyncTransform();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    // The element's own size plays no part in its anchor reference point, so the Transform needs
    // no sync.
    Assign(m_SizeDelta, v);
}

void RectTransform::Stretch() {
    // The fields are written directly rather than through Assign, so the layout is marked here.
    // Anchors 0..1 with a zero delta give exactly the parent's size.
    UiSystem::MarkLayoutDirty();
    m_AnchorMin = {0, 0};
    m_AnchorMax = {1, 1};
    m_Pivot = {0.5f, 0.5f};
    m_SizeDelta = {};
    m_AnchoredPosition = {};
    SyncTransform();
}

void RectTransform::CopyGeometry(const RectTransform& o) {
    UiSystem::MarkLayoutDirty();
    m_AnchorMin = o.m_AnchorMin;
    m_AnchorMax = o.m_AnchorMax;
    m_Pivot = o.m_Pivot;
    m_AnchoredPosition = o.m_AnchoredPosition;
    m_SizeDelta = o.m_SizeDelta;
    // The place is worked out against this element's own parent, so the Transform may end up
    // elsewhere than that of o.
    SyncTransform();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = GetTransform().Parent();
    return p ? Of(p->Owner()) : nullptr;
}

Rect RectTransform::LocalRectIn(Vec2 parentSize) const {
    // For a parent 800 wide, anchors 0.25..0.75 and a delta of 20, the width is 800 * 0.5 + 20 =
    // 420; a pivot of 0.5 then puts the left edge at -210.
    Vec2 size{parentSize.x * (m_AnchorMax.x - m_AnchorMin.x) + m_SizeDelta.x,
              parentSize.y * (m_AnchorMax.y - m_AnchorMin.y) + m_SizeDelta.y};
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::LocalRect() const {
    RectTransform* parent = ParentRect();
    // Without a parent the anchors span nothing, and the size is the size delta alone.
    return LocalRectIn(parent ? parent->Size() : Vec2{});
}

Vec2 RectTransform::Size() const {
    Rect r = LocalRect();
    return {r.w, r.h};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    Vec2 ps = parent ? parent->Size() : Vec2{};
    Vec2 delta = m_SizeDelta;
    // Solves LocalRectIn for the delta: for a size of 300 in a parent 800 wide with anchors
    // 0.25..0.75, it is 300 - 400 = -100. The result holds for the parent's present size; a later
    // change of that size changes this one too.
    if (axis == 0)
        delta.x = size - ps.x * (m_AnchorMax.x - m_AnchorMin.x);
    else
        delta.y = size - ps.y * (m_AnchorMax.y - m_AnchorMin.y);
    Assign(m_SizeDelta, delta);
}

Vec2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
    // The pivot picks the point between the two anchors. With a parent rectangle from x = -400,
    // 800 wide, and anchors 0.25..0.75, a pivot of 0 gives -400 + 200 = -200 and a pivot of 0.5
    // gives 0.
    return {pr.x + pr.w * (m_AnchorMin.x + (m_AnchorMax.x - m_AnchorMin.x) * m_Pivot.x),
            pr.y + pr.h * (m_AnchorMin.y + (m_AnchorMax.y - m_AnchorMin.y) * m_Pivot.y)};
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    return parent ? AnchorReferenceIn(parent->LocalRect()) : Vec2{};
}

Affine2 RectTransform::LocalMatrixIn(const Rect& parentRect) const {
    const Transform& t = GetTransform();
    Vec3 s = t.LocalScale();
    // The place comes from the anchors and not from the Transform's local position; only rotation
    // and scale are read from there.
    return Affine2::Trs(AnchorReferenceIn(parentRect) + m_AnchoredPosition, t.LocalRotationZ(), {s.x, s.y});
}

Vec3 RectTransform::LocalPosition() const {
    Vec2 p = AnchorReference() + m_AnchoredPosition;
    return {p.x, p.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    MovePivot(Vec2{p.x, p.y} - AnchorReference());
    GetTransform().SetLocalPosition(p);
    // Recorded so that the next SyncTransformIn does not take this write for a direct move.
    m_SyncedLocal = {p.x, p.y};
}

void RectTransform::SyncTransform() {
    Vec2 p = AnchorReference() + m_AnchoredPosition;
    GetTransform().SetLocalPosition({p.x, p.y, GetTransform().LocalPosition().z});
    m_SyncedLocal = p;
}

bool RectTransform::SyncTransformIn(const Rect& parentRect) {
    Transform& t = GetTransform();
    Vec3 cur = t.LocalPosition();
    Vec2 ref = AnchorReferenceIn(parentRect);
    // An exact comparison works because m_SyncedLocal holds the very values last written. With a
    // reference of -200 and a synced x of -190, a Transform moved to -150 gives an anchored x of
    // 50.
    if (!(Vec2{cur.x, cur.y} == m_SyncedLocal)) {
        // Someone moved the Transform directly since we last wrote it: that is the new place.
        m_AnchoredPosition = Vec2{cur.x, cur.y} - ref;
        m_SyncedLocal = {cur.x, cur.y};
        return true;
    }
    // The Transform was not moved, but the parent's rectangle may have changed, so the place is
    // written again from the anchors.
    Vec2 p = ref + m_AnchoredPosition;
    t.SetLocalPosition({p.x, p.y, cur.z});
    m_SyncedLocal = p;
    return false;
}

Affine2 RectTransform::LocalToCanvas() const {
    // Ancestors up to (not including) the root element; deeper trees than this are not
    // interface trees anyone builds.
    const RectTransform* chain[64];
    int n = 0;
    for (const RectTransform* r = this; r && n < 64; r = r->ParentRect()) {
        if (!r->ParentRect()) break; // the root maps to identity
        chain[n++] = r;
    }
    Affine2 m;
    // The chain is stored from this element upwards and multiplied from the top down, so a point
    // goes through this element's matrix first and the topmost one last.
    for (int i = n - 1; i >= 0; --i)
        m = m * chain[i]->LocalMatrixIn(chain[i]->ParentRect()->LocalRect());
    return m;
}

UiCanvas* RectTransform::Canvas() const {
    UiCanvas* found = nullptr;
    // Does not stop at the first canvas found: with nested canvases the outermost is returned.
    for (const RectTransform* r = this; r; r = r->ParentRect())
        if (r->m_Canvas) found = r->m_Canvas;
    return found;
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    UiCanvas* canvas = Canvas();
    if (!canvas) return false;
    Affine2 m = canvas->CanvasToScreen() * LocalToCanvas();
    // A zero scale on the way up leaves no inverse; local is then not written.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

Vec2 RectTransform::ScreenPosition() const {
    UiCanvas* canvas = Canvas();
    if (!canvas) return {};
    // The local origin is the pivot, since LocalRect is measured from it.
    return (canvas->CanvasToScreen() * LocalToCanvas()).Apply({0, 0});
}

Vec2 RectTransform::CanvasPosition() const {
    return LocalToCanvas().Apply({0, 0});
}

void RectTransform::SetCanvasPosition(Vec2 p) {
    RectTransform* parent = ParentRect();
    // A root has no parent space to be placed in, so the call does nothing; SetWorldPosition moves
    // a root through its Transform instead.
    if (!parent) return;
    // A local position is expressed in the parent's space, so it is the parent's matrix that gets
    // inverted, not this element's.
    Vec2 local = parent->LocalToCanvas().Inverse().Apply(p);
    SetLocalPosition({local.x, local.y, GetTransform().LocalPosition().z});
}

namespace {
const RectTransform* RootOf(const RectTransform* r) {
    while (RectTransform* p = r->ParentRect())
        r = p;
    return r;
}
} // namespace

Vec3 RectTransform::WorldPosition() const {
    const RectTransform* root = RootOf(this);
    Vec2 c = CanvasPosition();
    return root->GetTransform().TransformPoint({c.x, c.y, GetTransform().Position().z});
}

void RectTransform::SetWorldPosition(Vec3 world) {
    const RectTransform* root = RootOf(this);
    if (root == this) {
        GetTransform().SetPosition(world);
        return;
    }
    Vec3 c = root->GetTransform().InverseTransformPoint(world);
    // The converted z is dropped: a non-root element keeps the local z it has.
    SetCanvasPosition({c.x, c.y});
}

std::size_t RectTransform::ChildCount() const {
    return GetTransform().ChildCount();
}

RectTransform* RectTransform::Child(std::size_t i) const {
    Transform* c = GetTransform().GetChild(i);
    // The index counts all Transform children, so one that is no interface element gives nullptr;
    // loops up to ChildCount must check for it.
    return c ? Of(c->Owner()) : nullptr;
}

RectTransform* RectTransform::FindChild(std::string_view name) const {
    for (Transform* c : GetTransform().Children())
        if (c->Owner().Name() == name) return Of(c->Owner());
    return nullptr;
}

void RectTransform::OnEnable() {
    UiSystem::MarkDirty();
}

void RectTransform::OnDisable() {
    UiSystem::MarkDirty();
}

} // namespace zv
