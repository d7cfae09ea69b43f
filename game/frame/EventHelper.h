#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

// Raisers and listeners of these events live in higher layers; the hub only
// needs to name them.
class CardBase;
class UnitStats;
class MonsterController;
class RunData;
class Unit;
// The run flow defines the members (Wait, Playing, Pause, Shoping, Finish).
enum class MatchState : int;

// The game's cross-cutting notifications. Listeners add themselves when they
// start or are enabled and remove their subscription when destroyed or
// disabled. Which participant an event concerns is the raiser's business.
// Every Dispatch call is silent when nobody listens and allocates nothing.
class EventHelper {
public:
    static zv::Event<CardBase*> onLevelUpPropertySelect;
    static zv::Event<MatchState, bool> onMatchStateChange;
    static zv::Event<> onPlayerLevelUp;
    static zv::Event<> onEndWaveTimeout;
    static zv::Event<> onLanguageChanged;
    static zv::Event<UnitStats*, zv::Vec2> onWantedToSpawnAnEnemy;
    static zv::Event<MonsterController*> onStatsBoosted;
    static zv::Event<MonsterController*> onHealed;
    static zv::Event<int, bool> onHealingEffect;
    static zv::Event<int> onGoldChanged;
    static zv::Event<RunData*, std::string_view, int> onTempStatUpdated;
    static zv::Event<float, float> onXPAdded;
    static zv::Event<RunData*, std::string_view, int> onStatUpdated;
    static zv::Event<int> onLifeSteal;
    static zv::Event<Unit*> onSpeedRemoved;
    static zv::Event<> onUpdateStats;
    static zv::Event<CardBase*, bool> onUpdatePlayerCards;
    static zv::Event<const std::function<void()>&> onPlayerWillDie;
    static zv::Event<> onWatchRewardAD;
    static zv::Event<RunData*, std::string_view, int> onStatAddTips;

    static void DispatchSelectLevelUpProperty(CardBase* card);
    // Raised before the new state is stored; is_continue tells that the state being left is Pause.
    static void DispatchMatchStateChange(MatchState matchState, bool is_continue);
    static void DispatchLocalPlayerLevelUp();
    static void DispatchEndWaveTimeout();
    static void DispatchChangeLanguage();
    static void DispatchWantedSpawnAnEnemy(UnitStats* stats, zv::Vec2 pos);
    static void DispatchOnStatsBoosted(MonsterController* monster);
    static void DispatchOnHealed(MonsterController* monster);
    // The flag of onHealingEffect is always false from here.
    static void DispatchOnHealingEffect(int value);
    static void DispatchOnGoldChanged(int gold);
    static void DispatchOnTempStatUpdated(RunData* runData, std::string_view stat_name, int value);
    static void DispatchOnXPAdded(float cur_xp, float next_xp);
    static void DispatchOnStatUpdated(RunData* runData, std::string_view stat, int change_value);
    static void DispatchOnLifeSteal(int value);
    static void DispatchOnSpeedRemoved(Unit* monster);
    static void DispatchUpdateStats();
    static void DispatchUpdatePlayerCards(CardBase* card, bool equip);
    // Calling die completes the held death.
    static void DispatchPlayerWillDie(const std::function<void()>& die);
    // Counts one paid rewarded advert under "WatchRewardProgress" (listeners or not), pauses
    // forced adverts once the count reaches ClientStaticConfig's PauseADNumber, then raises
    // onWatchRewardAD. Touches the settings store.
    static void DispatchWatchRewardAD();
    static void DispatchOnStatAddTips(RunData* runData, std::string_view stat, int change_value);
};
