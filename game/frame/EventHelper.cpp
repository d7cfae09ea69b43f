/*
 * Holds the process-wide events and raises them on request, so raisers and listeners need not know
 * each other. Nearly every Dispatch method passes its arguments straight to one event and keeps
 * nothing. DispatchWatchRewardAD is the exception: it first updates a stored count and the switch
 * for forced adverts, then raises its event.
 */
#include "game/frame/EventHelper.h"

#include <limits>

#include "engine/store/Store.h"
#include "game/adgate/Advertisement.h"
#include "game/frame/ClientStaticConfig.h"

// These objects live as long as the process, across scene loads, which is why listeners have to
// remove their own subscriptions.
zv::Event<CardBase*> EventHelper::onLevelUpPropertySelect;
zv::Event<MatchState, bool> EventHelper::onMatchStateChange;
zv::Event<> EventHelper::onPlayerLevelUp;
zv::Event<> EventHelper::onEndWaveTimeout;
zv::Event<> EventHelper::onLanguageChanged;
zv::Event<UnitStats*, zv::Vec2> EventHelper::onWantedToSpawnAnEnemy;
zv::Event<MonsterController*> EventHelper::onStatsBoosted;
zv::Event<MonsterController*> EventHelper::onHealed;
zv::Event<int, bool> EventHelper::onHealingEffect;
zv::Event<int> EventHelper::onGoldChanged;
zv::Event<RunData*, std::string_view, int> EventHelper::onTempStatUpdated;
zv::Event<float, float> EventHelper::onXPAdded;
zv::Event<RunData*, std::string_view, int> EventHelper::onStatUpdated;
zv::Event<int> EventHelper::onLifeSteal;
zv::Event<Unit*> EventHelper::onSpeedRemoved;
zv::Event<> EventHelper::onUpdateStats;
zv::Event<CardBase*, bool> EventHelper::onUpdatePlayerCards;
zv::Event<const std::function<void()>&> EventHelper::onPlayerWillDie;
zv::Event<> EventHelper::onWatchRewardAD;
zv::Event<RunData*, std::string_view, int> EventHelper::onStatAddTips;

namespace {
// The count is stored under this text; with another key the old count would not be found and
// counting would begin again from 0.
constexpr std::string_view WATCH_REWARD_PROGRESS = "WatchRewardProgress";
}

void EventHelper::DispatchSelectLevelUpProperty(CardBase* card) {
    // The pointer is passed on unchecked and without taking ownership; the header only
    // forward-declares the class.
    onLevelUpPropertySelect.Invoke(card);
}

void EventHelper::DispatchMatchStateChange(MatchState matchState, bool is_continue) {
    // A listener has to take the new state from the argument, since the stored one is still the
    // state being left.
    onMatchStateChange.Invoke(matchState, is_continue);
}

void EventHelper::DispatchLocalPlayerLevelUp() {
    onPlayerLevelUp.Invoke();
}
void EventHelper::DispatchEndWaveTimeout() {
    onEndWaveTimeout.Invoke();
}
void EventHelper::DispatchChangeLanguage() {
    onLanguageChanged.Invoke();
}

void EventHelper::DispatchWantedSpawnAnEnemy(UnitStats* stats, zv::Vec2 pos) {
    onWantedToSpawnAnEnemy.Invoke(stats, pos);
}

void EventHelper::DispatchOnStatsBoosted(MonsterController* monster) {
    onStatsBoosted.Invoke(monster);
}
void EventHelper::DispatchOnHealed(MonsterController* monster) {
    onHealed.Invoke(monster);
}
void EventHelper::DispatchOnHealingEffect(int value) {
    onHealingEffect.Invoke(value, false);
}
void EventHelper::DispatchOnGoldChanged(int gold) {
    onGoldChanged.Invoke(gold);
}

void EventHelper::DispatchOnTempStatUpdated(RunData* runData, std::string_view stat_name, int value) {
    // The name travels as a view, so a listener that needs it after the call must copy the text.
    onTempStatUpdated.Invoke(runData, stat_name, value);
}

void EventHelper::DispatchOnXPAdded(float cur_xp, float next_xp) {
    onXPAdded.Invoke(cur_xp, next_xp);
}

void EventHelper::DispatchOnStatUpdated(RunData* runData, std::string_view stat, int change_value) {
    onStatUpdated.Invoke(runData, stat, change_value);
}

void EventHelper::DispatchOnLifeSteal(int value) {
    onLifeSteal.Invoke(value);
}
void EventHelper::DispatchOnSpeedRemoved(Unit* monster) {
    onSpeedRemoved.Invoke(monster);
}
void EventHelper::DispatchUpdateStats() {
    onUpdateStats.Invoke();
}
void EventHelper::DispatchUpdatePlayerCards(CardBase* card, bool equip) {
    onUpdatePlayerCards.Invoke(card, equip);
}
void EventHelper::DispatchPlayerWillDie(const std::function<void()>& die) {
    // die is handed over by reference: a listener that wants to finish the death later must copy
    // the function, not keep the reference. Nothing here calls die itself, so without listeners
    // this method does not complete the death.
    onPlayerWillDie.Invoke(die);
}

void EventHelper::DispatchWatchRewardAD() {
    auto& store = zv::Store::Instance();
    // A stored count is outside input: at the top it stays there instead of wrapping round.
    const int before = store.GetInt(WATCH_REWARD_PROGRESS, 0);
    // Adding 1 to 2147483647 would be signed overflow, which is undefined in C++, so that value is
    // written back as it is.
    store.SetInt(WATCH_REWARD_PROGRESS, before < std::numeric_limits<int>::max() ? before + 1 : before);
    // Read back, so the pause follows what the store actually holds.
    const int watched = store.GetInt(WATCH_REWARD_PROGRESS, 0);
    // With a limit of 99, a count going from 97 to 98 leaves NOAD false and the next one, 99, sets
    // it. False is assigned as well, so a limit raised above the count lifts the pause at the next
    // counted advert.
    Advertisement::NOAD = watched >= ClientStaticConfig::Instance()->PauseADNumber;
    // Raised last, so listeners find both the count and NOAD already updated.
    onWatchRewardAD.Invoke();
}

void EventHelper::DispatchOnStatAddTips(RunData* runData, std::string_view stat, int change_value) {
    // onStatUpdated and onTempStatUpdated have the same signature but their own listeners; raising
    // this event does not reach them.
    onStatAddTips.Invoke(runData, stat, change_value);
}
