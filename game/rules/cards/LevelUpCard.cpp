/*
 * Binds a level-up card's tier after the fields shared by cards.
 */
#include "game/rules/cards/LevelUpCard.h"

#include "engine/content/GraphReader.h"

void LevelUpCard::Describe(zv::GraphReader& r) {
    CardBase::Describe(r);
    r.Field("LevelUpCardLevel", LevelUpCardLevel);
}
