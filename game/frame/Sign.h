#pragma once

// How an effect's argument is coloured in its description.
enum class Sign : int { POSITIVE = 0, NEGATIVE = 1, NEUTRAL = 2, FROM_VALUE = 3, FROM_ARG = 4 };
