/*
 * Puts the bonus into the run's weapon_class_bonus list and takes it out again; the numbers are
 * not changed here, so whoever reads the list applies them. The weapon property is found from
 * StatName on first use and then kept on the shared effect object.
 */
#include "game/rules/effects/ClassBonusEffect.h"

#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "game/frame/GameText.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/WeaponStats.h"

void ClassBonusEffect::Apply(RunData& rundata) {
    JoinList<ClassBonusEffect>(rundata.Effects, EffectKey::weapon_class_bonus, this);
}

void ClassBonusEffect::UnApply(RunData& rundata) {
    LeaveList<ClassBonusEffect>(rundata.Effects, EffectKey::weapon_class_bonus, this);
}

std::vector<std::string> ClassBonusEffect::GetArgs(const RunData* rundata, const CardBase* card,
                                                   int Level) const {
    std::string className;
    const auto it = GameText::CardTypeName.find(CardType);
    if (it != GameText::CardTypeName.end()) {
        className = zv::Localization::Translate(it->second);
        // An empty translation falls back to the table's own text; a class without a table entry
        // leaves the argument empty.
        if (className.empty()) className = std::string(it->second);
    }
    return {Number(GetValue(rundata, card, Level)), TranslatedName(StatDisplayedName), className};
}

void ClassBonusEffect::CheckKeys(std::string_view where) const {
    // The call also fills the cache, so later StatProperty calls need no lookup.
    if (!StatProperty()) zv::Log::ErrorF("{}: StatName {} names no weapon property", where, StatName);
}

const WeaponStatProperty* ClassBonusEffect::StatProperty() const {
    // A separate flag is needed because nullptr is a valid result: a name that matched nothing is
    // not searched for again.
    if (!m_StatResolved) {
        m_StatProperty = WeaponStats::FindProperty(StatName);
        m_StatResolved = true;
    }
    return m_StatProperty;
}

void ClassBonusEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("CardType", CardType);
    r.Field("StatDisplayedName", StatDisplayedName);
    r.Field("StatName", StatName);
}
