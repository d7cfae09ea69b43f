/*
 * Converts a run snapshot to and from XML elements through one shared field list. Write and Read
 * both hand the object to Members, and the type of io decides whether values flow out of the
 * fields or into them. A new field needs a line in Members, or it is neither stored nor restored
 * although operator== still compares it.
 */
#include "game/frame/GameSave.h"

#include "engine/content/XmlRecord.h"

namespace {

// The stored members in their stored order, for the writer and the reader alike.
template <class Save, class Io> void Members(Save& s, Io& io) {
    // The string is the stored name and is independent of the C++ member, so a member can be
    // renamed freely while the string must stay.
    io.Field("ElitesSpawn", s.ElitesSpawn);
    io.Field("Weapons", s.Weapons);
    io.Field("Items", s.Items);
    io.Field("Effects", s.Effects);
    io.Field("StatsNextWave", s.StatsNextWave);
    io.Field("LevelUpItems", s.LevelUpItems);
    io.Field("LockedShopItems", s.LockedShopItems);
    io.Field("ShopItems", s.ShopItems);
    io.Field("BoxItems", s.BoxItems);
    io.Field("UpgradeCards", s.UpgradeCards);
    io.Field("NumberofWaves", s.NumberofWaves);
    io.Field("GameWave", s.GameWave);
    io.Field("RebirthNumber", s.RebirthNumber);
    io.Field("RebirthADCount", s.RebirthADCount);
    io.Field("ShopBuyAssetCount", s.ShopBuyAssetCount);
    io.Field("ShopBuyAssetADCount", s.ShopBuyAssetADCount);
    io.Field("IsEndLessRun", s.IsEndLessRun);
    io.Field("IsMixRun", s.IsMixRun);
    io.Field("ShareReviveCount", s.ShareReviveCount);
    io.Field("DifficultyID", s.DifficultyID);
    io.Field("BonusGold", s.BonusGold);
    io.Field("Gold", s.Gold);
    io.Field("CurrentLevel", s.CurrentLevel);
    io.Field("CurrentXp", s.CurrentXp);
    io.Field("CurrentCharacterID", s.CurrentCharacterID);
    io.Field("CurrentOtherCharacterID", s.CurrentOtherCharacterID);
    io.Field("StartingWeapon", s.StartingWeapon);
    io.Field("ShopRerollPrice", s.ShopRerollPrice);
    io.Field("UpgradeRerollPrice", s.UpgradeRerollPrice);
    io.Field("LastRerollPrice", s.LastRerollPrice);
    io.Field("InitialFreeRerolls", s.InitialFreeRerolls);
    io.Field("FreeRerolls", s.FreeRerolls);
    // Stands apart from the other lists because it is optional: no queue and an empty queue are
    // different states.
    io.Field("UpgradesToProcess", s.UpgradesToProcess);
    io.Field("GameCombatTime", s.GameCombatTime);
}

} // namespace

// Here *this is const, so Members sees const fields and the writer cannot change them.
void GameSave::Write(zv::XmlElementWriter& out) const {
    Members(*this, out);
}

void GameSave::Read(const zv::XmlElementReader& in) {
    Members(*this, in);
}
