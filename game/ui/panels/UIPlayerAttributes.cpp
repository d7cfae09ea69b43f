/*
 * Fills a panel of stat rows, each a label with an inline icon and a value text, from the current
 * run's stats. The row number ties everything together: the enum value, the entry in Rows, the
 * label and the cached value text all share it. Enabling or showing the panel first runs a
 * one-time setup that finds the value texts and hides the page. Showing then pulls every stat from
 * the run and pushes it through AttributesChange, which picks the colour and text for one row.
 * Label names are written separately, when the component starts.
 */
#include "game/ui/panels/UIPlayerAttributes.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/widgets/Text.h"
#include "game/rules/run/RunData.h"

// Entry i describes Labels[i], so the order must follow the values of PlayerPropertyType. The
// bracketed number is an index into StatIcons, not the row: row 0 carries [9], the max_hp icon.
const std::array<UIPlayerAttributes::RowInfo, UIPlayerAttributes::ROW_COUNT> UIPlayerAttributes::Rows{{
    {"stat_max_hp", "[9]   {0}", "Txt_Stats_Name_MaxHP"},
    {"stat_hp_regeneration", "[14]   {0}", "Txt_Stats_Name_HPRegeneration"},
    {"stat_lifesteal", "[2]   {0}", "Txt_Stats_Name_LifeSteal"},
    {"stat_percent_damage", "[4]   {0}", "Txt_Stats_Name_Damage"},
    {"stat_melee_damage", "[11]   {0}", "Txt_Stats_Name_MeleeDamage"},
    {"stat_ranged_damage", "[13]   {0}", "Txt_Stats_Name_RangedDamage"},
    {"stat_elemental_damage", "[6]   {0}", "Txt_Stats_Name_ElementalDamage"},
    {"stat_attack_speed", "[1]   {0}", "Txt_Stats_Name_AttackSpeed"},
    {"stat_crit_chance", "[3]   {0}", "Txt_Stats_Name_CritChance"},
    {"stat_engineering", "[7]   {0}", "Txt_Stats_Name_Engineering"},
    {"stat_range", "[12]   {0}", "Txt_Stats_Name_Range"},
    {"stat_armor", "[0]   {0}", "Txt_Stats_Name_Armor"},
    {"stat_dodge", "[5]   {0}", "Txt_Stats_Name_Dodge"},
    {"stat_speed", "[15]   {0}", "Txt_Stats_Name_Speed"},
    {"stat_luck", "[10]   {0}", "Txt_Stats_Name_Luck"},
    {"stat_harvesting", "[8]   {0}", "Txt_Stats_Name_Harvesting"},
}};

// The order here only sets the order of refresh; where a stat lands depends on the row paired with
// its key. A key missing here would leave its value at the initial "0".
const std::vector<std::pair<std::string_view, PlayerPropertyType>> UIPlayerAttributes::StatsDic{
    {"stat_max_hp", PlayerPropertyType::MaxHealth},
    {"stat_armor", PlayerPropertyType::Armor},
    {"stat_crit_chance", PlayerPropertyType::Crit},
    {"stat_luck", PlayerPropertyType::Lucky},
    {"stat_attack_speed", PlayerPropertyType::AttackSpeed},
    {"stat_elemental_damage", PlayerPropertyType::PropertyDamage},
    {"stat_hp_regeneration", PlayerPropertyType::LifeRegeneration},
    {"stat_lifesteal", PlayerPropertyType::LifeSteal},
    {"stat_melee_damage", PlayerPropertyType::MeleeDamage},
    {"stat_percent_damage", PlayerPropertyType::Damage},
    {"stat_dodge", PlayerPropertyType::Dodge},
    {"stat_engineering", PlayerPropertyType::EngineeringScience},
    {"stat_range", PlayerPropertyType::Range},
    {"stat_ranged_damage", PlayerPropertyType::RangedDamage},
    {"stat_speed", PlayerPropertyType::Speed},
    {"stat_harvesting", PlayerPropertyType::Harvest},
};

// By bracketed index: 0 armor, 1 attack speed, 2 life steal, ... 15 speed.
const std::array<std::string_view, UIPlayerAttributes::ROW_COUNT> UIPlayerAttributes::StatIcons{
    "sprites/ui/stats/armor.png",        "sprites/ui/stats/attack_speed.png",
    "sprites/ui/stats/lifesteal.png",    "sprites/ui/stats/crit.png",
    "sprites/ui/stats/damage.png",       "sprites/ui/stats/dodge.png",
    "sprites/ui/stats/elemental.png",    "sprites/ui/stats/engineering.png",
    "sprites/ui/stats/harvesting.png",   "sprites/ui/stats/max_hp.png",
    "sprites/ui/stats/luck.png",         "sprites/ui/stats/melee.png",
    "sprites/ui/stats/range.png",        "sprites/ui/stats/ranged.png",
    "sprites/ui/stats/regeneration.png", "sprites/ui/stats/speed.png",
};

namespace {

// The result indexes Labels and m_Values with no range check, so the type must be one of the
// sixteen rows.
std::size_t Index(PlayerPropertyType type) {
    return static_cast<std::size_t>(static_cast<int>(type));
}

} // namespace

void UIPlayerAttributes::OnEnable() {
    UiBehaviour::OnEnable();
    EnsureCreated();
}

// Runs once the screen's references exist (they are resolved after the components wake).
void UIPlayerAttributes::EnsureCreated() {
    if (m_Created) return;
    // Set before the work below, because ShowPage at the end calls back into this method and would
    // otherwise recurse without end.
    m_Created = true;
    InstallStatIcons();
    m_Canvas = zv::Ref<zv::CanvasGroup>(Owner().GetComponent<zv::CanvasGroup>());
    std::vector<zv::Text*> texts;
    for (std::size_t i = 0; i < Labels.size(); ++i) {
        zv::Text* label = Labels[i].Get();
        if (!label) continue;
        texts.clear();
        label->Owner().GetComponentsInChildren(texts, true);
        // The value is taken as the second text found under the label, so the order of texts in
        // the screen matters. A row with fewer than two keeps a null value reference, which
        // UpdateText skips.
        if (texts.size() < 2) continue;
        m_Values[i] = zv::Ref<zv::Text>(texts[1]);
        texts[1]->SetText("0");
    }
    ShowPage(false);
}

void UIPlayerAttributes::Start() {
    InitLanguage();
}

// Setup runs first, so even a first call with true ends up shown: setup hides the page, then the
// lines below reveal it. Without a canvas group the visibility stays as it is, but the stats are
// still refreshed.
void UIPlayerAttributes::ShowPage(bool show) {
    EnsureCreated();
    zv::CanvasGroup* canvas = m_Canvas.Get();
    if (canvas) {
        canvas->SetAlpha(show ? 1.0f : 0.0f);
        canvas->SetInteractable(show);
        canvas->SetBlocksRaycasts(show);
    }
    if (show) UpdateStats();
}

void UIPlayerAttributes::UpdateStats() {
    RunData* run = RunData::Instance();
    // With no run there is nothing to read, and the rows keep their last texts.
    if (!run) return;
    for (const auto& [key, row] : StatsDic)
        AttributesChange(row, static_cast<int>(run->GetAllStat(key)));
}

void UIPlayerAttributes::AttributesChange(PlayerPropertyType type, int value) {
    const zv::Color color = GetColor(value);
    std::string text = std::to_string(value);
    // Only these two stats have a cap to show. With a cap of 60, a dodge of 75 reads "75|60",
    // while 60 reads just "60". The colour still follows the uncapped value.
    if (type == PlayerPropertyType::MaxHealth || type == PlayerPropertyType::Dodge) {
        if (RunData* run = RunData::Instance()) {
            const int cap =
                run->Effects.GetInt(type == PlayerPropertyType::MaxHealth ? "hp_cap" : "dodge_cap");
            if (cap < value) text += "|" + std::to_string(cap);
        }
    }
    UpdateText(LabelOf(type), ValueText(type), color, text);
}

zv::Color UIPlayerAttributes::GetColor(int value) {
    if (value == 0) return ZERO_COLOR;
    return value < 0 ? NEGATIVE_COLOR : POSITIVE_COLOR;
}

void UIPlayerAttributes::UpdateText(zv::Text* type, zv::Text* content, zv::Color color,
                                    std::string_view value) {
    if (type) type->SetColor(color);
    if (content) {
        content->SetColor(color);
        content->SetText(value);
    }
}

// Each label is rebuilt from its row's format rather than from its current text, so calling this
// again replaces the name instead of adding to it.
void UIPlayerAttributes::InitLanguage() {
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (zv::Text* label = Labels[i].Get())
            label->SetText(LabelText(Rows[i].LabelFormat, zv::Localization::Translate(Rows[i].NameKey)));
}

// With the name "Armor", "[0]   {0}" becomes "<sprite=0>   Armor"; the spaces after the bracket
// are kept. A prefix that is not a number in brackets stays in the output as plain text.
std::string UIPlayerAttributes::LabelText(std::string_view format, std::string_view name) {
    std::string out;
    std::string_view rest = format;
    // The leading "[N]" names the row's icon.
    if (rest.size() > 2 && rest[0] == '[') {
        const std::size_t close = rest.find(']');
        // At least one character must stand between the brackets, so "[]" is no icon. The loop
        // stops at the first character that is not a digit.
        bool digits = close != std::string_view::npos && close > 1;
        for (std::size_t i = 1; digits && i < close; ++i)
            digits = std::isdigit(static_cast<unsigned char>(rest[i])) != 0;
        if (digits) {
            out += "<sprite=";
            out += rest.substr(1, close - 1);
            out += ">";
            rest.remove_prefix(close + 1);
        }
    }
    const std::size_t slot = rest.find("{0}");
    // Without a placeholder the name is dropped and the rest of the format is used as it stands.
    if (slot == std::string_view::npos) {
        out += rest;
        return out;
    }
    out += rest.substr(0, slot);
    out += name;
    out += rest.substr(slot + 3);
    return out;
}

void UIPlayerAttributes::InstallStatIcons() {
    // The table is shared by all texts, so one that already has at least as many entries is left
    // alone; a shorter one is replaced whole, not extended.
    if (zv::Text::IconTable().size() >= StatIcons.size()) return;
    std::vector<zv::UiSprite> icons;
    icons.reserve(StatIcons.size());
    for (std::string_view path : StatIcons)
        icons.push_back(zv::UiSprite{std::string(path), {}, false});
    zv::Text::SetIconTable(std::move(icons));
}

// Null when setup has not run yet or found no second text inside the row's label.
zv::Text* UIPlayerAttributes::ValueText(PlayerPropertyType type) const {
    return m_Values[Index(type)].Get();
}

zv::Text* UIPlayerAttributes::LabelOf(PlayerPropertyType type) const {
    return Labels[Index(type)].Get();
}

zv::UiBehaviour* UIPlayerAttributes::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIPlayerAttributes>(dst);
}

// Only the settings part is copied. The cached canvas and value texts belong to this instance's
// own objects and come from EnsureCreated.
void UIPlayerAttributes::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    static_cast<UIPlayerAttributesSettings&>(*this) = static_cast<const UIPlayerAttributes&>(from);
}

bool UIPlayerAttributes::SameSettings(const zv::UiBehaviour& other) const {
    const UIPlayerAttributesSettings& mine = *this;
    const UIPlayerAttributesSettings& theirs = static_cast<const UIPlayerAttributes&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

// The copied labels still point into the source's objects; mapping them makes the clone write to
// its own rows.
void UIPlayerAttributes::RemapClone(const zv::UiCloneMap& map) {
    for (auto& label : Labels)
        label = map.Map(label);
}
