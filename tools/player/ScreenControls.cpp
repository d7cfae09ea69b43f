/*
 * Turns object names into screen points that can be pressed, by searching the draw list of the
 * live interface. Each query first makes sure the layout was refreshed this frame, then walks the
 * drawn items that block the pointer, matches their objects by name path and keeps those whose
 * centre a raycast really hits. The frame of the last layout is the one piece of state the queries
 * share here.
 */
#include "tools/player/ScreenControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Selectable.h"

namespace {

// Starts at the largest value, so the first query finds a mismatch and lays out even at frame 0.
std::uint64_t s_LaidOutAt = ~std::uint64_t{0};

zv::GameObject* ParentOf(const zv::GameObject& object) {
    const zv::Transform* parent = object.GetTransform().Parent();
    return parent ? &parent->Owner() : nullptr;
}

// Passing false for control skips only the Selectable test; the object must still be active, have
// a rectangle and be hit at its centre.
std::optional<ScreenControls::Control> Reachable(zv::GameObject& object, bool control = true) {
    if (!object.ActiveInHierarchy()) return std::nullopt;
    const zv::Selectable* selectable = object.GetComponent<zv::Selectable>();
    if (control && (!selectable || !selectable->IsInteractable())) return std::nullopt;
    const zv::RectTransform* rect = zv::RectTransform::Of(object);
    if (!rect) return std::nullopt;
    const zv::Rect local = rect->CachedRect();
    // The middle is taken in local space and then mapped to the screen: x = -50 with w = 100 gives
    // local 0.
    const zv::Vec2 centre = rect->ScreenMatrix().Apply({local.x + local.w * 0.5f, local.y + local.h * 0.5f});
    if (!ScreenControls::Reaches(object, centre)) return std::nullopt;
    return ScreenControls::Control{&object, centre};
}

} // namespace

void ScreenControls::Refresh() {
    s_LaidOutAt = zv::Time::FrameCount();
    zv::UiSystem::UpdateLayout();
}

void ScreenControls::EnsureFresh() {
    // Later queries in the same frame reuse the layout; after changing the interface mid-frame,
    // call Refresh to force another.
    if (s_LaidOutAt != zv::Time::FrameCount()) Refresh();
}

// Compares names from the end of the path while climbing the parents: "A/B" needs an object "B"
// directly under an "A". An empty path matches every object.
bool ScreenControls::PathEndsWith(const zv::GameObject& object, std::string_view path) {
    const zv::GameObject* at = &object;
    while (!path.empty()) {
        if (!at) return false;
        const std::size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (at->Name() != last) return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
        at = ParentOf(*at);
    }
    return true;
}

bool ScreenControls::Reaches(const zv::GameObject& object, zv::Vec2 point) {
    EnsureFresh();
    const zv::UiGraphic* hit = zv::UiSystem::Raycast(point);
    // The hit may be a child, such as a label on a button, so the climb goes from the hit graphic
    // up to the object.
    for (const zv::GameObject* at = hit ? &hit->Owner() : nullptr; at; at = ParentOf(*at))
        if (at == &object) return true;
    return false;
}

std::optional<ScreenControls::Control> ScreenControls::Find(std::string_view path) {
    EnsureFresh();
    std::optional<Control> found;
    // Later items draw over earlier ones: the last reachable match is the topmost.
    for (const zv::UiDrawItem& item : zv::UiSystem::DrawList()) {
        if (!item.Graphic || item.Alpha <= 0 || !item.Blocks) continue;
        zv::GameObject& object = item.Graphic->Owner();
        if (!PathEndsWith(object, path)) continue;
        if (std::optional<Control> control = Reachable(object)) found = control;
    }
    return found;
}

std::optional<ScreenControls::Control> ScreenControls::FindDrawn(std::string_view path) {
    EnsureFresh();
    std::optional<Control> found;
    for (const zv::UiDrawItem& item : zv::UiSystem::DrawList()) {
        if (!item.Graphic || item.Alpha <= 0 || !item.Blocks) continue;
        zv::GameObject& object = item.Graphic->Owner();
        if (!PathEndsWith(object, path)) continue;
        if (std::optional<Control> control = Reachable(object, false)) found = control;
    }
    return found;
}

void ScreenControls::Children(std::string_view parentPath, std::vector<Control>& out) {
    EnsureFresh();
    // Cleared first, so a caller can reuse one vector without keeping old entries.
    out.clear();
    for (const zv::UiDrawItem& item : zv::UiSystem::DrawList()) {
        if (!item.Graphic || item.Alpha <= 0 || !item.Blocks) continue;
        zv::GameObject& object = item.Graphic->Owner();
        const zv::GameObject* parent = ParentOf(object);
        if (!parent || !PathEndsWith(*parent, parentPath)) continue;
        if (std::optional<Control> control = Reachable(object)) out.push_back(*control);
    }
}

std::string ScreenControls::Describe() {
    EnsureFresh();
    std::string names;
    for (const zv::UiDrawItem& item : zv::UiSystem::DrawList()) {
        if (!item.Graphic || item.Alpha <= 0 || !item.Blocks) continue;
        zv::GameObject& object = item.Graphic->Owner();
        if (!Reachable(object)) continue;
        if (!names.empty()) names += ", ";
        // Written as parent/name, the form that Find accepts as a path.
        if (const zv::GameObject* parent = ParentOf(object)) names += parent->Name() + "/";
        names += object.Name();
    }
    return names.empty() ? std::string("none") : names;
}
