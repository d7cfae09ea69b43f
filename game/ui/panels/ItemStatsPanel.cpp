/*
 * Turns a card into the texts and sprites of the detail view. UpdatePanelInfor picks the routine
 * for the card's type, which fills name, type line, picture and body, and then applies the tier
 * colour and frames shared by the kinds. The body grows in m_Builder: each routine clears it,
 * appends to it and passes it to SetBody, and GetSetInfor has to run between the clearing and that
 * last step. Icon and character preview take turns, one hidden while the other shows.
 */
#include "game/ui/panels/ItemStatsPanel.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/GameText.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/run/RunData.h"
#include "game/ui/panels/CardArmature.h"

namespace {

// Counts are indexed by the numeric value of CardType; a class with a value outside 0 to 31 is not
// counted and reads as 0.
constexpr std::size_t CLASS_SLOTS = 32;
// A class owns at most this many bonuses that count by equality; past it the last one holds.
constexpr int LAST_BONUS_FROM = 7;

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, as an empty one matches everywhere and the loop
// would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Plain substitution: braces other than {0} stay as they are, and a format without {0} comes back
// unchanged.
std::string Format1(std::string_view format, std::string_view arg) {
    std::string out(format);
    ReplaceAll(out, "{0}", arg);
    return out;
}

std::string NameWithTier(const CardBase& card) {
    std::string out = zv::Localization::Translate(card.ItemName);
    out += ' ';
    auto it = GameText::IntToStringLevelText.find(card.Level());
    if (it != GameText::IntToStringLevelText.end()) out += it->second;
    return out;
}

} // namespace

void ItemStatsPanel::UpdatePanelInfor(CardBase* card) {
    if (!card) return;
    // A card of none of these types leaves the texts as they were, but still gets the colour and
    // sprites below.
    if (auto* weapon = dynamic_cast<WeaponCard*>(card))
        UpdateWeaponPanel(weapon);
    else if (auto* prop = dynamic_cast<PropCard*>(card))
        UpdatePropPanel(prop);
    else if (auto* level = dynamic_cast<LevelUpCard*>(card))
        UpdateLevelPanel(level);
    else if (auto* character = dynamic_cast<CharacterCard*>(card))
        UpdateCharacterPanel(character);

    // Levels count from 1 and the tier tables from 0, so level 1 uses index 0.
    const int tierIndex = card->Level() - 1;
    if (zv::Text* name = ItemName.Get())
        if (GameData* data = GameData::Instance()) name->SetColor(data->GetLevelTextColor(tierIndex, 1));
    if (ItemService* items = ItemService::Instance()) {
        if (zv::Image* frame = IconBackgroundImage.Get())
            frame->SetSprite(items->GetLevelSprite(true, tierIndex));
        if (zv::Image* back = BackgroundImage.Get()) back->SetSprite(items->GetLevelSprite(false, tierIndex));
    }
}

// For "A,B" the first pass finds the comma at 1, translates "A" and drops two characters; the
// second finds no comma, translates "B" and stops. The comma goes in before each key but the
// first.
std::string ItemStatsPanel::TypeLine(const CardBase& card, std::string_view namePattern) {
    std::string line;
    std::string_view rest = card.ItemType;
    bool first = true;
    while (true) {
        const std::size_t comma = rest.find(',');
        if (!first) line += ',';
        first = false;
        const std::string& name = zv::Localization::Translate(rest.substr(0, comma));
        // The pattern is known only at run time, so fmt checks it during the call and throws if it
        // is malformed.
        line += namePattern.empty() ? name : fmt::format(fmt::runtime(namePattern), name);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return line;
}

void ItemStatsPanel::ShowHeadIcon(const CardBase& card) {
    if (zv::Image* icon = HeadIcon.Get()) {
        icon->SetSprite(card.IconPath);
        // Full white also restores the alpha that UpdateCharacterPanel sets to zero.
        icon->SetColor({1, 1, 1, 1});
    }
    if (zv::GameObject* body = PlayerBodyUI.Get()) body->SetActive(false);
}

void ItemStatsPanel::SetBody(const std::string& body) {
    if (zv::Text* text = InforText.Get()) text->SetText(body);
}

void ItemStatsPanel::UpdateWeaponPanel(WeaponCard* card) {
    if (zv::Text* name = ItemName.Get()) name->SetText(NameWithTier(*card));
    ShowHeadIcon(*card);
    if (zv::Text* type = ItemType.Get()) type->SetText(TypeLine(*card));
    m_Builder.clear();
    m_Builder += card->GetWeaponStatsText(-1);
    m_Builder += card->GetEffectsText(-1);
    GetSetInfor(card->CardTypes);
    SetBody(m_Builder);
}

void ItemStatsPanel::UpdatePropPanel(PropCard* card) {
    if (zv::Text* name = ItemName.Get()) name->SetText(zv::Localization::Translate(card->ItemName));
    std::string type = TypeLine(*card);
    for (CardType t : card->CardTypes)
        if (t == CardType::Astrict) {
            // The translated type line of a limited item carries a {0} for its limit, so a
            // NumberLimit of 3 puts 3 there. One pass replaces each {0}, hence the break.
            type = Format1(type, std::to_string(card->NumberLimit));
            break;
        }
    if (zv::Text* line = ItemType.Get()) line->SetText(type);
    ShowHeadIcon(*card);
    m_Builder.clear();
    m_Builder += card->GetEffectsText(-1);
    SetBody(m_Builder);
}

void ItemStatsPanel::UpdateLevelPanel(LevelUpCard* card) {
    if (zv::Text* name = ItemName.Get()) name->SetText(NameWithTier(*card));
    ShowHeadIcon(*card);
    if (zv::Text* type = ItemType.Get()) type->SetText(TypeLine(*card));
    m_Builder.clear();
    m_Builder += card->GetEffectsText(-1);
    SetBody(m_Builder);
}

void ItemStatsPanel::UpdateCharacterPanel(CharacterCard* card) {
    if (zv::Text* name = ItemName.Get()) name->SetText(zv::Localization::Translate(card->ItemName));
    zv::GameObject* holder = PlayerBodyUI.Get();
    // The preview is built for the first character shown and kept as it is after that.
    if (!m_CreatedPlayerShow && holder) {
        m_CreatedPlayerShow = true;
        m_Body = zv::Ref<zv::Component>(CardArmature::Make(holder, BODY_SCALE, card->ID));
        CardArmature::Play(m_Body.Get(), "Idle", 0);
    }
    if (holder) holder->SetActive(true);
    if (zv::Image* icon = HeadIcon.Get()) {
        // Only the alpha changes, so the icon turns invisible while its object stays active;
        // ShowHeadIcon makes it visible again.
        zv::Color c = icon->GetColor();
        c.a = 0;
        icon->SetColor(c);
    }
    if (zv::Text* type = ItemType.Get()) type->SetText(TypeLine(*card));
    m_Builder.clear();
    m_Builder += card->GetEffectsText(-1);
    SetBody(m_Builder);
}

void ItemStatsPanel::GetSetInfor(const std::vector<CardType>& types) {
    m_Builder += "---------------";
    m_Builder += LINE_BREAK;
    // Each owned weapon adds one to every class it lists, so a weapon of two classes counts
    // towards both, and two copies of a weapon count as two.
    std::array<int, CLASS_SLOTS> counts{};
    if (RunData* run = RunData::Instance())
        for (const WeaponCard* weapon : run->Weapons)
            if (weapon)
                for (CardType t : weapon->CardTypes) {
                    // A negative value becomes a huge unsigned one, so the single upper bound test
                    // below rejects it too.
                    const auto slot = static_cast<std::size_t>(static_cast<int>(t));
                    if (slot < counts.size()) ++counts[slot];
                }
    ItemService* items = ItemService::Instance();
    for (CardType t : types) {
        auto name = GameText::CardTypeName.find(t);
        const std::string heading = zv::Localization::Translate(
            name != GameText::CardTypeName.end() ? name->second : std::string_view{});
        m_Builder += Format1(SetTypeColor, heading);
        m_Builder += LINE_BREAK;
        // A class without a set record shows its heading alone.
        const SuitCardEffect* set = items ? items->GetSet(t) : nullptr;
        if (!set) continue;
        const auto slot = static_cast<std::size_t>(static_cast<int>(t));
        const int count = slot < counts.size() ? counts[slot] : 0;
        const std::size_t bonuses = set->SetBonuses.size();
        for (std::size_t i = 0; i < bonuses; ++i) {
            // The first bonus needs two weapons, the next three, and so on.
            const int needed = static_cast<int>(i) + 2;
            // At most one bonus is lit, not all those reached. With six bonuses, needing 2 to 7, a
            // count of 3 lights only (3); a count of 9 equals none of them, but passes the
            // threshold and lights the last, (7).
            const bool active = count == needed || (count >= LAST_BONUS_FROM && i + 1 == bonuses);
            std::string line = "(" + std::to_string(needed) + ") ";
            const std::vector<Effect*>& effects = set->SetBonuses[i].Effects;
            for (std::size_t e = 0; e < effects.size(); ++e) {
                if (!effects[e]) continue;
                const std::string text = effects[e]->GetText(RunData::Instance(), nullptr, -1, true);
                line += text;
                if (!text.empty() && e + 1 < effects.size()) line += ',';
            }
            if (!active) {
                // Colour tags inside the line would override the grey put around it, so they are
                // turned grey first; their closing tags still match.
                ReplaceAll(line, "<color=#28D121>", "<color=grey>");
                ReplaceAll(line, "<color=red>", "<color=grey>");
                line = "<color=grey>" + line + "</color>";
            }
            m_Builder += line;
            m_Builder += LINE_BREAK;
        }
    }
}

zv::UiBehaviour* ItemStatsPanel::CloneTo(zv::GameObject& dst) const {
    return CloneAs<ItemStatsPanel>(dst);
}

void ItemStatsPanel::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // Copies the widget references only; the text buffer, the preview and its created flag belong
    // to each panel and are not part of this assignment.
    static_cast<ItemStatsPanelSettings&>(*this) = static_cast<const ItemStatsPanel&>(from);
}

bool ItemStatsPanel::SameSettings(const zv::UiBehaviour& other) const {
    const ItemStatsPanelSettings& mine = *this;
    const ItemStatsPanelSettings& theirs = static_cast<const ItemStatsPanel&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

void ItemStatsPanel::RemapClone(const zv::UiCloneMap& map) {
    InforText = map.Map(InforText);
    BackgroundImage = map.Map(BackgroundImage);
    IconBackgroundImage = map.Map(IconBackgroundImage);
    HeadIcon = map.Map(HeadIcon);
    ItemName = map.Map(ItemName);
    ItemType = map.Map(ItemType);
    if (zv::GameObject* body = PlayerBodyUI.Get()) PlayerBodyUI = zv::Ref<zv::GameObject>(map.Map(body));
}
