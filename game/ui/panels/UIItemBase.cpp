/*
 * Draws one card into a slot and answers the pointer. An owner makes a slot with MakeSlot and
 * fills it with ItemSetData, which stores card and callback; the drawing itself is done by
 * InitData, called from Start or, in a slot already started, when the card changes. A character
 * takes a one-way path: its icon is destroyed and an armature stands there from then on. The card
 * is held as a bare pointer, so it must live as long as the slot may use it.
 */
#include "game/ui/panels/UIItemBase.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/rules/cards/CardBase.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/items/ItemService.h"
#include "game/ui/UISFX.h"
#include "game/ui/panels/CardArmature.h"

void UIItemBase::Awake() {
    UiBehaviour::Awake();
    m_BackImage = zv::Ref<zv::Image>(Owner().GetComponent<zv::Image>());
}

void UIItemBase::Start() {
    // From here on ItemSetData draws by itself. With no card set yet InitData returns at once and
    // the authored look stays.
    m_Started = true;
    InitData(m_Card);
}

UIItemBase* UIItemBase::MakeSlot(const UIItemBase& slotTemplate, zv::GameObject& parent) {
    zv::GameObject* copy = zv::UiTree::Instantiate(slotTemplate.Owner(), &parent.GetTransform());
    UIItemBase* slot = copy ? copy->GetComponent<UIItemBase>() : nullptr;
    return slot;
}

void UIItemBase::ItemSetData(CardBase* property, ClickCall call) {
    Owner().SetActive(true);
    m_OnClickCallBack = std::move(call);
    // Before the first frame Start draws whatever card is set last; after it, a new card
    // (also the first one set after an empty start) redraws at once.
    if (m_Started && property != m_Card) InitData(property);
    m_Card = property;
    // InitData ran while m_Card was still the previous card, so the level it wrote was the old
    // one; this call writes the right one. It also refreshes the text when the same card is set
    // again after an upgrade.
    SetLevelUp();
}

void UIItemBase::InitData(CardBase* card) {
    if (!card) return;
    // Tiers start at 1 and frames at 0, so a level 1 card takes frame 0. Characters replace this
    // below with the unshifted level, so a level 1 character takes frame 1.
    int frame = card->Level() - 1;
    if (dynamic_cast<CharacterCard*>(card)) {
        // A slot shows one character for its whole life: the icon makes way for the armature.
        if (zv::Image* icon = Icon.Get()) {
            // Taken before the icon is destroyed, since the armature is built on the same object.
            zv::GameObject* holder = &icon->Owner();
            // Destroyed at once instead of at the end of the frame, so the image is already off
            // the object when the armature is made there.
            zv::GameObject::DestroyImmediate(icon);
            Icon = {};
            m_Skeleton = zv::Ref<zv::Component>(CardArmature::Make(holder, ScaleFactor, card->ID));
        }
        // The icon is gone after the first character; a later one takes over the same armature.
        CardArmature::SetBody(m_Skeleton.Get(), card->ID);
        CardArmature::Play(m_Skeleton.Get(), "Idle");
        frame = card->Level();
    } else if (zv::Image* icon = Icon.Get()) {
        icon->SetSprite(card->IconPath);
    }
    SetBackImage(frame);
    SetLevelUp();
}

void UIItemBase::SetBackImage(int level) {
    // Looks the image up again when the reference is empty, for instance when a frame is set
    // before Awake has run.
    if (!m_BackImage) m_BackImage = zv::Ref<zv::Image>(Owner().GetComponent<zv::Image>());
    zv::Image* back = m_BackImage.Get();
    ItemService* items = ItemService::Instance();
    if (!back || !items) return;
    back->SetSprite(items->GetLevelSprite(true, level));
}

void UIItemBase::SetLevelUp() {
    zv::Text* text = LevelUpText.Get();
    if (!text || !m_Card) return;
    text->SetText("Lv" + std::to_string(m_Card->LevelUp()));
}

// Neither InitData nor ItemSetData calls this, so an owner that shows the lock mark has to call it
// after setting the card and after each change of the lock.
void UIItemBase::SetLockState() {
    zv::GameObject* mark = LockSprite.Get();
    if (!mark || !m_Card) return;
    mark->SetActive(m_Card->IsLock());
}

void UIItemBase::OnToggleValueChange(bool value) {
    zv::Component* skeleton = m_Skeleton.Get();
    if (!skeleton) return;
    if (value)
        CardArmature::PlayRandom(skeleton);
    else
        CardArmature::Play(skeleton, "Idle");
}

void UIItemBase::OnPointerClick(zv::PointerEventData&) {
    // The action may replace or clear the callback; it runs from a copy.
    if (ClickCall call = m_OnClickCallBack) call(this);
    if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(UISFXType::Click, nullptr);
}

void UIItemBase::OnPointerEnter(zv::PointerEventData&) {
    if (zv::GameObject* mark = HoverMark.Get()) mark->SetActive(true);
}

void UIItemBase::OnPointerExit(zv::PointerEventData&) {
    if (zv::GameObject* mark = HoverMark.Get()) mark->SetActive(false);
}

zv::UiBehaviour* UIItemBase::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIItemBase>(dst);
}

void UIItemBase::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // The card, the callback and the armature are not settings: a copied slot starts empty and
    // needs its own ItemSetData.
    static_cast<UIItemBaseSettings&>(*this) = static_cast<const UIItemBase&>(from);
}

bool UIItemBase::SameSettings(const zv::UiBehaviour& other) const {
    const UIItemBaseSettings& mine = *this;
    const UIItemBaseSettings& theirs = static_cast<const UIItemBase&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

// The frame image is not mapped here because it is no setting; the clone finds its own.
void UIItemBase::RemapClone(const zv::UiCloneMap& map) {
    Icon = map.Map(Icon);
    if (zv::GameObject* lock = LockSprite.Get()) LockSprite = zv::Ref<zv::GameObject>(map.Map(lock));
    CanvasGroup = map.Map(CanvasGroup);
    CountText = map.Map(CountText);
    LevelUpText = map.Map(LevelUpText);
    if (zv::GameObject* hover = HoverMark.Get()) HoverMark = zv::Ref<zv::GameObject>(map.Map(hover));
}
