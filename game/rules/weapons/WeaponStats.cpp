/*
 * Gives a weapon's numeric stats access by name, loads its sprite and sounds on demand, reads its
 * fields from a document and writes its tooltip. GetText fixes the order of the tooltip's lines:
 * it first stores the upgrade entry to preview in UpgradeData, then calls one virtual method per
 * stat, and those methods read that member and compare the live values with the template passed
 * in. A line method called on its own therefore previews whatever the last GetText left there. The
 * damage, cooldown, bouncing and piercing texts are empty here and are left to the weapon kinds
 * that override them.
 */
#include "game/rules/weapons/WeaponStats.h"

#include <array>
#include <cmath>
#include <regex>

#include "engine/content/Assets.h"
#include "engine/content/GraphReader.h"
#include "engine/text/Localization.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/GameText.h"
#include "game/frame/SignletonsDataBase.h"
#include "game/frame/TextService.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/cards/WeaponUpgradeData.h"
#include "game/rules/content/GameData.h"
#include "game/rules/weapons/WeaponService.h"
#include "game/rules/weapons/WeaponTexts.h"

namespace {

// Each row fills one pointer and leaves the other null: the second column is for int members, the
// third for float ones. The accessors choose by that null, so a row in the wrong column doesn't
// compile. FindProperty hands out addresses into this array, which stay valid for the whole run.
const std::array<WeaponStatProperty, 12> PROPERTIES{{
    {"CoolDown", &WeaponStats::coolDown, nullptr},
    {"Damage", &WeaponStats::damage, nullptr},
    {"MinRange", &WeaponStats::minRange, nullptr},
    {"MaxRange", &WeaponStats::maxRange, nullptr},
    {"Knockback", &WeaponStats::knockback, nullptr},
    {"DamageStack", &WeaponStats::DamageStack, nullptr},
    {"Accuracy", nullptr, &WeaponStats::accuracy},
    {"CritChance", nullptr, &WeaponStats::critChance},
    {"CritDamage", nullptr, &WeaponStats::critDamage},
    {"EffectScale", nullptr, &WeaponStats::effectScale},
    {"LifeSteal", nullptr, &WeaponStats::lifeSteal},
    {"AttackSpeedMod", nullptr, &WeaponStats::AttackSpeedMod},
}};

} // namespace

WeaponStats::WeaponStats() {
    // The values are matched to the Formats members by position, and all of them are strings, so a
    // swapped order would still compile. The static pointer keeps a reference of its own: an
    // object still on the defaults sees a count of at least 2, which makes EditFormats copy them
    // instead of changing them for everybody.
    static const std::shared_ptr<Formats> defaults = std::make_shared<Formats>(
        Formats{std::string(GameText::SECONDARY_FONT_COLOR), "<color=white>{0}</color>",
                std::string(GameText::POS_COLOR_STR), std::string(GameText::NEG_COLOR_STR),
                std::string(GameText::GRAY_COLOR_STR), "<color=#FFB800>  (", ")  </color>"});
    m_Formats = defaults;
}

// Copy on write: a count of 1 means this object alone holds the formats and may edit them in
// place. Otherwise it moves to its own copy first, and the other holders keep the old one.
WeaponStats::Formats& WeaponStats::EditFormats() {
    if (m_Formats.use_count() != 1) m_Formats = std::make_shared<Formats>(*m_Formats);
    return *m_Formats;
}

// The match is exact and case-sensitive, by a linear scan.
const WeaponStatProperty* WeaponStats::FindProperty(std::string_view name) {
    for (const WeaponStatProperty& p : PROPERTIES)
        if (p.Name == name) return &p;
    return nullptr;
}

// The fraction dropped for an int property isn't carried over: adding 0.5 twice leaves it
// unchanged, and -1.7 takes off 1.
void WeaponStats::AddToProperty(const WeaponStatProperty& property, float amount) {
    if (property.Float)
        this->*property.Float += amount;
    else if (property.Int)
        this->*property.Int += static_cast<int>(amount);
}

float WeaponStats::GetProperty(const WeaponStatProperty& property) const {
    if (property.Float) return this->*property.Float;
    return property.Int ? static_cast<float>(this->*property.Int) : 0.0f;
}

// The path is tested before the cache, so clearing it hides a sprite that is already loaded. A
// load that finds nothing leaves the cache null, and the next call tries again.
std::shared_ptr<zv::ImageAsset> WeaponStats::CustomOnCooldownSprite() {
    if (CustomOnCooldownSpritePath.empty()) return nullptr;
    if (!_CustomOnCooldownSprite)
        _CustomOnCooldownSprite = ExtensionsStatic::GetAssestWithPath<zv::ImageAsset>(
            CustomOnCooldownSpritePath, ".png", "CustomOnCooldownSprite");
    return _CustomOnCooldownSprite;
}

std::shared_ptr<zv::SoundAsset> WeaponStats::GetRandomShootAudioClip() const {
    if (ShootingSoundPaths.empty()) return nullptr;
    const std::string& path = ExtensionsStatic::GetRandomElementList(ShootingSoundPaths);
    return ExtensionsStatic::GetAssestWithPath<zv::SoundAsset>(path, ".wav", "ShootingSoundPaths");
}

// UpLevel counts from 1. With three entries and LevelUp() at 1, level 2 returns the entry at index
// 1, while level 1 (already bought) and level 4 (past the end) return nullptr.
const WeaponUpgradeData* WeaponStats::GetUpgradeData(int WeaponId, int UpLevel) {
    if (WeaponId < 0 || UpLevel < 0) return nullptr;
    const GameData* data = SignletonsDataBase<GameData>::Instance();
    if (!data) return nullptr;
    for (const auto& card : data->AllWeapon) {
        // The first card with this number decides the result; later ones are not looked at.
        if (!card || card->CardNumber != WeaponId) continue;
        if (card->UpgradeDatas.empty() || card->LevelUp() >= UpLevel) return nullptr;
        if (static_cast<std::size_t>(UpLevel) > card->UpgradeDatas.size()) return nullptr;
        // An entry that isn't a WeaponUpgradeData becomes nullptr here, which callers treat as no
        // preview.
        return dynamic_cast<const WeaponUpgradeData*>(
            card->UpgradeDatas[static_cast<std::size_t>(UpLevel) - 1]);
    }
    return nullptr;
}

// The raw values are compared, not their rounded text, so two numbers that print alike can still
// be coloured as different.
const std::string& WeaponStats::GetColor(float value, float base_value) const {
    if (value > base_value) return col_pos();
    if (value < base_value) return col_neg();
    return col_neutral();
}

// Works in one pass and doesn't scan inserted text again, so braces inside an argument stay as
// they are. A placeholder with no matching argument is copied literally: "X{0}{2}" with the single
// argument "5" gives "X5{2}".
std::string WeaponStats::Fill(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i);
            // Requires at least one character between the braces; without this "{}" would count as
            // index 0.
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t n = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (format[k] < '0' || format[k] > '9') {
                        digits = false;
                        break;
                    }
                    n = n * 10 + static_cast<std::size_t>(format[k] - '0');
                }
                if (digits && n < args.size()) {
                    out += *(args.begin() + n);
                    // The loop's own increment then steps past the closing brace.
                    i = close;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return out;
}

std::string WeaponStats::Label(std::string_view key) const {
    const std::string& text = zv::Localization::Translate(key);
    return Fill(col(), {text.empty() ? key : std::string_view(text)});
}

// The scaling is done in double to keep float error out of the rounding. Ties go to even under the
// default rounding mode: 2.5 with n = 0 gives 2.
std::string WeaponStats::Decimals(float value, int n) {
    const double scale = std::pow(10.0, n);
    return TextService::FormatNumber(
        static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale));
}

// Ties go to even here too: 0.125 becomes 12.5 and then "12%".
std::string WeaponStats::Percent(float value) {
    return TextService::FormatNumber(static_cast<int>(std::nearbyint(value * 100.0f))) + "%";
}

// Writes UpgradeData and m_Builder, so it belongs on a live copy and not on a shared template. The
// first three lines get their label and line break here and appear even when the value text is
// empty. The later methods return a whole line with its break, or an empty string, so a stat that
// is left out leaves no blank line.
std::string WeaponStats::GetText(const RunData* runData, const WeaponStats& stats, int WeaponId,
                                 int UpLevel) {
    m_Builder.clear();
    // Has to come before the first line method, since they all preview from this member.
    UpgradeData = GetUpgradeData(WeaponId, UpLevel);

    m_Builder += Label(WeaponTexts::Damage);
    m_Builder += " : ";
    m_Builder += GetDamageText(stats);
    m_Builder += "\r\n";

    m_Builder += Label(WeaponTexts::Critical);
    m_Builder += " : ";
    m_Builder += GetCritDamageText(stats);
    m_Builder += GetCritChanceText(stats);
    m_Builder += "\r\n";

    m_Builder += Label(WeaponTexts::Cooldown);
    m_Builder += " : ";
    m_Builder += GetCooldwonText(runData, stats, 1.0f);
    if (UpgradeData && UpgradeData->CoolDown != 0) {
        m_Builder += before();
        // The upgrade is stored in frames: -10 becomes -10 / 60, shown as -0.167 seconds. The
        // number brings its own minus sign, and no plus is added.
        m_Builder += Decimals(static_cast<float>(UpgradeData->CoolDown) / 60.0f, 3);
        m_Builder += "s";
        m_Builder += after();
    }
    m_Builder += "\r\n";

    m_Builder += GetKnockbackText(stats);
    m_Builder += GetRangeText(stats);
    m_Builder += GetBouncingText(stats);
    m_Builder += GetPiercingText(stats);
    m_Builder += GetLifestealText(stats);
    m_Builder += GetAdditionalCooldwonText(runData, stats);
    return m_Builder;
}

std::string WeaponStats::GetDamageText(const WeaponStats&) {
    return {};
}

// Adds no line break, because the critical chance follows on the same line.
std::string WeaponStats::GetCritDamageText(const WeaponStats& stats) {
    const std::string v = Colored(critDamage, stats.critDamage, TextService::FormatNumber(critDamage));
    if (UpgradeData && UpgradeData->CritDamage != 0.0f)
        return Fill("X{0}{1}",
                    {v, before() + "+" + TextService::FormatNumber(UpgradeData->CritDamage) + after()});
    return Fill("X{0}", {v});
}

std::string WeaponStats::GetCritChanceText(const WeaponStats& stats) {
    // The colour depends on the unrounded chances, while the text shows a whole percent: 0.03
    // prints as 3.
    const std::string v =
        Colored(critChance, stats.critChance,
                TextService::FormatNumber(static_cast<int>(std::nearbyint(critChance * 100.0f))));
    if (UpgradeData && UpgradeData->CritChance != 0.0f)
        return Fill(" ({0}%{1}) ",
                    {v, before() + "+" + TextService::FormatNumber(UpgradeData->CritChance * 100.0f) + "%" +
                            after()});
    return Fill(" ({0}%) ", {v});
}

std::string WeaponStats::GetCooldwonText(const RunData*, const WeaponStats&, float) {
    return {};
}

std::string WeaponStats::GetAdditionalCooldwonText(const RunData* runData, const WeaponStats& stats) {
    // Only -1 switches the line off.
    if (AdditionalCooldownEveryXShots == -1) return {};
    const std::string cooldown = GetCooldwonText(runData, stats, AdditionalCooldownMultiplier);
    const std::string every = TextService::FormatNumber(AdditionalCooldownEveryXShots);
    // The translated sentence places {0} for the cooldown and {1} for the number of shots, so each
    // language can order them freely.
    return Fill(zv::Localization::Translate(WeaponTexts::AdditionalCooldown), {cooldown, every}) + "\r\n";
}

std::string WeaponStats::GetKnockbackText(const WeaponStats& stats) {
    // The live value alone decides: a weapon whose knockback has dropped to 0 loses the line even
    // if its template has some.
    if (knockback <= 0) return {};
    return Label(WeaponTexts::Knockback) + " : " +
           Colored(static_cast<float>(knockback), static_cast<float>(stats.knockback),
                   TextService::FormatNumber(knockback)) +
           "\r\n";
}

std::string WeaponStats::GetRangeText(const WeaponStats& stats) {
    std::string text = Label(WeaponTexts::Range) + " : " +
                       Colored(static_cast<float>(maxRange), static_cast<float>(stats.maxRange),
                               TextService::FormatNumber(maxRange));
    if (UpgradeData && UpgradeData->MaxRange != 0)
        text += before() + "+" + TextService::FormatNumber(UpgradeData->MaxRange) + after();
    // The template's range follows only when it differs. A live 250 against a template of 200 with
    // an upgrade of 50 shows 250, the +50 preview, then 200 after the bar.
    if (maxRange != stats.maxRange) text += " | " + Fill(init(), {TextService::FormatNumber(stats.maxRange)});
    return text + "\r\n";
}

std::string WeaponStats::GetBouncingText(const WeaponStats&) {
    return {};
}

std::string WeaponStats::GetPiercingText(const WeaponStats&) {
    return {};
}

std::string WeaponStats::GetLifestealText(const WeaponStats& stats) {
    // An upgrade that would bring the first life steal must show the line as well: 0 now and 0.02
    // from the upgrade gives 0% followed by +2%.
    const bool preview = UpgradeData && UpgradeData->LifeSteal != 0.0f;
    if (lifeSteal <= 0.0f && !preview) return {};
    std::string text =
        Label(WeaponTexts::LifeSteal) + " : " + Colored(lifeSteal, stats.lifeSteal, Percent(lifeSteal));
    if (preview) text += before() + "+" + Percent(UpgradeData->LifeSteal) + after();
    return text + "\r\n";
}

// With live damage 12, template damage 10, an upgrade of 2 and 3 projectiles, the parts read 12,
// the +2 preview, X3, a bar, 10X3, and then the scaling icons in parentheses.
std::string WeaponStats::GetDamageTextWithScalingStats(const WeaponStats& stats, int nb_projectiles) const {
    const std::string n = TextService::FormatNumber(nb_projectiles);
    std::string a = Colored(static_cast<float>(damage), static_cast<float>(stats.damage),
                            TextService::FormatNumber(damage));
    if (UpgradeData && UpgradeData->Damage != 0)
        a += before() + "+" + TextService::FormatNumber(UpgradeData->Damage) + after();
    // Comes after the preview is appended, so the previewed damage reads as an amount per
    // projectile. A count of 1 or less shows no multiplier.
    if (nb_projectiles > 1) a = Fill("{0}X{1}", {a, n});
    if (damage != stats.damage) {
        std::string base = TextService::FormatNumber(stats.damage);
        if (nb_projectiles > 1) base = Fill("{0}X{1}", {base, n});
        a = Fill("{0}| {1}", {a, Fill(init(), {base})});
    }
    const std::string icons = WeaponService::GetScalingStatsIcons(ScalingStats);
    if (UpgradeData && !UpgradeData->ScalingStats.empty()) {
        // Removes everything in angle brackets, so that the white colour tags around the scaling
        // entries don't override the colour opened by before(). A placeholder written in angle
        // brackets would be removed too. The pattern is static so that it is compiled only once.
        static const std::regex tag("<.+?>");
        const std::string added =
            std::regex_replace(WeaponService::GetScalingStatsIcons(UpgradeData->ScalingStats), tag, "");
        return Fill("{0} ({1}{2})", {a, icons, before() + "+" + added + after()});
    }
    return Fill("{0} ({1})", {a, icons});
}

// The strings are the keys looked up in the document, so renaming one cuts it off from existing
// data even if the member keeps its name.
void WeaponStats::Describe(zv::GraphReader& r) {
    r.Field("coolDown", coolDown);
    r.Field("damage", damage);
    r.Field("accuracy", accuracy);
    r.Field("critChance", critChance);
    r.Field("critDamage", critDamage);
    r.Field("minRange", minRange);
    r.Field("maxRange", maxRange);
    r.Field("knockback", knockback);
    r.Field("effectScale", effectScale);
    r.Field("lifeSteal", lifeSteal);
    r.Field("Remarks", Remarks);
    r.Field("ScalingStats", ScalingStats);
    r.Field("ShootingSoundPaths", ShootingSoundPaths);
    r.Field("IsHealing", IsHealing);
    r.Field("CustomOnCooldownSpritePath", CustomOnCooldownSpritePath);
    r.Field("Recoil", Recoil);
    r.Field("RecoilDuration", RecoilDuration);
    r.Field("AdditionalCooldownEveryXShots", AdditionalCooldownEveryXShots);
    r.Field("AdditionalCooldownMultiplier", AdditionalCooldownMultiplier);
    r.Field("BurningData", BurningData);
    r.Field("DamageStack", DamageStack);
    r.Field("AttackSpeedMod", AttackSpeedMod);
    // The formats are shared until a document sets one of them.
    const auto format = [&](std::string_view name, const std::string& current,
                            void (WeaponStats::*set)(std::string)) {
        std::string v = current;
        r.Field(name, v);
        // Calling the setter without this test would give each loaded object its own copy of the
        // formats. A document that repeats the current value keeps them shared as well.
        if (v != current) (this->*set)(std::move(v));
    };
    format("col", col(), &WeaponStats::Setcol);
    format("col_neutral", col_neutral(), &WeaponStats::Setcol_neutral);
    format("col_pos", col_pos(), &WeaponStats::Setcol_pos);
    format("col_neg", col_neg(), &WeaponStats::Setcol_neg);
    format("init", init(), &WeaponStats::Setinit);
    format("before", before(), &WeaponStats::Setbefore);
    format("after", after(), &WeaponStats::Setafter);
}
