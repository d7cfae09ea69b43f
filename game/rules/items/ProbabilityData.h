#pragma once
#include <vector>

namespace zv {
class GraphReader;
}

// The chances authored for one level: one probability per outcome, in order.
class LevelProbability {
public:
    int Level = 0;
    std::vector<float> Probability;

    void Describe(zv::GraphReader& r);
};

// Authored per-level chance tables kept with the item content; the offer rolls do not read
// them.
class ProbabilityData {
public:
    std::vector<LevelProbability> LevelProbabilities;

    // The entry at index, or nullptr when the table has none there.
    const LevelProbability* GetLevelProbability(int index) const;

    void Describe(zv::GraphReader& r);
};
