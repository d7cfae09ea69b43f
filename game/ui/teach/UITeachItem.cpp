/*
 * Shows one clip, one text and one finger of a tutorial panel at a time and hides the rest of each
 * list. The three setters go through one helper, which hides the list, activates the chosen
 * element and grows it from zero with a tween owned by its transform. The clone methods copy the
 * panel's references to a duplicate and then point them at the duplicate's own objects.
 */
#include "game/ui/teach/UITeachItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {

// Shows element index of the list alone, popping in; nothing when the index is outside it.
void ShowOne(std::vector<zv::Ref<zv::GameObject>>& list, int index) {
    // An index outside the list returns before anything is hidden, so the element showing so far
    // stays up.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    for (zv::Ref<zv::GameObject>& e : list)
        if (zv::GameObject* obj = e.Get()) obj->SetActive(false);
    // The whole list is hidden by now, so an empty reference at this index leaves nothing showing.
    zv::GameObject* shown = list[static_cast<std::size_t>(index)].Get();
    if (!shown) return;
    shown->SetActive(true);
    zv::Transform* t = &shown->GetTransform();
    zv::Tweens& tweens = zv::Tweens::Instance();
    // Tweens of this transform end before the scale is zeroed, so an earlier pop-in cannot write
    // the scale alongside the new one.
    tweens.KillAll(t, true);
    t->SetLocalScale({0, 0, 0});
    // Real time, like every pop-in of the interface: it plays while the game is paused.
    tweens
        .Scale([t] { return t->LocalScale(); }, [t](zv::Vec3 s) { t->SetLocalScale(s); }, 1.0f,
               UITeachItem::POP_SECONDS)
        .SetEase(zv::Ease::OutBack)
        .SetTimeMode(zv::TimeMode::Real)
        .SetOwner(t);
}

} // namespace

void UITeachItem::SetVisible(bool Visible) {
    if (zv::GameObject* obj = StepParent.Get()) obj->SetActive(Visible);
    if (zv::GameObject* obj = ClipParent.Get()) obj->SetActive(Visible);
}

void UITeachItem::OpenClip() {
    SetChangeClip(0);
    SetChangeText(0);
    if (Fingers.empty()) return;
    zv::GameObject* first = Fingers[0].Get();
    zv::RectTransform* rect = first ? zv::RectTransform::Of(*first) : nullptr;
    // Handing the finger its own position back leaves it in place, so only the pop-in is seen.
    SetFingerPos(0, rect ? zv::Vec3(rect->AnchoredPosition()) : zv::Vec3{});
}

void UITeachItem::SetFingerPos(int index, zv::Vec3 pos) {
    if (index < 0 || static_cast<std::size_t>(index) >= Fingers.size()) return;
    // Moved while not yet shown again, so the finger pops in at its new place.
    if (zv::GameObject* finger = Fingers[static_cast<std::size_t>(index)].Get())
        if (zv::RectTransform* rect = zv::RectTransform::Of(*finger)) rect->SetAnchoredPosition(pos.XY());
    ShowOne(Fingers, index);
}

void UITeachItem::SetChangeText(int index) {
    ShowOne(Texts, index);
}

void UITeachItem::SetChangeClip(int index) {
    ShowOne(Clips, index);
}

zv::UiBehaviour* UITeachItem::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UITeachItem>(dst);
}

void UITeachItem::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    static_cast<UITeachItemSettings&>(*this) = static_cast<const UITeachItem&>(from);
}

bool UITeachItem::SameSettings(const zv::UiBehaviour& other) const {
    if (!zv::UiBehaviour::SameSettings(other)) return false;
    const UITeachItemSettings& mine = *this;
    return mine == static_cast<const UITeachItemSettings&>(static_cast<const UITeachItem&>(other));
}

void UITeachItem::RemapClone(const zv::UiCloneMap& map) {
    auto remap = [&map](zv::Ref<zv::GameObject>& r) {
        if (zv::GameObject* obj = r.Get()) r = zv::Ref<zv::GameObject>(map.Map(obj));
    };
    remap(StepParent);
    remap(ClipParent);
    for (auto* list : {&Clips, &Texts, &Fingers})
        for (zv::Ref<zv::GameObject>& r : *list)
            remap(r);
}
