/*
 * Gives the reader each table's fields under their content names, and looks up a level's entry by
 * array position, not by the Level value stored in it.
 */
#include "game/rules/items/ProbabilityData.h"

#include "engine/content/GraphReader.h"

void LevelProbability::Describe(zv::GraphReader& r) {
    r.Field("Level", Level);
    r.Field("Probability", Probability);
}

const LevelProbability* ProbabilityData::GetLevelProbability(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= LevelProbabilities.size()) return nullptr;
    return &LevelProbabilities[static_cast<std::size_t>(index)];
}

void ProbabilityData::Describe(zv::GraphReader& r) {
    r.OwnedArray("LevelProbabilities", LevelProbabilities);
}
