#pragma once

class EffectPoolManager;
class EntitySpawnerManager;
class GameManager;
class MainService;
class NPCManager;
class ProjectilesPool;
class UIMatchInfor;

// The run flow's side of the game scene "GameLevel": the arena's physics layers, the camera
// rig with its controller and shake, the spawner with the birth marker and the structures'
// data, the effect and projectile pools, the wave service, the wave director with its
// banners and countdown, the revive offer's dialog, the sound player, the rest-phase characters,
// the map container and, last, the match controller that makes the players and starts the run.
// The screens add theirs through FlowHooks.
class GameLevel {
public:
    static constexpr const char* LAYERS_PATH = "Layers.json";
    static constexpr const char* ENTITY_BIRTH_PATH = "Prefabs/EntityBirth";
    // The arena camera's half height in world units.
    static constexpr float ORTHOGRAPHIC_SIZE = 400;
    // The revive offer stands above the HUD, the menus and the pause panel.
    static constexpr int REVIVE_SORT_ORDER = 200;

    struct Parts {
        GameManager* Manager = nullptr;
        MainService* Service = nullptr;
        UIMatchInfor* Director = nullptr;
        EntitySpawnerManager* Spawner = nullptr;
        ProjectilesPool* Projectiles = nullptr;
        EffectPoolManager* Effects = nullptr;
        NPCManager* Keepers = nullptr;
    };

    // Builds the parts in the active scene. A missing piece of content logs its line; the
    // scene is made without it.
    static Parts Build();
    // Reads the content's physics layer table, without starting the physics step: the menu's
    // character preview builds weapon templates that name their layers before any run. False
    // (logged) when the table cannot be read.
    static bool LoadLayers();
};
