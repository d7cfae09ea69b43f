#pragma once
#include <functional>
#include <string_view>

namespace zv {
class GameObject;
class Scene;
} // namespace zv

// The game's scenes, in build order: the consent scene (index 0), the configuration scene
// (index 1), then "Menu", "GameLevel" and "GameFinish".
class GameScenes {
public:
    static constexpr std::string_view PRIVACY = "Privacy";
    static constexpr std::string_view CONFIG = "Config";
    static constexpr std::string_view MENU = "Menu";
    static constexpr std::string_view GAME_LEVEL = "GameLevel";
    static constexpr std::string_view GAME_FINISH = "GameFinish";
    static constexpr std::string_view PRIVACY_SCREEN = "ui/Privacy.screen";
    // The end page: the result and the pass settlement.
    static constexpr std::string_view GAME_FINISH_SCREEN = "ui/GameFinish.screen";

    struct Hooks {
        // Called once, on the persistent root made by the consent scene: services of
        // the layers above the screens (the advert manager, the analytics host) go here.
        std::function<void(zv::GameObject& root)> PersistentRoot;
        // Called each time the consent scene is built: the build's channel objects (logins,
        // device bridge) go here. The desktop build has none.
        std::function<void(zv::Scene& scene)> ConsentScene;
    };

    // Registers the screens' component kinds and the five scenes, and hands the screen
    // manager's clean-up to the scene switcher. Safe to call again (tests).
    static void Register(Hooks hooks = {});
    // The component kinds the game's screen assets name.
    static void RegisterScreenKinds();
};
