// Simulated participants: their numbering, characters, health and weapon plans.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/Store.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "tests/game/rules/RunFixture.h"

namespace {

using Mode = ServerGameConfig::GameMode;

// Content of three characters (1001 has +5 maximum health), weapons numbered 7, 12 and 30,
// and one weapon plan per character.
class RosterContent : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        zv::Store::Instance().OpenInMemory();
        // A fixed seed makes the draws of the global generator repeat from run to run.
        zv::Random::Global().Seed(23);
        // The local player joins first and holds account 10000; the tests count the simulated
        // participants on from there.
        PlayerManager::Instance()->InitMyPlayer();

        m_Data = std::make_shared<GameData>();
        for (int number : {7, 12, 30}) {
            auto w = std::make_unique<WeaponCard>();
            w->CardNumber = number;
            w->ItemName = "w" + std::to_string(number);
            m_Data->AllWeapon.push_back(std::move(w));
        }
        // One effect object serves as the health bonus. The card keeps a plain pointer to it, and
        // CharacterEffects takes ownership after the loop; moving the unique_ptr does not move the
        // effect, so the pointer stays good.
        auto hp = std::make_unique<Effect>();
        hp->Key = "stat_max_hp";
        hp->value = 5;
        for (int number : {1001, 1002, 1003}) {
            auto c = std::make_unique<CharacterCard>();
            c->CardNumber = number;
            c->ItemName = "c" + std::to_string(number);
            // Only 7 and 12 are starting weapons. 30 exists in the content but can come from a
            // plan alone, which lets the tests tell the two sources apart.
            c->FirstWeapons = {m_Data->AllWeapon[0].get(), m_Data->AllWeapon[1].get()};
            if (number == 1001) c->Effects.push_back(hp.get());
            m_Data->AllCharacter.push_back(std::move(c));
        }
        m_Data->CharacterEffects.push_back(std::move(hp));
        // Each string is the plan of one wave, counted from 0: weapon 7 first, then 12 and 7 with
        // an unreadable piece between the commas, then nothing.
        for (int number : {1001, 1002, 1003})
            m_Data->AIWeapon.push_back({number, {"7", "12, 7,x", ""}});
        m_Data->OnValidate();
        GameData::SetInstance(m_Data);
    }
    // The mode and the content live in singletons that outlast the test, so both are put back.
    // m_Data still owns the cards while the base class tears down, so pointers into them hold
    // until the fixture itself goes.
    void TearDown() override {
        ServerGameConfig::Instance()->mGameMode = Mode::Single;
        GameData::SetInstance(nullptr);
        RunFixture::TearDown();
    }

    // Keeps the order in which the weapons are held, so comparisons check the order of the plan as
    // well as its contents.
    static std::vector<int> WeaponNumbers(const UserInfo& info) {
        std::vector<int> out;
        for (const WeaponCard* w : info.RunData->Weapons)
            out.push_back(w->CardNumber);
        return out;
    }
    // Finds the card in the content itself, or null for an unknown number, so that a participant's
    // card can be compared with it by address.
    const CharacterCard* Content(int number) const {
        for (const auto& c : m_Data->AllCharacter)
            if (c->CardNumber == number) return c.get();
        return nullptr;
    }

    // Shared with the singleton, so a test that edits the plans or characters here changes what
    // the manager sees at the next call.
    std::shared_ptr<GameData> m_Data;
};

} // namespace

TEST_F(RosterContent, TeammatesAreNumberedAfterTheLocalPlayerWithTheirOwnCardAndAStartingWeapon) {
    ServerGameConfig::Instance()->mGameMode = Mode::Cooperation;
    PlayerManager& roster = *PlayerManager::Instance();
    EXPECT_EQ(roster.GetMyPlayer()->AccountID, 10000);
    for (std::int64_t expected : {10001, 10002, 10003}) {
        UserInfo* mate = roster.InitPlayer();
        ASSERT_NE(mate, nullptr);
        EXPECT_EQ(mate->AccountID, expected);
        EXPECT_FALSE(mate->HasControl());
        ASSERT_NE(mate->Card, nullptr);
        // A copy: what the run does to it never reaches the content.
        const CharacterCard* content = Content(mate->Card->CardNumber);
        ASSERT_NE(content, nullptr);
        EXPECT_NE(mate->Card, content);
        EXPECT_EQ(mate->RunData->CurrentCharacter, mate->Card);
        ASSERT_EQ(mate->RunData->Weapons.size(), 1u);
        EXPECT_EQ(mate->RunData->StartingWeapon, mate->RunData->Weapons[0]);
        // Which of the two starting weapons is drawn is left open; 30 would mean the weapon came
        // from elsewhere.
        const int w = mate->RunData->Weapons[0]->CardNumber;
        EXPECT_TRUE(w == 7 || w == 12) << w;
        // Outside Live the character's health stands as it is.
        EXPECT_EQ(mate->RunData->Effects.GetInt("stat_max_hp"), mate->Card->CardNumber == 1001 ? 15 : 10);
    }
    // Three teammates and the local player.
    EXPECT_EQ(roster.players.size(), 4u);
    EXPECT_TRUE(roster.GetMyPlayer()->HasControl());
}

TEST_F(RosterContent, LiveOpponentsAreNumberedFromTheRosterSizeAgainAfterAReplacement) {
    // Set before anyone joins, since the mode decides the health and weapons a participant starts
    // with.
    ServerGameConfig::Instance()->mGameMode = Mode::Live;
    PlayerManager& roster = *PlayerManager::Instance();
    auto fill = [&](int n) {
        for (int i = 0; i < n; ++i)
            roster.InitPlayer();
    };
    auto ids = [&] {
        std::vector<std::int64_t> out;
        for (const auto& p : roster.players)
            out.push_back(p->AccountID);
        return out;
    };
    auto expected = [](int n) {
        std::vector<std::int64_t> out{10000};
        for (int i = 1; i <= n; ++i)
            out.push_back(10000 + i);
        return out;
    };

    fill(15);
    EXPECT_EQ(ids(), expected(15));
    // Character 1001 has 10 + 5 = 15 maximum health outside Live, so 150 here shows that the
    // factor of ten covers the bonus too; the others go from 10 to 100.
    for (const auto& p : roster.players) {
        if (p->HasControl()) continue;
        // Ten times the character's maximum health, and the plan's weapons of wave 1.
        EXPECT_EQ(p->RunData->Effects.GetInt("stat_max_hp"), p->Card->CardNumber == 1001 ? 150 : 100);
        EXPECT_EQ(WeaponNumbers(*p), std::vector<int>{7});
        EXPECT_EQ(p->RunData->StartingWeapon, nullptr);
    }

    // Before the second wave every opponent goes, walking from the end, and 20 come.
    RunData::GameWave = 1;
    // Removal shortens the list being walked. Going from the back, the entries still to be visited
    // keep their indices, and the test before the decrement stops the unsigned index at 0.
    for (std::size_t i = roster.players.size(); i-- > 0;)
        if (!roster.players[i]->HasControl()) roster.RemovePlayer(roster.players[i]->AccountID);
    // Only the local player is left, so numbering starts over at 10001 and reuses the freed
    // numbers; going on from the old ones would give 10016.
    fill(20);
    EXPECT_EQ(ids(), expected(20));
    // The plan of wave 1 is "12, 7,x": both weapons arrive in the order written, and the piece
    // that is no number is dropped.
    EXPECT_EQ(WeaponNumbers(*roster.players.back()), (std::vector<int>{12, 7}));
}

TEST_F(RosterContent, AWavesPlanGivesTheWeaponsItNamesAndSkipsTheRest) {
    ServerGameConfig::Instance()->mGameMode = Mode::Live;
    UserInfo* bot = PlayerManager::Instance()->InitPlayer();
    ASSERT_NE(bot, nullptr);
    struct Case {
        int wave;
        std::string plan;
        std::vector<int> weapons;
    };
    // In the long plan spaces are trimmed, x is no number, 99 is no weapon and the gap between two
    // commas is empty, which leaves 12, 7 and 30. In the signed one -7 names no weapon, 7.5 is not
    // taken for 7, and +30 reads as 30.
    const Case cases[] = {
        {0, "7", {7}}, {0, " 12 ,7 , x,99,,30", {12, 7, 30}}, // unparsable and unknown pieces are skipped
        {0, "", {}},   {0, "12,-7,7.5,+30", {12, 30}},        {5, "7", {}}, // a wave the plan does not reach
    };
    for (const Case& c : cases) {
        // Every character gets the same single entry, so the result does not depend on which one
        // the bot drew. One entry covers wave 0 only, which is why wave 5 yields nothing.
        for (auto& plan : m_Data->AIWeapon)
            plan.WeaponIds = {c.plan};
        RunData::GameWave = c.wave;
        // The bot is shared by all cases, so it is emptied first and only this case's plan can
        // account for what it holds.
        bot->RunData->RemoveAllWeapons();
        PlayerManager::Instance()->AIPlayerAddWeapon(*bot);
        EXPECT_EQ(WeaponNumbers(*bot), c.weapons) << '"' << c.plan << "\" at wave " << c.wave;
    }
    // A character without a plan gets nothing.
    m_Data->AIWeapon.clear();
    bot->RunData->RemoveAllWeapons();
    PlayerManager::Instance()->AIPlayerAddWeapon(*bot);
    EXPECT_TRUE(bot->RunData->Weapons.empty());
}

TEST_F(RosterContent, APlanNamingNoCharacterPlaysTheDefaultAndSaysSoOnce) {
    ServerGameConfig::Instance()->mGameMode = Mode::Live;
    // No character has the number 999, so whichever plan is drawn leads to the fallback.
    for (auto& plan : m_Data->AIWeapon)
        plan.CardNumber = 999;
    zv::Log::Capture log;
    for (int i = 0; i < 3; ++i) {
        UserInfo* bot = PlayerManager::Instance()->InitPlayer();
        ASSERT_NE(bot, nullptr);
        ASSERT_NE(bot->Card, nullptr);
        EXPECT_EQ(bot->Card->CardNumber, PlayerManager::DEFAULT_CHARACTER);
        EXPECT_EQ(bot->RunData->CurrentCharacter, bot->Card);
    }
    // Three participants met the same fault in the content, but the message is written a single
    // time.
    EXPECT_EQ(log.Count("names no character"), 1u);

    // Without the default character either, the first character stands in; without any
    // character the participant still joins, with no card.
    m_Data->AllCharacter.erase(m_Data->AllCharacter.begin());
    // The erased first entry was 1001, so 1002 now heads the list.
    EXPECT_EQ(PlayerManager::Instance()->InitPlayer()->Card->CardNumber, 1002);
    m_Data->AllCharacter.clear();
    UserInfo* bare = PlayerManager::Instance()->InitPlayer();
    // The participant exists while its card is null, so code that reads Card has to allow for
    // that.
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Card, nullptr);
    EXPECT_TRUE(bare->RunData->Weapons.empty());
}
