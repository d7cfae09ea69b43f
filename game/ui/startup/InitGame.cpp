/*
 * Opens the menus when the menu scene starts. The first start in the process makes sure the player
 * has a name, later ones clear the screens still held by the manager, and both go on to EnterGame.
 */
#include "game/ui/startup/InitGame.h"

#include "game/frame/ClientStaticConfig.h"
#include "game/frame/RandomNames.h"
#include "game/frame/SaveData.h"
#include "game/frame/ServerGameConfig.h"
#include "game/ui/menus/UIManagers.h"

bool InitGame::IsFirstGameLogin = true;

void InitGame::Start() {
    if (IsFirstGameLogin) {
        // The flag is static, so it stays false when the scene and this component are made again.
        IsFirstGameLogin = false;
        if (SaveData::GetText(SaveData::PLAYER_NAME).empty())
            SaveData::SetText(SaveData::PLAYER_NAME, RandomNames::GetRandomName());
    } else if (UIManagers* manager = UIManagers::Instance()) {
        manager->ClearAllScreens();
    }
    EnterGame();
}

void InitGame::EnterGame() {
    // The run settings are reset before the manager is checked, so they hold even if no menu can
    // open.
    ServerGameConfig* run = ServerGameConfig::Instance();
    run->OpenManualAim = false;
    run->mOpenFriendHurt = false;
    run->mGameMode = ServerGameConfig::GameMode::Single;
    UIManagers* manager = UIManagers::Instance();
    if (!manager) {
        zv::Log::Error("InitGame: no screen manager; the menus cannot open");
        return;
    }
    manager->PushMenu<UIMenuBase>(UIMenuBase::MenuType::MenuChoicePage);
    if (ClientStaticConfig::Instance()->OpenLevelUp)
        manager->AddOverlayMenu<UIMenuBase>(UIMenuBase::MenuType::MenuNavigation);
}
