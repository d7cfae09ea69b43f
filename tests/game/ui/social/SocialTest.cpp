/*
 * Checks the score shown at a run's end and the rank screen opened from that panel. The score test
 * puts a player, a character card, a difficulty and a wave into the shared run state, from which
 * WXReport works out its number without being handed any of them. The rank test drives the screen
 * through the menu manager, first as an overlay and then again through the report's button. The
 * roster and the run's statics outlive a test, so the fixture clears them before the world goes.
 */
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"
#include "game/ui/social/WXReport.h"
#include "game/ui/social/WeChatRank.h"
#include "tests/game/ui/menus/MenusWorld.h"

namespace {

using Kind = UIMenuBase::MenuType;

class Social : public MenusWorld {
protected:
    void TearDown() override {
        RunData::ResetRunStatics();
        if (PlayerManager* roster = PlayerManager::Instance()) roster->ClearPlayer();
        MenusWorld::TearDown();
    }
};

TEST_F(Social, TheRunScoreWeighsCharacterDifficultyAndWave) {
    struct Case {
        int Character, Level, WaveIndex, Score;
    };
    // The rows fit a product of a character's weight, the level plus one and the wave index plus
    // one. 1001 weighs 100, so level 2 at index 4 gives 100 * 3 * 5 = 1500; 1018 weighs 80, so
    // level 1 at index 19 gives 80 * 2 * 20 = 3200.
    const Case cases[] = {{1030, 0, 0, 80}, {1001, 2, 4, 1500}, {1018, 1, 19, 3200}, {1001, 0, 0, 100}};
    PlayerManager* roster = PlayerManager::Instance();
    ASSERT_NE(roster, nullptr);
    roster->ClearPlayer();
    // Added under the roster's own account, which marks this player as the local one.
    UserInfo* me = roster->AddPlayer(std::make_shared<UserInfo>(roster->AccountID, "me"));
    me->RunData = std::make_unique<RunData>(me);
    CharacterCard character;
    DifficultyCard difficulty;
    // The run points at the two cards on the stack, so the loop can rewrite their numbers in place
    // and Init reads the new ones.
    me->RunData->CurrentCharacter = &character;
    RunData::Difficulty = &difficulty;

    auto* report = zv::GameObject::Create("Report")->AddComponent<WXReport>();
    zv::GameObject* panel = zv::GameObject::Create("Panel");
    // Starts hidden so that the first Init is seen to show it; the close at the end of each round
    // restores this for the next.
    panel->SetActive(false);
    report->Panel = panel;
    report->ScoreTxt = zv::GameObject::Create("Score")->AddComponent<zv::Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Score);
        character.CardNumber = c.Character;
        difficulty.DifficultyLevel = c.Level;
        RunData::GameWave = c.WaveIndex;
        EXPECT_EQ(report->Init(), c.Score);
        EXPECT_EQ(report->ScoreTxt->GetText(), std::to_string(c.Score));
        EXPECT_TRUE(panel->ActiveSelf());
        report->OnCloseBtnClick();
        EXPECT_FALSE(panel->ActiveSelf());
    }
}

TEST_F(Social, TheRankScreenOpensAsAnOverlayAndItsCloseButtonClosesIt) {
    MakeManager(GameContent());
    WeChatRank* rank = nullptr;
    manager->AddOverlayMenu<WeChatRank>(Kind::MenuWeChatRank, [&](WeChatRank* r) { rank = r; });
    Frame();
    ASSERT_NE(rank, nullptr);
    EXPECT_TRUE(manager->IsOverlayMenu(rank));
    EXPECT_TRUE(rank->Owner().ActiveInHierarchy());
    EXPECT_TRUE(rank->RankBody);
    ASSERT_TRUE(rank->wrapper);
    EXPECT_LT(rank->wrapper->Owner().GetTransform().LocalScale().x, 1.0f); // popping in
    // Long enough for the pop-in to end at full size.
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(rank->wrapper->Owner().GetTransform().LocalScale().x, 1.0f);

    zv::GameObject* close = zv::UiAssetContext::FindPath(rank->Owner(), "Wrapper/Close");
    ASSERT_NE(close, nullptr);
    // Fires the button's event itself, so the wiring from the screen asset to the closing is
    // tested too.
    close->GetComponent<zv::Button>()->OnClick.Invoke();
    EXPECT_FALSE(manager->IsOverlayMenu(rank));
    EXPECT_FALSE(rank->Owner().ActiveSelf());

    // The end-of-run panel's rank button shows the same screen again.
    auto* report = zv::GameObject::Create("Report")->AddComponent<WXReport>();
    // The closed screen is kept and only switched off, so the report can show the same object
    // again.
    report->WeChatRank = rank;
    report->OnRankClick();
    EXPECT_TRUE(rank->Owner().ActiveSelf());
    rank->ShowOpenData();
    EXPECT_TRUE(rank->CanvasScaler);
}

} // namespace
