#pragma once
#include <functional>

namespace zv {
class Camera2D;
class ScreenVignette;
} // namespace zv
class PlayerReferences;
class TipManager;
namespace PlayerUIInput {
class UIJoystick;
}

// What the game scene hands the in-run face: the camera the arena is drawn through, the
// local player's references and the world renderer's screen vignette. The game scene
// fills it when it starts and clears it when it ends; an empty slot reads as none.
class HudScene {
public:
    static HudScene& Instance();

    std::function<const zv::Camera2D*()> MainRenderCamera;
    std::function<PlayerReferences*()> LocalPlayerReferences;
    std::function<zv::ScreenVignette*()> Vignette;

    const zv::Camera2D* Camera() const { return MainRenderCamera ? MainRenderCamera() : nullptr; }
    PlayerReferences* References() const { return LocalPlayerReferences ? LocalPlayerReferences() : nullptr; }
    zv::ScreenVignette* ScreenVignette() const { return Vignette ? Vignette() : nullptr; }

    // Points the arena's and the rules' slots for the in-run screens at them: floating texts
    // on every hit and heal, life bars for the actor templates that carry one, the stick's
    // input and release, the HUD's uncollected-coins counter. Each slot reaches the scene's
    // live screen when it is called, so installing before the screens exist is fine; calling
    // again changes nothing.
    static void InstallHooks();

    // The game scene's own parts of the in-run face, built from their content assets: the
    // floating-text canvas over the arena and the movement stick on its overlay (the HUD is a
    // screen the screen manager loads). Installs the hooks first. Either may be none, logged.
    struct Parts {
        TipManager* Tips = nullptr;
        PlayerUIInput::UIJoystick* Joystick = nullptr;
    };
    static Parts BuildSceneParts();

    void Clear() { *this = HudScene(); }
};
