/*
 * Builds one fixed, well-filled run on top of the rules' fixture content and turns a run into a
 * snapshot. PlaySomeRun must come first where a test needs something to store; Save can then be
 * called on the run as often as needed. Both draw on the content in Data, so cards in the run and
 * cards on offer are the same objects.
 */
#pragma once
#include <vector>

#include "game/rules/cards/LevelUpCard.h"
#include "game/rules/items/ShopItem.h"
#include "tests/game/rules/RulesContent.h"

// The rules' fixture content with a run that owns something of every kind a snapshot stores.
class SnapshotRig : public RulesContent {
protected:
    // A run at wave 7 with cards of every kind, locked offers, an elite plan and entries
    // changed beyond what its cards give.
    void PlaySomeRun() {
        // The elite plan below names monster 2031, so the content needs a monster with that
        // number.
        MonsterSettings elite;
        elite.Nubmer = 2031;
        elite.Settings.Health = 80;
        Data->AllMonsters.push_back(elite);

        RunData::NumberofWaves = 20;
        RunData::GameWave = 6;
        RunData::RebirthNumber = 2;
        RunData::ShopBuyAssetCount = 3;
        Local->SetDifficulty(Data->AllDifficulty[1].get());
        Local->CurrentCharacter = Data->AllCharacter[0].get();
        Local->AddItem(Local->CurrentCharacter);
        Local->AddWeapon(Data->AllWeapon[0].get(), true);
        Local->AddWeapon(Data->AllWeapon[2].get(), false);
        Local->AddItem(Data->AllProp[1].get());
        Local->AddItem(Data->AllProp[3].get());
        Local->AddLevelUpItem(Data->AllLevelUpCards[1].get());
        Local->LockedShopItems[12] = ShopItem(Data->AllWeapon[2].get(), 3, true);
        Local->LockedShopItems[100002] = ShopItem(Data->AllProp[1].get(), 4, false);
        // Read after the cards were added, so the 17 comes on top of whatever they gave.
        Local->Effects.SetInt(EffectKey::stat_luck, Local->Effects.GetInt(EffectKey::stat_luck) + 17);
        Local->Effects.SetInt(EffectKeys::Intern("made_during_the_run"), 5);
        Local->ElitesSpawn = {::ElitesSpawn(10, EliteType::ELITE, 2031, nullptr),
                              ::ElitesSpawn(14, EliteType::HORDE, 0, nullptr)};
        Local->CurrentLevel = 7;
        Local->CurrentXp = 30.5f;
        Local->Gold = 123;
        Local->BonusGold = 9;
    }

    // The offers, cards and numbers are the same on each call, so texts saved before and after a
    // resume can be compared for a change in the run.
    const GameSave& Save(RunData& run) {
        const std::vector<ShopItem> offers{
            ShopItem(Data->AllWeapon[3].get(), 6, false), ShopItem(Data->AllProp[0].get(), 6, true),
            ShopItem(Data->AllWeapon[1].get(), 6, false), ShopItem(Data->AllProp[3].get(), 5, false)};
        const std::vector<LevelUpCard*> cards{Data->AllLevelUpCards[1].get(), Data->AllLevelUpCards[0].get(),
                                              Data->AllLevelUpCards[0].get(), Data->AllLevelUpCards[1].get()};
        return run.GetState(offers, cards, 5, 6, 7, 1, 0, &Queue, Boxes, 33.5f);
    }

    std::vector<int> Queue{6, 7};
    std::vector<CardBase*> Boxes;
};
