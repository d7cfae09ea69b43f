#pragma once

// The rest-phase characters: the shop keeper sells weapons and items, the level keeper offers
// the level-up cards of the levels gained.
enum class NPCType { None = -1, ShopNPC = 0, LevelNPC = 1 };
