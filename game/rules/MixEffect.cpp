/*
 * Supplies the character name for the effect's text: value 0 picks CurrentCharacter, any other
 * value CurrentOtherCharacter.
 */
#include "game/rules/MixEffect.h"

#include "game/rules/CharacterCard.h"
#include "game/rules/RunData.h"

// Without a run or a character the list still has one entry, an empty string.
std::vector<std::string> MixEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    const CharacterCard* character = nullptr;
    if (rundata) character = value != 0 ? rundata->CurrentOtherCharacter : rundata->CurrentCharacter;
    return {character ? character->ItemName : std::string()};
}
