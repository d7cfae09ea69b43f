#pragma once
#include <functional>
#include <string_view>

#include "game/arena/MatchState.h"

// What the pause panel needs of the match flow, which lives above the rules and is wired
// in by the game scene's match controller when the scene starts. A missing hook reads as
// a finished run (the panel then does nothing) or does nothing.
struct PauseFlow {
    // The current match state.
    std::function<MatchState()> GetMatchState;
    // true: time scale 0 and state Pause, the state before remembered; false: that state back,
    // then time scale 1. The panel calls it once per pause and once per resume.
    std::function<void(bool pause)> GamePause;
    // Marks the next game scene as a retry of the run.
    std::function<void()> SetGameIsRetry;
    // Whether the revive offer holds time stopped now (its dialog is open).
    std::function<bool()> ReviveHoldsTime;
    // Changes scene ("Menu", "GameLevel"); by default through the scene switcher.
    std::function<void(std::string_view scene)> LoadLevel;
};
