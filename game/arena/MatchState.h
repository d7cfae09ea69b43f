#pragma once

// The phase of a run in the game scene. The run flow writes it; the arena reads it.
// Declared opaquely in the event hub, which raises its changes.
enum class MatchState : int { Wait = 0, Playing = 1, Pause = 2, Shoping = 3, Finish = 4 };
