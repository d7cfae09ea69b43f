#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "game/arena/OwnedListeners.h"

namespace zv {
class Button;
class Collider2D;
class GameObject;
class Image;
} // namespace zv

class PlayerController;
class TriggerRelay;

// The portal of the rest phase: the player walks into it and presses its Go button; the
// player takes off, the screen goes black while the rest phase is cleared away, clears
// again, and the next wave is prepared. From the press until the screen is clear no touch
// reaches any control. Hidden from its creation until the rest phase shows it.
class EnterNextLevel : public zv::Component {
public:
    static constexpr std::string_view PORTAL = "Portal";
    static constexpr int PORTAL_SCALE = 150;
    static constexpr float FADE_SECONDS = 0.5f;
    // How long the screen stays black once the rest phase is cleared.
    static constexpr float DARK_SECONDS = 0.8f;
    // The cover is drawn over every screen but the loading curtain.
    static constexpr int COVER_SORT_ORDER = 20000;

    // Where the Go button sits, from the screen's centre, and its size (canvas units).
    static constexpr zv::Vec2 GO_BUTTON_AT{0, 230};
    static constexpr zv::Vec2 GO_BUTTON_SIZE{150, 150};
    static constexpr int GO_BUTTON_SORT_ORDER = 60;

    // Set by the map that carries it; the button and the cover are made with the portal
    // when they are not given.
    std::string GoButtonSprite;
    zv::GameObject* BoneContainer = nullptr;
    zv::GameObject* GoButton = nullptr;
    zv::Ref<zv::Image> BlackBG;
    zv::Ref<::TriggerRelay> TriggerRelay;

    // The portal stands in the arena, its button hidden until the player steps in.
    void Show();
    // The Go button's click.
    void GoNextLevel();

    void OnPortalEntered(zv::Collider2D* other);
    void OnPortalExited(zv::Collider2D* other);

    // The cover takes every touch (between Go and the end of the fade back).
    bool TouchesBlocked() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Only the local player's own body stands in the portal.
    bool IsLocalPlayerBody(const zv::Collider2D* other) const;
    void MakeScreens();
    void FadeToBlack();
    void Uncovered();

    zv::Ref<zv::GameObject> m_ButtonCanvas;
    zv::Ref<zv::GameObject> m_CoverCanvas;
    ListenerToken m_EnterToken;
    ListenerToken m_ExitToken;
};
