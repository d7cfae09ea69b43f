/*
 * Brings in the shop keeper, then the level keeper if MainService holds unprocessed level-ups,
 * then the portal of the current map; a missing manager, service, map or portal skips only what
 * depends on it.
 */
#include "game/flow/npc/RestPhase.h"

#include "game/flow/map/EnterNextLevel.h"
#include "game/flow/map/MapMananger.h"
#include "game/flow/npc/NPCManager.h"
#include "game/flow/service/MainService.h"

void RestPhase::Open() {
    if (NPCManager* keepers = NPCManager::Instance()) {
        keepers->ShowNPC(NPCType::ShopNPC);
        const MainService* service = MainService::Instance();
        if (service && !service->UpgradesToProcess.empty()) keepers->ShowNPC(NPCType::LevelNPC);
    }
    if (MapMananger* map = MapMananger::Instance())
        if (EnterNextLevel* portal = map->EnterNextLevel.Get()) portal->Show();
}
