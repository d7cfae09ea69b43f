#pragma once

// The kind of a spawned object: spawn records, spawner pools and loot rules tell units apart by it.
enum class EntityType : int { PLAYER = 0, ENEMY = 1, NEUTRAL = 2, STRUCTURE = 3, BOSS = 4 };
