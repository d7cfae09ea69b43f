/*
 * Fills one ready room slot from a participant and keeps its readiness. The active flag of the
 * Ready object is the only record of that state: Init clears it, SetReady raises it and IsReady
 * reads it. Slot 0 stays unready until a later SetReady, while the other slots are ready as soon
 * as Init has filled them.
 */
#include "game/ui/menus/UIPlayerItem.h"

#include <fmt/format.h>

#include "engine/anim/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/GameText.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/roster/UserInfo.h"

void UIPlayerItem::Init(const UserInfo& info) {
    const CharacterCard* card = info.Card;
    if (zv::Text* name = ItemName.Get()) {
        std::string label;
        if (card) {
            // A level missing from the table gives an empty tier after the name. Without a card
            // the label stays empty, which clears the text of an earlier participant.
            const auto tier = GameText::IntToStringLevelText.find(card->Level());
            label =
                fmt::format("{} {}", zv::Localization::Translate(card->ItemName),
                            tier == GameText::IntToStringLevelText.end() ? std::string_view{} : tier->second);
        }
        name->SetText(label);
    }
    // The armature is built on the first Init and reused later; a further Init only swaps the
    // displayed body.
    if (!m_Armature && HeadIcon) {
        m_Armature = ExtensionsStatic::CreateSkeletonAnimation(GameData::RoleSkeletonName, HeadIcon.Get(),
                                                               ARMATURE_SCALE, true, true, "Player", 0);
        if (zv::ArmatureComponent* a = m_Armature.Get()) a->GetArmature().Play("Idle");
    }
    // The card's ID doubles as the display index of the Body slot, so the two numberings have to
    // agree.
    if (zv::ArmatureComponent* a = m_Armature.Get(); a && card)
        a->GetArmature().SetSlotDisplayIndex("Body", card->ID);
    // Cleared before the index test, so slot 0 returns unready even when the slot is filled a
    // second time.
    if (zv::GameObject* mark = Ready.Get()) mark->SetActive(false);
    if (Index == 0) {
        if (zv::Text* player = PlayerName.Get()) player->SetText(zv::Localization::Translate(LOCAL_NAME_KEY));
        return;
    }
    if (zv::Text* player = PlayerName.Get()) player->SetText(info.UserName);
    SetReady();
}

void UIPlayerItem::SetReady() {
    if (zv::GameObject* mark = Ready.Get()) mark->SetActive(true);
}

bool UIPlayerItem::IsReady() const {
    const zv::GameObject* mark = Ready.Get();
    // A slot without a Ready object counts as not ready, which holds back
    // UIPlayerInfo::CheckAllPlayerReady.
    return mark && mark->ActiveSelf();
}

zv::UiBehaviour* UIPlayerItem::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIPlayerItem>(dst);
}

void UIPlayerItem::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    static_cast<UIPlayerItemSettings&>(*this) = static_cast<const UIPlayerItem&>(from);
}

bool UIPlayerItem::SameSettings(const zv::UiBehaviour& other) const {
    const UIPlayerItemSettings& mine = *this;
    const UIPlayerItemSettings& theirs = static_cast<const UIPlayerItem&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

void UIPlayerItem::RemapClone(const zv::UiCloneMap& map) {
    if (zv::GameObject* head = HeadIcon.Get()) HeadIcon = zv::Ref<zv::GameObject>(map.Map(head));
    ItemName = map.Map(ItemName);
    PlayerName = map.Map(PlayerName);
    if (zv::GameObject* ready = Ready.Get()) Ready = zv::Ref<zv::GameObject>(map.Map(ready));
}
