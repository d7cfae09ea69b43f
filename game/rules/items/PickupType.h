#pragma once

// What a pickup lying in the arena is; a legendary box forces the top tier of the item inside.
enum class PickupType : int { None = -1, Gold = 0, Food = 1, Box = 2, LegendaryBox = 3, Diamond = 4 };
