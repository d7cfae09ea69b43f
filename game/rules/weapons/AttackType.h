#pragma once

// How a weapon attacks: SHOOT is the ranged kind, THRUST and SWEEP the melee kind.
enum class AttackType : int { SHOOT = 0, THRUST = 1, SWEEP = 2 };
