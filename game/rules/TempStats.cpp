/*
 * Stores a participant's temporary bonuses in a small array and turns effect keys into positions
 * in it. Text names are resolved to keys first, then the setters meet in Change, which writes the
 * value and raises the event. Reads use the same key lookup, and GetStat applies the owner's gain
 * on the way out.
 */
#include "game/rules/TempStats.h"

#include "engine/core/Log.h"
#include "game/frame/EventHelper.h"
#include "game/rules/RunData.h"

namespace {

// The order here fixes each key's position in Stats. Keep STAT_COUNT in step: a list shorter than
// the array still compiles and leaves zero-valued keys at the end.
constexpr std::array<EffectKey, TempStats::STAT_COUNT> KEYS = {
    EffectKey::stat_max_hp,          EffectKey::stat_armor,          EffectKey::stat_crit_chance,
    EffectKey::stat_luck,            EffectKey::stat_attack_speed,   EffectKey::stat_elemental_damage,
    EffectKey::stat_hp_regeneration, EffectKey::stat_lifesteal,      EffectKey::stat_melee_damage,
    EffectKey::stat_percent_damage,  EffectKey::stat_dodge,          EffectKey::stat_engineering,
    EffectKey::stat_range,           EffectKey::stat_ranged_damage,  EffectKey::stat_speed,
    EffectKey::stat_harvesting,      EffectKey::explosion_size,      EffectKey::explosion_damage,
    EffectKey::xp_gain,              EffectKey::enemy_health,        EffectKey::enemy_damage,
    EffectKey::enemy_speed,
};

// The inverse of KEYS, built at compile time: stat_luck stands at position 3 there, so its entry
// here is 3, and a known key without a temporary layer keeps -1.
constexpr std::array<signed char, EffectKeys::KNOWN_COUNT> SLOTS = [] {
    std::array<signed char, EffectKeys::KNOWN_COUNT> slots{};
    slots.fill(-1);
    for (std::size_t i = 0; i < KEYS.size(); ++i) slots[EffectKeys::Index(KEYS[i])] = static_cast<signed char>(i);
    return slots;
}();

enum Mode { SET, ADD, REMOVE };

// An unknown name becomes None, which has no slot, so setters refuse it and reads give 0.
EffectKey Resolve(std::string_view name) {
    auto id = EffectKeys::Find(name);
    return id ? *id : EffectKey::None;
}

} // namespace

TempStats::TempStats(RunData* owner) : runData(owner) {}

std::span<const EffectKey> TempStats::Keys() {
    return KEYS;
}

int TempStats::Slot(EffectKey key) {
    return EffectKeys::IsKnown(key) ? SLOTS[EffectKeys::Index(key)] : -1;
}

// The event carries the amount passed in, not the new total: with 5 stored, adding 3 stores 8 and
// reports 3, and removing 3 also reports 3.
bool TempStats::Change(EffectKey key, int amount, int eventValue, int mode) {
    const int slot = Slot(key);
    if (slot < 0) {
        zv::Log::ErrorF("TempStats: no temporary layer for {}", EffectKeys::Name(key));
        return false;
    }
    // No clamping happens here, so removing more than is stored leaves a negative value.
    int& stored = Stats[static_cast<std::size_t>(slot)];
    if (mode == SET) stored = amount;
    else if (mode == ADD) stored += amount;
    else stored -= amount;
    // Raised after the write, so a listener that reads the stat back sees the new value.
    EventHelper::DispatchOnTempStatUpdated(runData, EffectKeys::Name(key), eventValue);
    return true;
}

bool TempStats::SetStat(EffectKey stat_name, int value) {
    return Change(stat_name, value, value, SET);
}
bool TempStats::AddStat(EffectKey stat_name, int value) {
    return Change(stat_name, value, value, ADD);
}
bool TempStats::RemoveStat(EffectKey stat_name, int value) {
    return Change(stat_name, value, value, REMOVE);
}
bool TempStats::SetStat(std::string_view stat_name, int value) {
    return SetStat(Resolve(stat_name), value);
}
bool TempStats::AddStat(std::string_view stat_name, int value) {
    return AddStat(Resolve(stat_name), value);
}
bool TempStats::RemoveStat(std::string_view stat_name, int value) {
    return RemoveStat(Resolve(stat_name), value);
}

int TempStats::Stored(EffectKey key) const {
    const int slot = Slot(key);
    return slot < 0 ? 0 : Stats[static_cast<std::size_t>(slot)];
}

// Applying gain at read time lets a later gain change affect bonuses already stored. The cast cuts
// towards zero: 5 at gain 1.5 is 7.5 and reads as 7, while -5 reads as -7.
int TempStats::GetStat(EffectKey state_name) const {
    const int slot = Slot(state_name);
    if (slot < 0) return 0;
    return static_cast<int>(static_cast<float>(Stats[static_cast<std::size_t>(slot)]) *
                            runData->GetStatGain(state_name));
}

int TempStats::GetStat(std::string_view state_name) const {
    return GetStat(Resolve(state_name));
}
