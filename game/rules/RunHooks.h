#pragma once
#include <functional>

class PlayerController;

// The arena's bodies, the spawner and the in-run HUD sit above the run rules;
// they register here how the rules reach them. An empty hook does nothing.
class RunHooks {
public:
    static RunHooks& Instance();

    // Heals a participant's body (PlayerController.OnHealingEffect).
    std::function<void(PlayerController*, int value, bool)> HealPlayer;
    // Life steal of an AI participant's body (AIPlayerController.OnLifeStealEffect).
    std::function<void(PlayerController*, int value)> AILifeSteal;
    // The HUD's uncollected-coins label of the local participant (UIPlayerBank.UpdateNoPickCoins).
    std::function<void(int value)> UpdateNoPickCoins;
    // Living monsters known to the game scene's spawner, or nothing outside the game scene.
    std::function<int()> LivingEnemyCount;

    // Drops every hook (tests, process reset).
    void Clear() { *this = RunHooks(); }
};
