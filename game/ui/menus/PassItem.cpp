/*
 * Fills one reward cell: Bind looks up the parts by child name, and IninData then sets them from
 * the reward. Bind has to come first, because a part that was not found stays an empty Ref and its
 * step is skipped. A character reward is drawn by an armature that is made once and given a new
 * body later; other rewards use the icon sprite.
 */
#include "game/ui/menus/PassItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/effects/UiShadow.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/rules/content/GameStoreData.h"
#include "game/ui/panels/CardArmature.h"

namespace {

zv::GameObject* Part(const zv::GameObject& cell, std::string_view name) {
    zv::RectTransform* rect = zv::RectTransform::Of(cell);
    zv::RectTransform* child = rect ? rect->FindChild(name) : nullptr;
    return child ? &child->Owner() : nullptr;
}

template <class T> zv::Ref<T> PartOf(const zv::GameObject& cell, std::string_view name) {
    zv::GameObject* part = Part(cell, name);
    return zv::Ref<T>(part ? part->GetComponent<T>() : nullptr);
}

// Icon paths are authored without their extension.
std::string SpritePath(const std::string& path) {
    return path.ends_with(".png") ? path : path + ".png";
}

} // namespace

void PassItem::Bind() {
    Icon = PartOf<zv::Image>(Owner(), "Icon");
    ShadowEffect = zv::Ref<zv::UiShadow>(Owner().GetComponent<zv::UiShadow>());
    Lock = zv::Ref<zv::GameObject>(Part(Owner(), "Lock"));
    Limit = zv::Ref<zv::GameObject>(Part(Owner(), "Limit"));
    SliderImage = PartOf<zv::Image>(Owner(), "Slider");
    Level = PartOf<zv::Text>(Owner(), "Level");
}

void PassItem::IninData(STORE::PassItemData* passItem, int index, int lockLevel) {
    Owner().SetActive(true);
    m_ItemData = passItem;
    // With no reward the cell is still shown and ItemData() gives null, while the parts keep their
    // former look.
    if (!passItem) return;
    if (zv::GameObject* limit = Limit.Get()) limit->SetActive(passItem->IsLimit);
    if (zv::Image* icon = Icon.Get()) {
        if (passItem->ItemCardType == STORE::PassItemType::Character) {
            icon->SetEnabled(false);
            if (!m_Armature)
                m_Armature = zv::Ref<zv::Component>(
                    CardArmature::Make(&icon->Owner(), ARMATURE_SCALE, passItem->Value));
            else
                CardArmature::SetBody(m_Armature.Get(), passItem->Value);
        } else if (!passItem->IconPath.empty() && passItem->Icon()) {
            icon->SetSprite(SpritePath(passItem->IconPath));
        }
    }
    // With lockLevel 3, indices 0 to 2 lose their lock unless IsLock is set, and index 3 keeps it.
    // Emptying the Ref makes a later call skip the destroyed object.
    if (index < lockLevel && !passItem->IsLock)
        if (zv::GameObject* lock = Lock.Get()) {
            zv::GameObject::Destroy(lock);
            Lock = {};
        }
}
