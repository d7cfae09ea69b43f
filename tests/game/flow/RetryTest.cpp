// Playing the same run again starts every participant over.
#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "game/arena/players/PlayerController.h"
#include "game/rules/cards/CharacterCard.h"
#include "tests/game/flow/FlowRig.h"

namespace {

class Retry : public FlowRig {};

} // namespace

TEST_F(Retry, ARetriedLiveRunStartsWithExactlyTheNewWavesOpponentsEachAtTheStartOfItsGrowth) {
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Playing));
    PlayerManager* roster = PlayerManager::Instance();
    ASSERT_EQ(roster->players.size(), 16u);
    // The run so far: the opponents have grown and the player has earned.
    std::set<const UserInfo*> before;
    for (const auto& info : roster->players)
        if (!info->HasControl()) {
            before.insert(info.get());
            info->RunData->AddState(EffectKey::stat_max_hp, 40);
        }
    Local->AddGold(500);
    // The run was lost on its third wave.
    RunData::GameWave = 2;
    std::vector<std::shared_ptr<UserInfo>> keep = roster->players;

    GameManager::GameIsRetry = true;
    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Playing));
    EXPECT_FALSE(GameManager::GameIsRetry);
    ASSERT_EQ(roster->players.size(), 16u) << "the last run's opponents are still in the roster";
    EXPECT_EQ(GameManager::Instance()->AIPlayers().size(), 15u);
    for (const auto& info : roster->players) {
        if (info->HasControl()) continue;
        EXPECT_EQ(before.count(info.get()), 0u) << "an opponent of the last run plays again";
        ASSERT_NE(info->PlayerController, nullptr);
        EXPECT_EQ(info->PlayerController->Info, info.get());
        // A new opponent's health is ten times its character's, nothing grown on top.
        ASSERT_NE(info->Card, nullptr);
        UserInfo fresh(1, "fresh");
        fresh.RunData = std::make_unique<RunData>(&fresh);
        fresh.RunData->Reset(false);
        fresh.RunData->AddCharacter(fresh.SetOwnCard(*info->Card));
        EXPECT_EQ(info->RunData->Effects.GetInt(EffectKey::stat_max_hp),
                  fresh.RunData->Effects.GetInt(EffectKey::stat_max_hp) * 10)
            << info->UserName;
    }
    EXPECT_EQ(Local->Gold, 30);
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "RestartGame"), 1);
}
