/*
 * Applies set, add and remove to a participant's temporary bonuses and reads them back. The six
 * public changers all end in Change, which turns the key into a slot, writes the raw value and
 * then raises the event. Gain is left out of the stored number and looked up again on each read,
 * so a later gain change also affects bonuses granted earlier.
 */
#include "game/rules/run/TempStats.h"

#include "engine/core/Log.h"
#include "game/frame/EventHelper.h"
#include "game/rules/run/RunData.h"

namespace {

enum Mode { SET, ADD, REMOVE };

// An unknown name becomes None, which has no slot: a change is then refused and a read gives 0.
EffectKey Resolve(std::string_view name) {
    auto id = EffectKeys::Find(name);
    return id ? *id : EffectKey::None;
}

} // namespace

TempStats::TempStats(RunData* owner) : runData(owner) {}

std::span<const EffectKey> TempStats::Keys() {
    return KEYS;
}

bool TempStats::Change(EffectKey key, int amount, int eventValue, int mode) {
    const int slot = Slot(key);
    if (slot < 0) {
        zv::Log::ErrorF("TempStats: no temporary layer for {}", EffectKeys::Name(key));
        return false;
    }
    int& stored = Stats[static_cast<std::size_t>(slot)];
    if (mode == SET)
        stored = amount;
    else if (mode == ADD)
        stored += amount;
    else
        stored -= amount;
    // Raised after the write, and with the amount passed in: adding 5 to 10 stores 15 but sends 5.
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

int TempStats::GetStat(EffectKey state_name) const {
    const int slot = Slot(state_name);
    if (slot < 0) return 0;
    // Truncates toward zero: 7 stored at gain 1.5 reads 10, and -7 reads -10.
    return static_cast<int>(static_cast<float>(Stats[static_cast<std::size_t>(slot)]) *
                            runData->GetStatGain(state_name));
}

int TempStats::GetStat(std::string_view state_name) const {
    return GetStat(Resolve(state_name));
}
