#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "game/frame/CardType.h"

namespace zv {
class Image;
class Text;
} // namespace zv
class CardBase;
class CharacterCard;
class LevelUpCard;
class PropCard;
class WeaponCard;
// What ItemStatsPanel is set up with.
struct ItemStatsPanelSettings {
    zv::Ref<zv::Text> InforText;
    zv::Ref<zv::Image> BackgroundImage;
    zv::Ref<zv::Image> IconBackgroundImage;
    zv::Ref<zv::Image> HeadIcon;
    zv::Ref<zv::Text> ItemName;
    zv::Ref<zv::Text> ItemType;
    zv::Ref<zv::GameObject> PlayerBodyUI;

    bool operator==(const ItemStatsPanelSettings&) const = default;
};

// The detail view of one card (a weapon, an item, a level-up card or a character): its
// name with the tier numeral, its type line, a tier-coloured frame and background, its icon
// or a body preview for a character, and a rich-text body of stat and effect lines; for a
// weapon also the set bonuses of each of its classes, with the one matching the number of
// owned weapons of that class highlighted and the others grey.
class ItemStatsPanel : public zv::UiBehaviour, public ItemStatsPanelSettings {
public:
    static constexpr const char* SetTypeColor = "<color=#FBB20A>{0}</color>";
    static constexpr const char* LINE_BREAK = "\r\n";
    // The body preview of a character, as the slots show it.
    static constexpr int BODY_SCALE = 13;

    // Fills the panel for a card of any kind; the one entry point of the panel's users.
    void UpdatePanelInfor(CardBase* card);
    void UpdateWeaponPanel(WeaponCard* card);
    void UpdatePropPanel(PropCard* card);
    void UpdateLevelPanel(LevelUpCard* card);
    void UpdateCharacterPanel(CharacterCard* card);
    // Appends the set-bonus block of the classes to the body being built.
    void GetSetInfor(const std::vector<CardType>& types);

    // The type line: each comma-separated key translated (and set in `namePattern`, a format
    // of one argument, when one is given), joined by ",".
    static std::string TypeLine(const CardBase& card, std::string_view namePattern = {});
    zv::Component* BodyPreview() const { return m_Body.Get(); }
    bool CreatedPlayerShow() const { return m_CreatedPlayerShow; }

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;

private:
    void ShowHeadIcon(const CardBase& card);
    void SetBody(const std::string& body);

    std::string m_Builder;
    bool m_CreatedPlayerShow = false;
    zv::Ref<zv::Component> m_Body;
};
