#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/frame/GameSave.h"
#include "game/rules/items/ShopItem.h"

class CardBase;
class LevelUpCard;
class RunData;

// A run of the rules without an arena: the character with its starting weapon plays the waves
// of a difficulty, each wave paying the coins its monsters drop as authored, settling the
// wave's end, and then buying what the shop offers and the participant can afford, paying one
// reroll, taking every queued level and storing the snapshot. Draws are seeded per wave from
// the run's seed, so a run resumed from its snapshot draws what the uninterrupted one does.
class RulesRun {
public:
    struct Options {
        std::uint64_t Seed = 1;
        int Character = 1001;
        int Difficulty = 0;
        int Waves = 20;
        // After this wave the run is thrown away and resumed from the stored snapshot; 0: never.
        int ResumeAfter = 0;
        // The store file; empty: a temporary one, removed with the run.
        std::filesystem::path Store;
    };

    // What one wave leaves behind, after its rest phase.
    struct WaveLine {
        int Wave = 0;
        int Gold = 0;
        float Xp = 0.0f;
        int Level = 0;
        std::vector<int> Weapons;
        std::vector<int> Items;
        std::vector<int> LevelUps;
        std::vector<int> Offers;
        std::vector<std::pair<std::string, int>> Effects;

        std::string ToJson() const;
        bool operator==(const WaveLine&) const = default;
    };

    // Loads the game's databases and texts from a content folder; "" or why not.
    static std::string LoadContent(const std::filesystem::path& root);
    // Forgets every database and the roster.
    static void UnloadContent();

    explicit RulesRun(Options options);
    ~RulesRun();
    RulesRun(const RulesRun&) = delete;
    RulesRun& operator=(const RulesRun&) = delete;

    // A new run for the character and difficulty; "" or why not.
    std::string Start();
    // Plays the next wave and its rest phase into line; "" or the invariant that broke.
    std::string PlayWave(WaveLine& line);
    // Throws the run state in memory away and resumes from the stored snapshot; "" or why not.
    std::string DiscardAndResume();
    // The whole run as the options say; "" or what broke. lines gets one entry per wave played.
    std::string Run(std::vector<WaveLine>& lines);

    // The participant's snapshot as it would be stored now (the rest phase's offers included).
    GameSave Snapshot();
    // The last snapshot written to the store.
    const GameSave& Stored() const { return m_Stored; }
    // The breach of an invariant in the current state, or "".
    std::string CheckInvariants() const;
    RunData* Participant() const { return m_Run; }
    int WavesPlayed() const { return m_WavesPlayed; }
    const std::filesystem::path& StorePath() const { return m_StorePath; }

private:
    std::string NewParticipant();
    void Reseed(int wave, int step);
    int CoinsOfWave(int wave) const;
    void SettleWaveEnd();
    std::string RestPhase(WaveLine& line);
    void SaveSnapshot();
    std::vector<LevelUpCard*> UpgradeCards() const;

    Options m_Options;
    std::filesystem::path m_StorePath;
    bool m_OwnsStore = false;
    RunData* m_Run = nullptr;
    int m_WavesPlayed = 0;
    // The rest phase's own state, stored with the snapshot.
    std::vector<ShopItem> m_Offers;
    std::vector<CardBase*> m_Upgrades;
    std::vector<int> m_Queue;
    int m_ShopRerollPrice = 0;
    int m_UpgradeRerollPrice = 0;
    int m_LastRerollPrice = 0;
    int m_InitialFreeRerolls = 0;
    int m_FreeRerolls = 0;
    GameSave m_Stored;
};
