/*
 * Keeps one participant's run state: gold, experience, levels and the effects table behind the
 * stats. Stat changes go through AddState and RemoveState, which write the table and then tell
 * listeners, while gold changes may also recompute the linked stats. HasControl splits many paths:
 * the controlled participant gets events for the interface, the others get their results applied
 * directly or through RunHooks. Reset brings the state to its starting point and has to run its
 * steps in order.
 */
#include "game/rules/RunData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/arena/PlayerManager.h"
#include "game/arena/UserInfo.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/RunHooks.h"
#include "game/rules/StatWithMaxEffect.h"
#include "game/rules/WeaponStats.h"

namespace {

// Looks the name up without interning it, so asking for an unknown stat does not create a key.
EffectKey Resolve(std::string_view name) {
    auto id = EffectKeys::Find(name);
    return id ? *id : EffectKey::None;
}

} // namespace

RunData::RunData(UserInfo* info) : Info(info), mTempStats(this), mLinkedStats(this) {
    Effects.Clear();
}

RunData* RunData::ins() {
    UserInfo* mine = PlayerManager::ins()->GetMyPlayer();
    return mine ? mine->RunData.get() : nullptr;
}

PlayerController* RunData::GetPlayer() const {
    return Info ? Info->PlayerController : nullptr;
}

// False without a UserInfo, so such a run sends none of the events meant for the controlled
// participant.
bool RunData::HasControl() const {
    return Info && Info->HasControl();
}

void RunData::InitEffect() {
    Effects.Init();
}

void RunData::Reset(bool restart) {
    InitEffect();
    Weapons.clear();
    LockedShopItems.clear();
    AppearanceData.clear();
    UniqueEffects.clear();
    AdditionalWeaponEffects.clear();
    ActiveSetEffects.clear();
    Items.clear();
    LevelUpItems.clear();
    CurrentLevel = 0;
    CurrentXp = 0.0f;
    BonusGold = 0;
    Gold = 30;
    ShareReviveCount = 0;
    ResumedFromState = false;
    // A restart keeps the characters, the starting weapon and the endless flag.
    if (!restart) {
        CurrentCharacter = nullptr;
        CurrentOtherCharacter = nullptr;
        StartingWeapon = nullptr;
        if (HasControl()) IsEndLessRun = false;
    }
    // Re-equipping the run's cards on a restart and planning the elite waves come
    // with the card and elite rules.
    nextlevelxp = GetXPNeeded(CurrentLevel + 1);
    ShopEffectsChecked = false;
    mTempStats.Reset();
    // The layer is computed from the links and from quantities such as gold, so those need their
    // starting values first.
    mLinkedStats.Reset();
    if (HasControl()) {
        GetOutGameValueBoost();
        RebirthADCount = 0;
        ShopBuyAssetADCount = 0;
        RebirthNumber = ClientStaticConfig::Instance()->RebirthCount;
        // The item service's pools of unlocked cards are rebuilt here once the offer rolls exist.
        m_GameSave = GameSave();
    }
}

// Adds to what the table holds, so Reset calls it after InitEffect; calling it again on the same
// table would add the boosts twice. It does nothing outside single mode or without a SaveManager.
void RunData::GetOutGameValueBoost() {
    if (ServerGameConfig::ins()->mGameMode != ServerGameConfig::GameMode::Single) return;
    const SaveManager* keeper = SaveManager::Instance();
    if (!keeper) return;
    const auto& boosts = keeper->state.passDataValues;
    for (auto it = boosts.rbegin(); it != boosts.rend(); ++it) {
        // A key the table lacks is read as 0 (with its log line) and created.
        const EffectKey id = EffectKeys::Intern(it->Key);
        // Reads back the previous step's result, so entries with the same key add up: 2 and 3 on a
        // value of 0 give 5.
        UpdateEffectValue(id, Effects.GetInt(id) + it->Value);
    }
}

// Overwrites the value without an event, unlike AddState.
bool RunData::UpdateEffectValue(EffectKey key, int value) {
    return Effects.SetInt(key, value);
}

bool RunData::UpdateEffectValue(std::string_view key, int value) {
    return Effects.SetInt(key, value);
}

bool RunData::UpdateEffectValue(EffectKey key, IntPair value) {
    return Effects.SetPair(key, value);
}

// The event carries the change, not the new total. A change of 0 neither writes nor sends
// anything.
void RunData::AddState(EffectKey stat_name, int value) {
    if (value == 0) return;
    Effects.SetInt(stat_name, Effects.GetInt(stat_name) + value);
    EventHelper::DispatchOnStatUpdated(this, EffectKeys::Name(stat_name), value);
}

void RunData::AddState(std::string_view stat_name, int value) {
    // Returns before the lookup, so adding 0 neither logs nor creates a missing key.
    if (value == 0) return;
    // A key nobody has written yet is created with the added value.
    if (!Effects.Has(stat_name)) EffectsTable::LogMissing(stat_name);
    const EffectKey id = EffectKeys::Intern(stat_name);
    Effects.SetInt(id, (Effects.Has(id) ? Effects.GetInt(id) : 0) + value);
    EventHelper::DispatchOnStatUpdated(this, EffectKeys::Name(id), value);
}

void RunData::RemoveState(EffectKey stat_name, int value) {
    Effects.SetInt(stat_name, Effects.GetInt(stat_name) - value);
    EventHelper::DispatchOnStatUpdated(this, EffectKeys::Name(stat_name), value);
}

void RunData::RemoveState(std::string_view stat_name, int value) {
    if (!Effects.Has(stat_name)) EffectsTable::LogMissing(stat_name);
    const EffectKey id = EffectKeys::Intern(stat_name);
    Effects.SetInt(id, (Effects.Has(id) ? Effects.GetInt(id) : 0) - value);
    EventHelper::DispatchOnStatUpdated(this, EffectKeys::Name(id), value);
}

// An unknown name gives 1, a multiplier that changes nothing, and is not logged; GetStat logs it
// and gives 0.
float RunData::GetStatGain(std::string_view stat_name) const {
    const EffectKey id = Resolve(stat_name);
    return id == EffectKey::None ? 1.0f : GetStatGain(id);
}

float RunData::GetStat(std::string_view stat_name) const {
    const EffectKey id = Resolve(stat_name);
    if (id == EffectKey::None) {
        EffectsTable::LogMissing(stat_name);
        return 0.0f;
    }
    return GetStat(id);
}

float RunData::GetAllStat(std::string_view stat_name) const {
    const EffectKey id = Resolve(stat_name);
    if (id == EffectKey::None) {
        EffectsTable::LogMissing(stat_name);
        return 0.0f;
    }
    return GetAllStat(id);
}

void RunData::AddGold(int value) {
    Gold += value;
    // Recomputed before the event, so listeners that read stats see them with the new gold.
    if (mLinkedStats.UpdateOnGoldChance) mLinkedStats.Reset();
    if (HasControl()) EventHelper::DispatchOnGoldChanged(Gold);
}

// A shortfall is not reported: taking 15 from 10 leaves 0. The caller has to compare the price
// with the gold first.
void RunData::RemoveGold(int value) {
    Gold = std::max(0, Gold - value);
    if (mLinkedStats.UpdateOnGoldChance) mLinkedStats.Reset();
    if (HasControl()) EventHelper::DispatchOnGoldChanged(Gold);
}

void RunData::SetBonusGold(int value) {
    BonusGold = std::max(0, value);
    if (HasControl()) {
        if (const auto& hud = RunHooks::Instance().UpdateNoPickCoins) hud(BonusGold);
    }
}

// With hp_shop at 1 or more, maximum health is the money: 15 points leave 14 to spend.
int RunData::GetCurrency() const {
    if (Effects.GetInt(EffectKey::hp_shop) < 1) return Gold;
    // One point of maximum health always stays, so it is not for sale.
    return std::max(0, static_cast<int>(GetStat(EffectKey::stat_max_hp)) - 1);
}

void RunData::RemoveCurrency(int value) {
    if (Effects.GetInt(EffectKey::hp_shop) <= 0) {
        RemoveGold(value);
        return;
    }
    const float gain = GetStatGain(EffectKey::stat_max_hp);
    const int stored = Effects.GetInt(EffectKey::stat_max_hp);
    // The price is in maximum health as read (with its gain); the table holds it without.
    int taken = gain > 0.0f ? ExtensionsStatic::FloatToInt(static_cast<float>(value) / gain) : value;
    // Keeps a negative price from raising maximum health.
    taken = std::max(0, taken);
    // Lowers the payment until at least one point, as read, is left. With 12 stored and a gain of
    // 1.25, a price of 5 takes 4 and leaves 8, read as 10. With 4 stored the same price would
    // leave 0, so only 3 are taken.
    while (taken > 0 && static_cast<int>(static_cast<float>(stored - taken) * gain) < 1)
        --taken;
    RemoveState(EffectKey::stat_max_hp, taken);
}

// One grant can bring several levels. From level 0 with no experience, 45 points pass 16 (29
// left), then 25 (4 left), and stop below 36 at level 2. The event goes out before each
// comparison, here as 45/16, 29/25 and 4/36.
void RunData::AddXP(int value) {
    CurrentXp += (1.0f + GetAllStat(EffectKey::xp_gain) * 0.01f) * static_cast<float>(value);
    for (;;) {
        if (HasControl()) EventHelper::DispatchOnXPAdded(CurrentXp, static_cast<float>(nextlevelxp));
        if (CurrentXp < static_cast<float>(nextlevelxp)) break;
        // LevelUp subtracts the threshold just reached, so nextlevelxp may only move on
        // afterwards.
        LevelUp();
        nextlevelxp = GetXPNeeded(CurrentLevel + 1);
    }
}

void RunData::LevelUp() {
    CurrentXp -= static_cast<float>(nextlevelxp);
    CurrentLevel += 1;
    if (HasControl()) {
        EventHelper::DispatchLocalPlayerLevelUp();
        return;
    }
    // Without control there is no level-up event; the participant gets one point of maximum health
    // and a heal of 1 at once.
    AddState(EffectKey::stat_max_hp, 1);
    if (PlayerController* player = GetPlayer()) {
        if (const auto& heal = RunHooks::Instance().HealPlayer) heal(player, 1, false);
    }
}

int RunData::GetXPNeeded(int level) const {
    const float l = static_cast<float>(level + 3);
    return static_cast<int>(l * l);
}

// CurValue lives on the effect object, not in the table, so it needs zeroing on its own. Entries
// of other kinds in the list are left alone.
void RunData::ResetCache() {
    auto* list = Effects.GetList<StatEffect>(EffectKey::consumable_stats_while_max);
    if (!list) return;
    for (StatEffect* entry : *list)
        if (auto* capped = dynamic_cast<StatWithMaxEffect*>(entry)) capped->CurValue = 0;
}

// The fraction is cut off and the result is at least 1: a base of 5 with 50 percent gives 7, with
// -100 percent 1.
int RunData::GetDmg(float value) const {
    return static_cast<int>(
        std::max(1.0f, (1.0f + GetAllStat(EffectKey::stat_percent_damage) * 0.01f) * value));
}

float RunData::GetEndLessFactor(int pWave) const {
    const int w = pWave == -1 ? GameWave + 1 : pWave;
    const int a = std::max(0, w - 20);
    const float b = std::max(0.0f, static_cast<float>(w - 35) * 0.2f);
    return std::max(0.0f, static_cast<float>(a * (a + 1)) * 0.5f * 0.01f) * (b + 2.0f);
}

// Mirrored around 1 at zero armor: 15 gives 0.5 and -15 gives 1.5. Large values approach 0 or 2.
float RunData::GetArmorCoef(int armor) const {
    const float x = 10.0f / (static_cast<float>(std::abs(armor)) / 1.5f + 10.0f);
    return armor >= 0 ? x : 2.0f - x;
}

// The time shrinks as the stat grows: 1 gives 5, 10 gives 1. Zero or less gives a fixed 99, not an
// endless time.
float RunData::GetHpRegenerationTime(int hp_regen) const {
    if (hp_regen <= 0) return 99.0f;
    return 5.0f / (static_cast<float>(std::abs(hp_regen - 1)) / 2.25f + 1.0f);
}

void RunData::ManageLifeSteal(const WeaponStats& weaponStats) {
    // Drawn even when lifeSteal is 0. The source is the global one that MakePlayer seeds, so
    // skipping or moving the draw would change every later draw of a seeded game.
    const float r = zv::Random::Global().Value();
    if (r >= weaponStats.lifeSteal) return;
    if (HasControl()) {
        EventHelper::DispatchOnLifeSteal(1);
        return;
    }
    if (PlayerController* player = GetPlayer()) {
        if (const auto& steal = RunHooks::Instance().AILifeSteal) steal(player, 1);
    }
}
