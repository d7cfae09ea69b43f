// When the wave director lets each spawn group go, how long waves last, which opponents a
// Live wave brings and which authored wave an index plays.
#include <map>

#include "engine/core/GameObject.h"
#include "game/arena/players/PlayerController.h"
#include "game/rules/records/WaveData.h"
#include "tests/game/flow/FlowRig.h"

namespace {

// Plays authored waves through the wave director, UIMatchInfor, and compares what it lets go, and
// when, with worked timetables. PlayWave sets up a director without a level, and the SpawnGroup
// callback it installs writes every release into ReleasedAt and Elites, which the tests read once
// the frames have run. The duration and index tests need no frames at all, while the Live test
// loads the full level and walks it from wave to wave through the shop.
class WaveDirector : public FlowRig {
protected:
    // The director alone over one wave of the given groups.
    void PlayWave(std::vector<WaveGroupData> groups, float seconds = 60) {
        Difficulty.LevelTime = {static_cast<int>(seconds)};
        // The wave's own groups alone, without the content's every-wave groups.
        GameData::Instance()->GroupsDataInAllWaves.clear();
        // The fixture keeps the wave, so its groups still exist when a test looks at
        // CurrentGroups() after this method has returned.
        m_Wave.GroupsData = std::move(groups);
        zv::GameObject* obj = zv::GameObject::Create("UIMatchInfor");
        Director = obj->AddComponent<UIMatchInfor>();
        // Set before the wave starts, so no release is missed. Releases are filed under the
        // group's authored time, so two groups of one wave must not share a spawn_timing or their
        // seconds would mix.
        Director->SpawnGroup = [this](const WaveGroupData& g, bool elite) {
            ReleasedAt[g.spawn_timing].push_back(Director->GetCurrentTime());
            Elites.push_back(elite);
        };
        Director->InitData(Difficulty);
        // The banner starts the timer when it ends, 2.5 s in.
        Director->EnterLevel(m_Wave);
        // Sixty frames make a second: a 60 s wave runs (60 + 3) * 60 = 3780 frames, which covers
        // the banner's 2.5 s and leaves half a second over.
        Frames(static_cast<int>((seconds + 3) * 60));
    }

    UIMatchInfor* Director = nullptr;
    // Whole seconds into the wave of every release, by the group's authored time.
    std::map<int, std::vector<int>> ReleasedAt;
    std::vector<bool> Elites;

private:
    WaveData m_Wave;
};

WaveGroupData Group(int timing, int repeats = 0, int interval = 3, int reduce = 0, int min = 1) {
    WaveGroupData g;
    g.spawn_timing = timing;
    g.repeating = repeats;
    g.repeating_interval = interval;
    g.reduce_repeating_interval = reduce;
    g.min_repeating_interval = min;
    return g;
}

} // namespace

TEST_F(WaveDirector, GroupsGoAtTheirTimeAndRepeatAtShrinkingIntervals) {
    // The interval starts at 5 and loses 2 after each repeat, but not below 2: 5, 3, then 1 raised
    // to 2. From 10 s that gives 15, 18 and 20.
    WaveGroupData repeated = Group(10, 3, 5, 2, 2);
    WaveGroupData boss = Group(30);
    boss.is_boss = true;
    WaveGroupData tooHard = Group(2);
    tooHard.min_difficulty = 1;
    WaveGroupData unlucky = Group(20, 2, 4);
    // A chance of -1 cannot succeed, so the release at 20 s is lost and only the repeats, 4 s
    // apart, remain.
    unlucky.spawn_chance = -1;
    WaveGroupData first = Group(0);
    PlayWave({repeated, boss, tooHard, unlucky, first});

    struct Case {
        const char* what;
        int timing;
        std::vector<int> seconds;
    } cases[] = {
        {"released at 10 s, repeated at 15, 18 and 20 s", 10, {10, 15, 18, 20}},
        {"a boss goes at the first check, whatever its time", 30, {1}},
        {"a group above the run's difficulty never goes", 2, {}},
        {"a failed chance still gets every repeat", 20, {24, 28}},
        {"time 0 goes at the first check", 0, {1}},
    };
    // Indexing the map with a time that had no release adds an empty list, which is what the
    // never-released row expects.
    for (const Case& c : cases)
        EXPECT_EQ(ReleasedAt[c.timing], c.seconds) << c.what;
    // Only the group that never went is left; every repeat is spent.
    ASSERT_EQ(Director->CurrentGroups().size(), 1u);
    EXPECT_EQ(Director->CurrentGroups()[0]->min_difficulty, 1);
    EXPECT_TRUE(Director->RepeatGroups().empty());
}

TEST_F(WaveDirector, AWaveLastsItsAuthoredTimeAndALiveWaveThreeMinutes) {
    struct Case {
        ServerGameConfig::GameMode mode;
        float seconds;
    } cases[] = {{ServerGameConfig::GameMode::Single, 60}, {ServerGameConfig::GameMode::Live, 180}};
    for (const Case& c : cases) {
        ServerGameConfig::Instance()->mGameMode = c.mode;
        // The authored time is 60 in both rows, so the 180 can only come from the Live mode.
        Difficulty.LevelTime = {60};
        WaveData wave;
        zv::GameObject* obj = zv::GameObject::Create("UIMatchInfor");
        auto* director = obj->AddComponent<UIMatchInfor>();
        director->SpawnGroup = [](const WaveGroupData&, bool) {};
        director->EnterLevel(wave);
        EXPECT_EQ(director->GetDurationValue(), c.seconds);
        zv::GameObject::DestroyImmediate(obj);
    }
}

TEST_F(WaveDirector, WavesPastTheAuthoredOnesCycleFromTheEleventh) {
    // With 20 authored waves, later ones repeat the last ten: wave 45 is 25 past the end, so 10 +
    // 25 % 10 = 15. With no authored waves the index is -1.
    struct Case {
        int wave, count, index;
    } cases[] = {{0, 20, 0},   {19, 20, 19}, {20, 20, 10}, {29, 20, 19},
                 {30, 20, 10}, {45, 20, 15}, {12, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(GameData::GetWaveIndex(c.wave, c.count), c.index) << c.wave << " of " << c.count;
}

TEST_F(WaveDirector, ALiveRunBringsFifteenThenTwentyThenTwentyFiveOpponents) {
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    LoadLevel();
    GameManager* flow = GameManager::Instance();
    ASSERT_NE(flow, nullptr);
    std::vector<std::size_t> opponents;
    for (int wave = 0; wave < 3; ++wave) {
        ASSERT_TRUE(UntilState(MatchState::Playing)) << wave;
        opponents.push_back(flow->AIPlayers().size());
        // The manager also counts the local player: 15 opponents make 16 players.
        EXPECT_EQ(PlayerManager::Instance()->players.size(), opponents.back() + 1);
        EXPECT_EQ(UIMatchInfor::Instance()->GetDurationValue(), UIMatchInfor::LIVE_WAVE_SECONDS);
        if (wave == 2) break;
        UIMatchInfor::Instance()->SetGameTimeDownToOver();
        ASSERT_TRUE(UntilState(MatchState::Shoping, 60));
        bool dark = false;
        // The callback reports when the screen is dark; the next level is entered only after that,
        // so the wait below must come before the two calls that finish the change.
        flow->GoNextLevel([&] { dark = true; });
        ASSERT_TRUE(FramesUntil([&] { return dark; }, 60 * 5));
        flow->ReadEnterNextLevel();
        flow->CompleteWork();
    }
    EXPECT_EQ(opponents, (std::vector<std::size_t>{15, 20, 25}));
}
