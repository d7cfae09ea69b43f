#pragma once

// The movement or cutscene state of a player character or a monster.
enum class MoveState : int { Idle = 0, Move = 1, CutsceneStart = 2, CutsceneEnd = 3, CutsceneWin = 4 };
