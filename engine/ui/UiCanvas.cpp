/*
 * Registers a canvas with UiSystem while it is enabled and works out how its units map to window
 * pixels. The mapping is computed on every call from the current screen size, so a window change
 * leaves no stale value here. For an overlay, ScreenRect and CanvasToScreen share ScaleFactor,
 * which keeps the clip rectangle and the drawn tree in step.
 */
#include "engine/ui/UiCanvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace zv {

namespace {
std::uint64_t s_NextSerial = 0;
}

UiCanvas* UiCanvas::Create(std::string name, RenderMode mode) {
    GameObject* obj = RectTransform::CreateElement(std::move(name));
    UiCanvas* c = obj->AddComponent<UiCanvas>();
    c->SetMode(mode);
    return c;
}

void UiCanvas::Awake() {
    // The base call comes first because it finds or adds the RectTransform that the next steps
    // write to.
    UiBehaviour::Awake();
    m_Serial = ++s_NextSerial;
    GetRectTransform().SetSlot(this);
    ApplyRootSize();
}

void UiCanvas::OnEnable() {
    UiBehaviour::OnEnable();
    UiSystem::AddCanvas(this);
}

void UiCanvas::OnDisable() {
    UiBehaviour::OnDisable();
    UiSystem::RemoveCanvas(this);
}

void UiCanvas::OnDestroy() {
    UiSystem::RemoveCanvas(this);
    // The slot is cleared only while it still names this canvas, so another canvas put there is
    // left alone.
    if (GetRectTransform().OwnCanvas() == this) GetRectTransform().SetSlot(static_cast<UiCanvas*>(nullptr));
}

void UiCanvas::SetMode(RenderMode mode) {
    m_Mode = mode;
    ApplyRootSize();
    UiSystem::MarkDirty();
}

void UiCanvas::SetReferenceResolution(Vec2 size) {
    m_Reference = size;
    ApplyRootSize();
}

void UiCanvas::SetSortOrder(int order) {
    m_SortOrder = order;
    UiSystem::MarkDirty();
}

void UiCanvas::ApplyRootSize() {
    // An overlay's root is exactly the reference rectangle, centred on the canvas origin.
    if (m_Mode != RenderMode::ScreenOverlay) return;
    RectTransform& rt = GetRectTransform();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(m_Reference);
}

float UiCanvas::ScaleFactor() const {
    if (m_Mode == RenderMode::WorldSpace) return 1.0f;
    Vec2 screen = UiSystem::ScreenSize();
    if (m_Reference.x <= 0 || m_Reference.y <= 0) return 1.0f;
    // The smaller ratio keeps the whole reference visible: 640 x 1136 on a 1280 x 1136 window
    // gives min(2, 1) = 1.
    return std::min(screen.x / m_Reference.x, screen.y / m_Reference.y);
}

Rect UiCanvas::ScreenRect() const {
    Vec2 screen = UiSystem::ScreenSize();
    if (m_Mode == RenderMode::WorldSpace) return {0, 0, screen.x, screen.y};
    float k = ScaleFactor();
    float w = m_Reference.x * k, h = m_Reference.y * k;
    // The spare space is split evenly: with that same window w is 640, so x is 320 and a 320 pixel
    // bar stays on either side.
    return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

Affine2 UiCanvas::CanvasToScreen() const {
    Vec2 screen = UiSystem::ScreenSize();
    if (m_Mode == RenderMode::ScreenOverlay) {
        float k = ScaleFactor();
        // The canvas origin lands mid-screen and y is negated, as canvas y points up: at k = 1 on
        // an 1136 pixel high window, y = 568 maps to 568 - 568 = 0, the top edge.
        return {k, 0, 0, -k, screen.x * 0.5f, screen.y * 0.5f};
    }
    // World space: the root's Transform places the canvas in the world, the camera maps
    // the world to the screen (one world unit = ppu pixels, y flipped).
    const Camera2D* cam = m_Camera ? m_Camera : UiSystem::DefaultWorldCamera();
    Rect view{0, 0, screen.x, screen.y};
    Camera2D fallback;
    if (!cam) cam = &fallback;
    float ppu = cam->PixelsPerUnit(view);
    Vec2 origin = cam->WorldToScreen({0, 0}, view);
    Affine2 worldToScreen{ppu, 0, 0, -ppu, origin.x, origin.y};
    const Transform& t = GetTransform();
    Vec3 p = t.Position(), s = t.LocalScale();
    return worldToScreen * Affine2::Trs({p.x, p.y}, t.RotationZ(), {s.x, s.y});
}

bool UiCanvas::IsRootCanvas() const {
    // The walk starts at the parent, so the canvas does not find itself.
    for (RectTransform* r = GetRectTransform().ParentRect(); r; r = r->ParentRect())
        if (r->OwnCanvas()) return false;
    return true;
}

UiBehaviour* UiCanvas::CloneTo(GameObject& dst) const {
    return CloneAs<UiCanvas>(dst);
}

void UiCanvas::CopySettings(const UiBehaviour& from) {
    UiBehaviour::CopySettings(from);
    // Only the settings base is assigned, so the copy keeps its own m_Serial.
    static_cast<UiCanvasSettings&>(*this) = static_cast<const UiCanvas&>(from);
}

bool UiCanvas::SameSettings(const UiBehaviour& other) const {
    if (!UiBehaviour::SameSettings(other)) return false;
    const UiCanvasSettings& mine = *this;
    const UiCanvasSettings& theirs = static_cast<const UiCanvas&>(other);
    return mine == theirs;
}

} // namespace zv
