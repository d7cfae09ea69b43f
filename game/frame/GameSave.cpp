#include "game/frame/GameSave.h"

#include "engine/content/XmlRecord.h"

void GameSave::Write(zv::XmlElementWriter& out) const {
    out.Field("ElitesSpawn", ElitesSpawn);
    out.Field("Weapons", Weapons);
    out.Field("Items", Items);
    out.Field("Effects", Effects);
    out.Field("StatsNextWave", StatsNextWave);
    out.Field("LevelUpItems", LevelUpItems);
    out.Field("LockedShopItems", LockedShopItems);
    out.Field("ShopItems", ShopItems);
    out.Field("BoxItems", BoxItems);
    out.Field("UpgradeCards", UpgradeCards);
    out.Field("NumberofWaves", NumberofWaves);
    out.Field("GameWave", GameWave);
    out.Field("RebirthNumber", RebirthNumber);
    out.Field("RebirthADCount", RebirthADCount);
    out.Field("ShopBuyAssetCount", ShopBuyAssetCount);
    out.Field("ShopBuyAssetADCount", ShopBuyAssetADCount);
    out.Field("IsEndLessRun", IsEndLessRun);
    out.Field("IsMixRun", IsMixRun);
    out.Field("ShareReviveCount", ShareReviveCount);
    out.Field("DifficultyID", DifficultyID);
    out.Field("BonusGold", BonusGold);
    out.Field("Gold", Gold);
    out.Field("CurrentLevel", CurrentLevel);
    out.Field("CurrentXp", CurrentXp);
    out.Field("CurrentCharacterID", CurrentCharacterID);
    out.Field("CurrentOtherCharacterID", CurrentOtherCharacterID);
    out.Field("StartingWeapon", StartingWeapon);
    out.Field("ShopRerollPrice", ShopRerollPrice);
    out.Field("UpgradeRerollPrice", UpgradeRerollPrice);
    out.Field("LastRerollPrice", LastRerollPrice);
    out.Field("InitialFreeRerolls", InitialFreeRerolls);
    out.Field("FreeRerolls", FreeRerolls);
    out.Field("UpgradesToProcess", UpgradesToProcess);
    out.Field("GameCombatTime", GameCombatTime);
}

void GameSave::Read(const zv::XmlElementReader& in) {
    in.Field("ElitesSpawn", ElitesSpawn);
    in.Field("Weapons", Weapons);
    in.Field("Items", Items);
    in.Field("Effects", Effects);
    in.Field("StatsNextWave", StatsNextWave);
    in.Field("LevelUpItems", LevelUpItems);
    in.Field("LockedShopItems", LockedShopItems);
    in.Field("ShopItems", ShopItems);
    in.Field("BoxItems", BoxItems);
    in.Field("UpgradeCards", UpgradeCards);
    in.Field("NumberofWaves", NumberofWaves);
    in.Field("GameWave", GameWave);
    in.Field("RebirthNumber", RebirthNumber);
    in.Field("RebirthADCount", RebirthADCount);
    in.Field("ShopBuyAssetCount", ShopBuyAssetCount);
    in.Field("ShopBuyAssetADCount", ShopBuyAssetADCount);
    in.Field("IsEndLessRun", IsEndLessRun);
    in.Field("IsMixRun", IsMixRun);
    in.Field("ShareReviveCount", ShareReviveCount);
    in.Field("DifficultyID", DifficultyID);
    in.Field("BonusGold", BonusGold);
    in.Field("Gold", Gold);
    in.Field("CurrentLevel", CurrentLevel);
    in.Field("CurrentXp", CurrentXp);
    in.Field("CurrentCharacterID", CurrentCharacterID);
    in.Field("CurrentOtherCharacterID", CurrentOtherCharacterID);
    in.Field("StartingWeapon", StartingWeapon);
    in.Field("ShopRerollPrice", ShopRerollPrice);
    in.Field("UpgradeRerollPrice", UpgradeRerollPrice);
    in.Field("LastRerollPrice", LastRerollPrice);
    in.Field("InitialFreeRerolls", InitialFreeRerolls);
    in.Field("FreeRerolls", FreeRerolls);
    in.Field("UpgradesToProcess", UpgradesToProcess);
    in.Field("GameCombatTime", GameCombatTime);
}
