#pragma once
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class CanvasGroup;
class Text;
} // namespace zv

// The rows of the stats panel, in the order they stand in it.
enum class PlayerPropertyType : int {
    MaxHealth = 0,
    LifeRegeneration = 1,
    LifeSteal = 2,
    Damage = 3,
    MeleeDamage = 4,
    RangedDamage = 5,
    PropertyDamage = 6,
    AttackSpeed = 7,
    Crit = 8,
    EngineeringScience = 9,
    Range = 10,
    Armor = 11,
    Dodge = 12,
    Speed = 13,
    Lucky = 14,
    Harvest = 15,
};
// What UIPlayerAttributes is set up with.
struct UIPlayerAttributesSettings {
    // One label per row (by row value); each holds its value text as the second text inside it.
    std::array<zv::Ref<zv::Text>, 16> Labels;

    bool operator==(const UIPlayerAttributesSettings&) const = default;
};

// The local player's sixteen main stats: per row a label (the stat's icon and name) and a
// value, both coloured by the value's sign; maximum health and dodge show "value|cap" once
// the value passes the cap. Shown in the rest-phase hub and on the end-of-run page.
class UIPlayerAttributes : public zv::UiBehaviour, public UIPlayerAttributesSettings {
public:
    static constexpr int ROW_COUNT = 16;
    static_assert(std::tuple_size_v<decltype(UIPlayerAttributesSettings::Labels)> == ROW_COUNT);
    static constexpr zv::Color ZERO_COLOR{1, 1, 1, 1};
    static constexpr zv::Color NEGATIVE_COLOR{1, 0, 0, 1};
    static constexpr zv::Color POSITIVE_COLOR{40 / 255.0f, 209 / 255.0f, 33 / 255.0f, 1};

    struct RowInfo {
        std::string_view StatKey;
        std::string_view LabelFormat;
        std::string_view NameKey;
    };
    // Per row, in row order.
    static const std::array<RowInfo, ROW_COUNT> Rows;
    // Stat key to row, in the order the panel refreshes them.
    static const std::vector<std::pair<std::string_view, PlayerPropertyType>> StatsDic;
    // The icon of each row's bracketed index, for the inline sprite tag of the labels.
    static const std::array<std::string_view, ROW_COUNT> StatIcons;

    // Shows (alpha 1, then a refresh) or hides (alpha 0); input only while shown.
    void ShowPage(bool show);
    void UpdateStats();
    void AttributesChange(PlayerPropertyType type, int value);
    static zv::Color GetColor(int value);
    static void UpdateText(zv::Text* type, zv::Text* content, zv::Color color, std::string_view value);
    void InitLanguage();

    // "[9]   {0}" with the name in place of {0} and the leading "[N]" as the inline icon N.
    static std::string LabelText(std::string_view format, std::string_view name);
    // Makes the row icons the shared inline icons of every text (indices 0..15).
    static void InstallStatIcons();

    zv::Text* ValueText(PlayerPropertyType type) const;
    zv::Text* LabelOf(PlayerPropertyType type) const;

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void OnEnable() override;
    void Start() override;

private:
    void EnsureCreated();

    bool m_Created = false;
    zv::Ref<zv::CanvasGroup> m_Canvas;
    std::array<zv::Ref<zv::Text>, ROW_COUNT> m_Values;
};
