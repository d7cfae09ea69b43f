/*
 * Gives descriptions the name of one of the run's two characters.
 */
#include "game/rules/effects/MixEffect.h"

#include "game/rules/cards/CharacterCard.h"
#include "game/rules/run/RunData.h"

std::vector<std::string> MixEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    const CharacterCard* character = nullptr;
    // Without a run or a character in the chosen slot, the name is empty.
    if (rundata) character = value != 0 ? rundata->CurrentOtherCharacter : rundata->CurrentCharacter;
    return {character ? character->ItemName : std::string()};
}
