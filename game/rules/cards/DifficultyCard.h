#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/rules/cards/CardBase.h"

// A difficulty: its waves, enemy caps and map.
class DifficultyCard : public CardBase {
public:
    // The difficulty's map.
    class MapInfor {
    public:
        std::string IconName;
        std::string MapAssetName;
        std::vector<std::string> BGMPaths;
        zv::Color MapColor{1.0f, 1.0f, 1.0f, 1.0f};

        void Describe(zv::GraphReader& r);
    };

    // Equal to its position among the difficulties.
    int DifficultyLevel = 0;
    // Seconds of each wave.
    std::vector<int> LevelTime;
    int MaxEnemies = 100;
    int MaxWave = 20;
    MapInfor DifficultyMapInfor;
    // The cap in force; endless runs raise it on this shared card.
    int CurMaxEnemies = 100;

    int TestNubmer() const { return testNumber; }
    void SetTestNubmer(int v) { testNumber = v; }

    int Level() const override { return DifficultyLevel; }
    bool IsLock() const override;
    // Whether the best wave stored for the previous difficulty reaches its MaxWave.
    bool CheckPreLevelPass() const;

    void Describe(zv::GraphReader& r);

private:
    int testNumber = 100;
};
