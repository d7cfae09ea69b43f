#pragma once

// How a hit is shown: GOLD_ON_CRIT_KILL when a critical kill paid gold.
enum class HitType : int { NORMAL = 0, GOLD_ON_CRIT_KILL = 1 };
