/*
 * Links the arena, the players and the run rules to the in-run screens without those layers
 * knowing the screens. InstallHooks fills their function slots with small forwarders that look up
 * the current screen on each call and do nothing, or return a neutral value, when there is none.
 * BuildSceneParts installs the hooks and then creates the floating texts and the joystick.
 */
#include "game/ui/hud/HudScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/Unit.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/players/PlayerController.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/hud/TipManager.h"
#include "game/ui/hud/UIJoystick.h"
#include "game/ui/hud/UIPlayerBank.h"
#include "game/ui/hud/UIProgressBar.h"

HudScene& HudScene::Instance() {
    // Created on the first call and kept until the process ends. Clear() assigns a fresh value
    // into the same object, so references to it stay valid.
    static HudScene scene;
    return scene;
}

namespace {

// Builds the life-bar asset under the actor and hands the bar to it.
void AttachLifeBar(Unit& unit, std::string_view key) {
    UIProgressBar* bar = UIProgressBar::Build(key, unit.Owner().GetTransform());
    if (!bar) return;
    // The two actors hold their bar differently: a player takes a link made for the bar, a boss
    // the bar itself.
    if (auto* player = dynamic_cast<PlayerController*>(&unit))
        player->LifeBar = UIProgressBar::LinkFor(bar);
    else if (auto* boss = dynamic_cast<Boss*>(&unit))
        boss->LifeBar = bar;
    else
        zv::Log::WarningF("{}: a life bar only serves players and bosses", unit.Owner().Name());
}

} // namespace

void HudScene::InstallHooks() {
    ArenaHooks& arena = ArenaHooks::Instance();
    // Each slot is filled only while it is empty, so a function that was put there earlier is
    // kept.
    if (!arena.FloatingTexts)
        arena.FloatingTexts = [](Unit* unit, int value, zv::Vec3 dir, float amount, bool is_crit,
                                 bool is_miss, bool is_dodge, bool is_protected, float scale,
                                 HitType hitType) {
            if (TipManager* tips = TipManager::Instance())
                tips->OnUnitTookDamage(unit, value, dir, amount, is_crit, is_miss, is_dodge, is_protected,
                                       scale, hitType);
        };
    if (!arena.AttachLifeBar) arena.AttachLifeBar = AttachLifeBar;

    PlayerHooks& players = PlayerHooks::Instance();
    if (!players.JoystickInput)
        players.JoystickInput = [] {
            PlayerUIInput::UIJoystick* stick = PlayerUIInput::UIJoystick::Current();
            // Without a stick the input reads as a zero vector, which means no movement.
            return stick ? stick->MoveInput : zv::Vec2{};
        };
    if (!players.ReleaseJoystick)
        players.ReleaseJoystick = [] {
            if (PlayerUIInput::UIJoystick* stick = PlayerUIInput::UIJoystick::Current()) stick->OnPointerUp();
        };
    if (!players.ShowHealthTip)
        players.ShowHealthTip = [](int value, zv::Vec2 position, PlayerController* player) {
            if (TipManager* tips = TipManager::Instance())
                tips->ShowTip(TipType::Health, value, position, player);
        };

    RunHooks& rules = RunHooks::Instance();
    if (!rules.UpdateNoPickCoins)
        rules.UpdateNoPickCoins = [](int value) {
            if (UIPlayerBank* bank = UIPlayerBank::Current()) bank->UpdateNoPickCoins(value);
        };
}

// Either part may come back null when its content is missing, so callers have to test both.
HudScene::Parts HudScene::BuildSceneParts() {
    InstallHooks();
    Parts parts;
    parts.Tips = TipManager::CreateFromContent();
    parts.Joystick = PlayerUIInput::UIJoystick::CreateFromContent();
    return parts;
}
