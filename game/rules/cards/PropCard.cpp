/*
 * Decides whether an item is locked, adds its looks to the run when equipped, and binds its
 * content fields.
 */
#include "game/rules/cards/PropCard.h"

#include "engine/content/GraphReader.h"
#include "game/frame/SaveData.h"
#include "game/rules/cards/AppearanceData.h"
#include "game/rules/run/RunData.h"

bool PropCard::IsLock() const {
    // Tested first, so neither the content flag nor the save can lock this item during a mix run.
    if (CardNumber == MIX_ITEM_NUMBER && RunData::IsMixRun) return false;
    if (PropDefaultLock) return false;
    return SaveData::GetCardInt(ItemName, SaveData::CARD_LOCK) == 0;
}

void PropCard::EquipThis(RunData& runData) {
    CardBase::EquipThis(runData);
    runData.AddItemDisplayed(AppearanceDatas);
}

void PropCard::Describe(zv::GraphReader& r) {
    CardBase::Describe(r);
    r.Field("PropLevel", PropLevel);
    r.Field("BasePropPrice", BasePropPrice);
    r.Field("PropDefaultLock", PropDefaultLock);
    r.Field("AppearanceContent", AppearanceContent);
    r.RefList("AppearanceDatas", AppearanceDatas);
    r.Field("NumberLimit", NumberLimit);
    r.Field("Tags", Tags);
}
