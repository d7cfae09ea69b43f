#pragma once

// Where a charging monster charges.
enum class TargetType : int { PLAYER = 0, RAND_POINT_AROUND_PLAYER = 1 };
