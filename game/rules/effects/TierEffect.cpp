/*
 * Looks value up as a tier name; an unlisted value gives one empty string, not an empty list.
 */
#include "game/rules/effects/TierEffect.h"

#include "game/frame/GameText.h"

std::vector<std::string> TierEffect::GetArgs(const RunData*, const CardBase*, int) const {
    const auto it = GameText::IntToStringLevelText.find(value);
    return {it != GameText::IntToStringLevelText.end() ? std::string(it->second) : std::string()};
}
