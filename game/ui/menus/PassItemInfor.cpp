/*
 * Shows one reward in detail: Bind finds the child parts, then SetShowData switches between the
 * character armature and the icon and writes the translated texts. Missing icon and text parts are
 * skipped. The armature is kept between calls, so showing another character changes its body
 * instead of building a new one.
 */
#include "game/ui/menus/PassItemInfor.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/rules/content/GameStoreData.h"
#include "game/ui/menus/PassItem.h"
#include "game/ui/panels/CardArmature.h"

namespace {

zv::GameObject* Part(const zv::GameObject& root, std::string_view name) {
    zv::RectTransform* rect = zv::RectTransform::Of(root);
    zv::RectTransform* child = rect ? rect->FindChild(name) : nullptr;
    return child ? &child->Owner() : nullptr;
}

template <class T> zv::Ref<T> PartOf(const zv::GameObject& root, std::string_view name) {
    zv::GameObject* part = Part(root, name);
    return zv::Ref<T>(part ? part->GetComponent<T>() : nullptr);
}

// An authored description with {0} in it; a text that is no format stands as it is.
std::string FormatValue(const std::string& pattern, int value) {
    // fmt::runtime puts off the check of the pattern until the call, so a bad one throws here:
    // "Gain {0}" with 50 gives "Gain 50", while a lone "{" comes back unchanged.
    try {
        return fmt::format(fmt::runtime(pattern), value);
    } catch (const fmt::format_error&) {
        return pattern;
    }
}

// Icon paths are authored without their extension.
std::string SpritePath(const std::string& path) {
    return path.ends_with(".png") ? path : path + ".png";
}

} // namespace

void PassItemInfor::Bind() {
    Icon = PartOf<zv::Image>(Owner(), "Icon");
    RoleConationer = zv::Ref<zv::GameObject>(Part(Owner(), "Role"));
    Name = PartOf<zv::Text>(Owner(), "Name");
    Infor = PartOf<zv::Text>(Owner(), "Infor");
}

void PassItemInfor::SetShowData(STORE::PassItemData* data) {
    Owner().SetActive(true);
    // Null data still shows the panel, with whatever it held before.
    if (!data) return;
    zv::GameObject* role = RoleConationer.Get();
    zv::Image* icon = Icon.Get();
    if (data->ItemCardType == STORE::PassItemType::Character) {
        if (icon) icon->SetEnabled(false);
        if (role) {
            if (!m_Armature)
                m_Armature =
                    zv::Ref<zv::Component>(CardArmature::Make(role, PassItem::ARMATURE_SCALE, data->Value));
            role->SetActive(true);
        }
        CardArmature::SetBody(m_Armature.Get(), data->Value);
    } else {
        if (role) role->SetActive(false);
        if (icon) {
            // Undoes the disabling done for a character, which would otherwise leave the next icon
            // hidden.
            icon->SetEnabled(true);
            if (!data->IconPath.empty() && data->Icon()) icon->SetSprite(SpritePath(data->IconPath));
        }
    }
    const std::string& info = zv::Localization::Translate(data->Info);
    // Just these two kinds have their value put into the text; other texts skip formatting, so
    // braces in them stay literal.
    const bool formatted = data->ItemCardType == STORE::PassItemType::ValueKey ||
                           data->ItemCardType == STORE::PassItemType::Diamond;
    if (zv::Text* t = Infor.Get()) t->SetText(formatted ? FormatValue(info, data->Value) : info);
    if (zv::Text* t = Name.Get()) t->SetText(zv::Localization::Translate(data->NameOrKey));
}
