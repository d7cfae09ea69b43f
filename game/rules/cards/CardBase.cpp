/*
 * Applies a card's effects to a run, takes them off, and writes them out as text. Equipping and
 * discarding share one walk over the base effects and the bought upgrade levels, so both visit the
 * same list in the same order. The text side uses Matches to merge equal effects across levels and
 * to preview what a further level adds.
 */
#include "game/rules/cards/CardBase.h"

#include <algorithm>
#include <typeinfo>

#include "engine/content/Assets.h"
#include "engine/content/GraphReader.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/TextService.h"
#include "game/rules/cards/UpgradeData.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/run/RunData.h"

void CardBase::Describe(zv::GraphReader& r) {
    r.Field("ID", ID);
    r.Field("CardNumber", CardNumber);
    r.Field("CardTypes", CardTypes);
    r.Field("ItemName", ItemName);
    r.Field("ItemType", ItemType);
    r.Field("IconPath", IconPath);
    r.Field("PropertyDescribe", PropertyDescribe);
    r.RefList("Effects", Effects);
    r.Field("UpgradeIds", UpgradeIds);
    r.RefList("UpgradeDatas", UpgradeDatas);
    r.Field("Remarks", Remarks);
}

// Testing for zero or less first keeps a negative level from turning into a huge unsigned number.
// With 3 records, a bought level of 5 gives 3.
std::size_t CardBase::LevelsThatExist(int bought) const {
    return bought <= 0 ? 0 : std::min(static_cast<std::size_t>(bought), UpgradeDatas.size());
}

// Null effects and null levels are skipped, so a gap in the content does not stop the walk.
template <class F> void CardBase::ForEachEquipped(F&& f) {
    for (Effect* e : Effects)
        if (e) f(*e);
    if (UpgradeDatas.empty()) return;
    // The bought level is read again before each level, as the store may change under it.
    for (std::size_t i = 1; i <= LevelsThatExist(LevelUp()); ++i) {
        const UpgradeData* level = UpgradeDatas[i - 1];
        if (!level) continue;
        for (Effect* e : level->Effects)
            if (e) f(*e);
    }
}

void CardBase::EquipThis(RunData& runData) {
    ForEachEquipped([&](Effect& e) { e.Apply(runData); });
}

// Uses the level bought at the time of this call, so it mirrors EquipThis only while that level is
// unchanged.
void CardBase::DiscardThis(RunData& runData) {
    ForEachEquipped([&](Effect& e) { e.UnApply(runData); });
}

void CardBase::ClearCache() {
    m_Icon.reset();
}

std::shared_ptr<zv::ImageAsset> CardBase::Icon() {
    if (!m_Icon) m_Icon = ExtensionsStatic::GetAssestWithPath<zv::ImageAsset>(IconPath, ".png", ItemName);
    return m_Icon;
}

// Compares the dynamic types, and leaves value out: +2 and +5 of the same stat match, which lets
// their amounts be summed.
bool CardBase::Matches(const Effect& a, const Effect& b) {
    return typeid(a) == typeid(b) && a.Key == b.Key && a.CustomKey == b.CustomKey;
}

bool CardBase::InEffect(const std::vector<Effect*>& effects, const Effect* effect) {
    if (!effect) return false;
    return std::any_of(effects.begin(), effects.end(),
                       [&](const Effect* e) { return e && Matches(*e, *effect); });
}

// If level 1 grants 2 and level 2 grants 3 of the same effect, level 2 gives 5. The card's base
// Effects are not counted.
int CardBase::GetUpgradeData(const Effect* effect, int level) const {
    if (level <= 0 || !effect) return 0;
    int sum = 0;
    for (std::size_t i = 1; i <= LevelsThatExist(level); ++i) {
        const UpgradeData* data = UpgradeDatas[i - 1];
        if (!data) continue;
        for (const Effect* e : data->Effects)
            if (e && Matches(*e, *effect)) sum += e->value;
    }
    return sum;
}

// The coloured preview appears when Level is above the bought one and the sums differ: with 2
// granted at the bought level and 7 at Level, it adds (+5).
void CardBase::GetText(std::string& text, const Effect* effect, int Level) const {
    if (!effect) return;
    const std::string line = effect->GetText(RunData::Instance(), this, Level, true);
    text += line;
    const int bought = LevelUp();
    if (bought < Level && GetUpgradeData(effect, Level) != 0) {
        const int a = GetUpgradeData(effect, Level);
        const int b = GetUpgradeData(effect, bought);
        if (a != b) {
            text += "<color=#FFB800>  (";
            text += "+";
            text += TextService::FormatNumber(a - b);
            text += ")</color>";
        }
    }
    // An effect without a line of its own adds no line break, which avoids blank rows.
    if (!line.empty()) text += "\r\n";
}

// Base effects each get a line; an upgrade effect gets one if nothing shown so far matches it. A
// stat raised by three levels is therefore listed once.
std::string CardBase::GetEffectsText(int Level) const {
    if (Level == -1) Level = LevelUp();
    std::string text;
    std::vector<const Effect*> shown;
    for (const Effect* e : Effects) {
        if (!e) continue;
        GetText(text, e, Level);
        shown.push_back(e);
    }
    for (std::size_t i = 1; i <= LevelsThatExist(Level); ++i) {
        const UpgradeData* data = UpgradeDatas[i - 1];
        if (!data) continue;
        for (const Effect* e : data->Effects) {
            if (!e) continue;
            if (std::any_of(shown.begin(), shown.end(), [&](const Effect* s) { return Matches(*s, *e); }))
                continue;
            GetText(text, e, Level);
            shown.push_back(e);
        }
    }
    return text;
}
