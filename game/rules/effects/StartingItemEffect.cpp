/*
 * Puts the card Item into the card list under Key and takes it out again. The entries are the card
 * itself, not this effect, so the list doesn't tell which effect added a copy.
 */
#include "game/rules/effects/StartingItemEffect.h"

#include "engine/content/GraphReader.h"
#include "engine/text/Localization.h"
#include "game/rules/cards/CardBase.h"
#include "game/rules/run/RunData.h"

void StartingItemEffect::Apply(RunData& rundata) {
    // One entry per copy: value 3 joins three times, and 0 or less adds nothing.
    for (int i = 0; i < value; ++i)
        JoinList<CardBase>(rundata.Effects, KeyId(), Item);
}

void StartingItemEffect::UnApply(RunData& rundata) {
    for (int i = 0; i < value; ++i)
        LeaveList<CardBase>(rundata.Effects, KeyId(), Item);
}

void StartingItemEffect::CheckKeys(std::string_view where) const {
    // Key must name a list of cards, because Item is what gets joined.
    CheckListKey(where, Key, "Key", EffectListKind::Card);
    KeyId();
}

std::vector<std::string> StartingItemEffect::GetArgs(const RunData*, const CardBase*, int) const {
    std::string name;
    if (Item) {
        name = zv::Localization::Translate(Item->ItemName);
        // An empty translation falls back to the raw ItemName.
        if (name.empty()) name = Item->ItemName;
    }
    return {Number(value), name};
}

void StartingItemEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("ItemType", ItemType);
    r.Field("ItemNumber", ItemNumber);
    r.Ref("Item", Item);
}
