#include <gtest/gtest.h>

#include "engine/content/GraphReader.h"
#include "game/rules/effects/StructureEffectData.h"
#include "game/rules/items/ProbabilityData.h"

// The authored chance tables read from their document, and an index the table lacks gives
// nothing rather than a read past its end.
TEST(AuthoredRecordsTest, ProbabilityTablesReadAndIndexSafely) {
    ProbabilityData table;
    const zv::GraphReport report = zv::LoadGraph(R"({"LevelProbabilities": [
        {"Level": 1, "Probability": [1.0, 0.0]},
        {"Level": 5, "Probability": [0.6, 0.3, 0.1]}]})",
                                                 "Chances", table);
    EXPECT_TRUE(report.Problems.empty());
    ASSERT_NE(table.GetLevelProbability(1), nullptr);
    EXPECT_EQ(table.GetLevelProbability(1)->Level, 5);
    EXPECT_EQ(table.GetLevelProbability(1)->Probability, (std::vector<float>{0.6f, 0.3f, 0.1f}));
    EXPECT_EQ(table.GetLevelProbability(0), &table.LevelProbabilities[0]);
    EXPECT_EQ(table.GetLevelProbability(2), nullptr);
    EXPECT_EQ(table.GetLevelProbability(-1), nullptr);

    // A structure record keeps its default interval when none is written.
    StructureEffectData structure;
    EXPECT_TRUE(zv::LoadGraph(R"({"Settings": "Prefabs/Structures/Turret"})", "Structure", structure)
                    .Problems.empty());
    EXPECT_EQ(structure.SpawnCoolDown, 1);
    EXPECT_EQ(structure.Settings, "Prefabs/Structures/Turret");
}
