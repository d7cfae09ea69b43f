// The AI-controlled players: their growth at creation and per wave, their weapon step,
// their standing or walking, their damage only while a wave is fought, and their hidden
// death until the next wave.
#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "game/arena/HurtBox.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/players/AIPlayerController.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/weapons/WeaponStats.h"
#include "tests/game/arena/players/PlayerRig.h"

namespace {

// Tests here get bots from MakeBot and then call Init, which sets a bot up for the wave in
// RunData::GameWave. Bots are teammates under Cooperation, the mode chosen in SetUp, unless a test
// sets another mode before it makes them.
class AIPlayers : public PlayerRig {
public:
    static inline const char* BOT = "Prefabs/Player/Bot";

protected:
    void SetUp() override {
        PlayerRig::SetUp();
        AIPlayerController::RegisterTemplateClass();
        LoadTemplate(BOT);
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Cooperation;
    }
    void TearDown() override {
        // The config is a singleton that outlives the test, so the mode and the friendly-fire flag
        // are put back for whatever test runs next.
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        ServerGameConfig::Instance()->mOpenFriendHurt = false;
        PlayerRig::TearDown();
    }

    // A simulated participant with a fresh run and its body at `at`, made as the run flow
    // makes it (own stats, InitAIData) and ticked by the rig; not yet set up for a wave.
    AIPlayerController* MakeBot(zv::Vec2 at = {300, 0}) {
        // The id is the local one plus the current number of players, so bots added one after
        // another get different ids. With one player registered, the bot gets LOCAL_ACCOUNT_ID +
        // 1.
        UserInfo* info = PlayerManager::Instance()->AddPlayer(std::make_shared<UserInfo>(
            PlayerManager::LOCAL_ACCOUNT_ID +
                static_cast<std::int64_t>(PlayerManager::Instance()->players.size()),
            "bot"));
        info->RunData = std::make_unique<RunData>(info);
        info->RunData->Reset(false);
        zv::GameObject* obj = zv::Prefabs::Instantiate(BOT);
        if (!obj) return nullptr;
        obj->GetTransform().SetPosition({at, 0});
        auto* bot = obj->GetComponent<AIPlayerController>();
        // The bot and its UserInfo point at each other, and the run data already exists. These
        // links are set before InitAIData, which writes the starting effects into the bot's run.
        bot->Info = info;
        info->PlayerController = bot;
        bot->SetOwnStats(StatsOf(BOT));
        bot->LifeBar = BotBar;
        bot->InitAIData();
        Loop->Entities.emplace_back(bot);
        // One frame passes before the bot is handed out. Init is left to the test, so that it can
        // still change the effects, the wave or the weapons first.
        Frames(1);
        return bot;
    }

    // A weapon card kept by the rig (not owned by anyone yet).
    WeaponCard* Card(const std::string& name, int number, int level, WeaponCard* higher = nullptr,
                     AttackType kind = AttackType::THRUST) {
        // The fixture owns the card and callers get a raw pointer. A null `higher` makes a card
        // that has no next tier.
        auto card = std::make_unique<WeaponCard>();
        card->ItemName = name;
        card->CardNumber = number;
        card->WeaponLevel = level;
        card->HigherLevelCard = higher;
        card->AttackType = kind;
        card->Stats = std::make_unique<WeaponStats>();
        card->Stats->coolDown = 60;
        // The pointer is taken before the move, which leaves `card` empty. It stays valid when
        // m_Cards grows, because the vector moves the owning pointers and not the cards.
        WeaponCard* kept = card.get();
        m_Cards.push_back(std::move(card));
        return kept;
    }

    static std::vector<std::string> Owned(const RunData& run) {
        std::vector<std::string> out;
        // A null entry becomes "?", so a hole in the list shows up as a failed comparison instead
        // of a crash.
        for (const WeaponCard* w : run.Weapons)
            out.push_back(w ? w->ItemName : "?");
        return out;
    }
    static std::vector<std::string> Carried(const PlayerController& p) {
        std::vector<std::string> out;
        for (const WeaponBase* w : p.CurrentWeapons)
            out.push_back(w && w->Card ? w->Card->ItemName : "?");
        return out;
    }

    // Every bot made in a test reports to this same bar, so its recorded values are not kept apart
    // by bot.
    std::shared_ptr<RecordingLifeBar> BotBar = std::make_shared<RecordingLifeBar>();

private:
    // GoogleTest destroys the fixture after TearDown, so card pointers held by runs and weapons
    // stay valid while the rig is taken down.
    std::vector<std::unique_ptr<WeaponCard>> m_Cards;
};

TEST_F(AIPlayers, ACooperationTeammateGrowsFromTheSecondWaveWithOneWeaponStepEachWave) {
    WeaponCard* sword = Card("sword", 1, 1);
    CharacterCard character;
    character.FirstWeapons = {sword};
    AIPlayerController* bot = MakeBot();
    RunData& run = *bot->Run();
    run.CurrentCharacter = &character;
    // These come from InitAIData in Cooperation mode, before any Init.
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_armor), 20);
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_dodge), 30);

    // The first wave adds nothing, though a slot is free.
    bot->Init();
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_max_hp), 10);
    EXPECT_TRUE(run.Weapons.empty());

    // GameWave counts from zero, so 1 is the second wave.
    RunData::GameWave = 1;
    bot->Init();
    struct Step {
        EffectKey key;
        int value;
    };
    // One Init adds the growth of one wave: maximum health goes from 10 to 13, while armor keeps
    // the 20 it had at creation.
    for (const Step& s : {Step{EffectKey::stat_max_hp, 13}, Step{EffectKey::stat_percent_damage, 5},
                          Step{EffectKey::stat_attack_speed, 5}, Step{EffectKey::stat_hp_regeneration, 1},
                          Step{EffectKey::stat_lifesteal, 1}, Step{EffectKey::stat_melee_damage, 2},
                          Step{EffectKey::stat_ranged_damage, 1}, Step{EffectKey::stat_elemental_damage, 1},
                          Step{EffectKey::stat_engineering, 1}, Step{EffectKey::stat_armor, 20}})
        EXPECT_EQ(run.Effects.GetInt(s.key), s.value) << EffectKeys::Name(s.key);
    // A slot is free, so the weapon step adds a weapon from the character's FirstWeapons. The list
    // holds one card, which leaves a single possible result.
    EXPECT_EQ(Owned(run), (std::vector<std::string>{"sword"}));
    // Made at once, not one per frame, and the body starts the wave at full health.
    EXPECT_EQ(Carried(*bot), (std::vector<std::string>{"sword"}));
    EXPECT_EQ(bot->CurrentStats.health, 13);
    EXPECT_EQ(bot->CurrentStats.armor, 20);
    // The effect is in whole percent and the unit's stat is a fraction: 30 becomes 0.3.
    EXPECT_FLOAT_EQ(bot->CurrentStats.dodge, 0.3f);
    EXPECT_EQ(BotBar->Values.back(), (std::pair<float, float>{13, 13}));
    EXPECT_EQ(bot->CurHp, 13);
}

TEST_F(AIPlayers, WithEverySlotTakenTheLowestLevelUpgradableWeaponIsUpgraded) {
    struct Case {
        const char* name;
        std::vector<int> levels;
        std::vector<bool> upgradable;
        std::vector<std::string> after;
    };
    // The upgraded card leaves its place and the higher one is appended at the end. With levels
    // {1, 1} the first card, w0, is chosen, and {w0, w1} turns into {w1, w0+}. In the third case
    // w0 has the lower level but no higher tier, so w1 is taken.
    const Case cases[] = {
        {"the level-1 one", {2, 1}, {true, true}, {"w0", "w1+"}},
        {"the first on a tie", {1, 1}, {true, true}, {"w1", "w0+"}},
        {"only what has a higher tier", {1, 2}, {false, true}, {"w0", "w1+"}},
        {"nothing to upgrade", {4, 4}, {false, false}, {"w0", "w1"}},
    };
    // The first wave takes no weapon step, so the cases have to run in a later one.
    RunData::GameWave = 1;
    for (const Case& c : cases) {
        AIPlayerController* bot = MakeBot();
        RunData& run = *bot->Run();
        // Two slots for two weapons leave no room, which makes the step upgrade instead of add.
        run.Effects.SetInt(EffectKey::weapon_slot, 2);
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            const std::string name = "w" + std::to_string(i);
            const int number = 10 * static_cast<int>(i + 1);
            WeaponCard* higher = c.upgradable[i] ? Card(name + "+", number + 1, c.levels[i] + 1) : nullptr;
            run.AddWeapon(Card(name, number, c.levels[i], higher), false);
        }
        bot->Init();
        EXPECT_EQ(Owned(run), c.after) << c.name;
        EXPECT_EQ(Carried(*bot), c.after) << c.name;
        // The bot goes away at once, so that the next case does not run beside it.
        zv::GameObject::DestroyImmediate(&bot->Owner());
    }
}

TEST_F(AIPlayers, ALiveOpponentHasGrownForEveryEarlierWaveAndTakesNoWeaponStep) {
    // Both settings must be in place before MakeBot, because the layers and the growth checked
    // below are decided during creation.
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    ServerGameConfig::Instance()->mOpenFriendHurt = true;
    // Made before the third wave: six steps of the first wave and six of the second.
    RunData::GameWave = 2;
    AIPlayerController* bot = MakeBot();
    RunData& run = *bot->Run();
    // With friendly fire on, the other players' attacks reach it.
    EXPECT_EQ(bot->Owner().Layer(), zv::Physics2D::NameToLayer("AIPlayer"));
    EXPECT_EQ(bot->m_HurtBox->Owner().Layer(), zv::Physics2D::NameToLayer("Neutral_Projectiles"));
    // Each of the six steps adds 5 times the wave's number: 10 + 30 + 60 = 100. Armor grows by 1
    // times that number per step, giving 20 + 6 + 12 = 38.
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_max_hp), 10 + 6 * 5 + 6 * 10);
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_armor), 20 + 6 * 1 + 6 * 2);
    // There is no starting dodge of 30 as a teammate has; the 18 comes from the steps alone.
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_dodge), 6 * 1 + 6 * 2);
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_percent_damage), -80);
    EXPECT_EQ(bot->MaxStats.health, 100);

    // The 30-second growth during the second wave.
    RunData::GameWave = 1;
    // This adds a single step of the wave in GameWave. For the second wave that is 10 health, 2
    // armor and 2 dodge, so 100, 38 and 18 become 110, 40 and 20.
    bot->AddAIDataEffects(-1);
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_max_hp), 110);
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_armor), 40);
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_dodge), 20);
    EXPECT_EQ(bot->MaxStats.health, 110) << "the stats are rebuilt at once";

    // The wave growth counts the wave; the weapons come from the plan, not from here.
    WeaponCard* sword = Card("sword", 1, 1);
    CharacterCard character;
    character.FirstWeapons = {sword};
    run.CurrentCharacter = &character;
    bot->Init();
    // The per-wave amounts of 3 and 5 are multiplied by the wave's number, here 2, giving 116
    // health and -70 percent damage. A teammate's Init adds them once at this same GameWave.
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_max_hp), 110 + 3 * 2);
    EXPECT_EQ(run.Effects.GetInt(EffectKey::stat_percent_damage), -80 + 5 * 2);
    // A teammate would have received the sword here, as the first test shows.
    EXPECT_TRUE(run.Weapons.empty());
}

TEST_F(AIPlayers, DamageLandsOnlyWhileAWaveIsFought) {
    AIPlayerController* bot = MakeBot();
    // This is set before Init, which builds the unit's stats from the run's effects.
    bot->Info->RunData->Effects.SetInt(EffectKey::stat_max_hp, 100);
    bot->Init();
    HitBox* healing = MakeHitBox({1000, 1000});
    healing->is_healing = true;
    // Half health leaves room in both directions, so a hit and a heal would each be visible.
    bot->CurrentStats.health = 50;
    for (MatchState s : {MatchState::Wait, MatchState::Pause, MatchState::Shoping, MatchState::Finish}) {
        Play(s);
        EXPECT_EQ(bot->TakeDamage(30, nullptr, true, false, nullptr, 1, false),
                  (Unit::DamageResult{0, 0, 0}));
        EXPECT_EQ(bot->TakeDamage(30, healing, true, false, nullptr, 1, true), (Unit::DamageResult{0, 0, 0}));
        EXPECT_EQ(bot->CurrentStats.health, 50) << "neither hurt nor healed";
    }

    Play(MatchState::Playing);
    const Unit::DamageResult r = bot->TakeDamage(30, nullptr, true, false, nullptr, 1, false);
    // The 30 lands in full although the bot was created with 20 armor: 50 - 30 = 20.
    EXPECT_EQ(r, (Unit::DamageResult{30, 30, 0}));
    EXPECT_EQ(bot->CurrentStats.health, 20);
    EXPECT_TRUE(bot->IsInvincible());
    // The first hit started the invincibility, so a second one in the same frame does nothing.
    EXPECT_EQ(bot->TakeDamage(5, nullptr, true, false, nullptr, 1, false), (Unit::DamageResult{0, 0, 0}));
    // 30 of 100 would give 0.8 s, 5 of 100 0.134 s: both clamped, with no endless factor.
    EXPECT_FLOAT_EQ(bot->GetIframes(30), 0.4f);
    EXPECT_FLOAT_EQ(bot->GetIframes(5), 0.2f);
    // Thirty frames are half a second, longer than the 0.4 s that the first hit granted.
    Frames(30);
    EXPECT_FALSE(bot->IsInvincible());
}

TEST_F(AIPlayers, ItStandsWithoutAttackWhileMovingAndWalksByItsBehaviourWithIt) {
    // The local player stands to the left of the bot and is the target it walks to later.
    MakeLocalPlayer({0, 0});
    AIPlayerController* bot = MakeBot({300, 0});
    bot->Run()->Effects.SetInt(EffectKey::can_attack_while_moving, 0);
    bot->Init();
    // The match state does not gate it: this is the passage before a wave.
    Frames(30);
    EXPECT_NEAR(bot->Position().x, 300.0f, 0.01f);
    EXPECT_EQ(bot->CurrentMoveState, MoveState::Idle);

    // No second Init follows, so the bot must read this effect while it is ticked.
    bot->Run()->Effects.SetInt(EffectKey::can_attack_while_moving, 1);
    Frames(30);
    EXPECT_LT(bot->Position().x, 200.0f) << "walked towards the player at its speed";
    EXPECT_EQ(bot->CurrentMoveState, MoveState::Move);
    EXPECT_FALSE(bot->FaceRight);

    // The round's end puts the bot into Idle inside the call, without a frame in between.
    bot->GameRoundOver();
    EXPECT_EQ(bot->CurrentMoveState, MoveState::Idle);
}

TEST_F(AIPlayers, ADeathHidesTheBodyAndDropsItsWeaponsUntilTheNextWave) {
    AIPlayerController* bot = MakeBot();
    RunData& run = *bot->Run();
    run.AddWeapon(Card("gun", 1, 1, nullptr, AttackType::SHOOT), false);
    run.AddWeapon(Card("spear", 2, 1), false);
    bot->Init();
    ASSERT_EQ(bot->CurrentWeapons.size(), 2u);
    // The references are copied because the death empties CurrentWeapons. They turn false once the
    // weapon objects are destroyed, which is checked a few frames later.
    std::vector<zv::Ref<WeaponBase>> weapons(bot->CurrentWeapons.begin(), bot->CurrentWeapons.end());
    std::vector<std::pair<Unit*, Unit*>> deaths;
    bot->AddUnitDead([&](Unit* dead, Unit* killer) { deaths.emplace_back(dead, killer); });
    Unit* killer = Spawn(DUMMY, {500, 0});
    // The colliders are gathered while the bot is alive, so the same set can be checked after the
    // death and again after the revival.
    std::vector<zv::Collider2D*> colliders = bot->Owner().GetComponentsInChildren<zv::Collider2D>(true);
    ASSERT_GE(colliders.size(), 4u) << "body, hurt box, attract and pickup circles";

    bot->Die(killer, {}, false);
    // The second call meets a bot that is already dead and must not notify the listeners again.
    bot->Die(killer, {}, false);
    EXPECT_EQ(deaths, (std::vector<std::pair<Unit*, Unit*>>{{bot, killer}})) << "once, with the killer";
    EXPECT_TRUE(bot->CurrentWeapons.empty());
    EXPECT_FALSE(bot->BodyShown());
    EXPECT_FALSE(BotBar->Shown);
    for (const zv::Collider2D* c : colliders)
        EXPECT_FALSE(c->Enabled());
    // Entries from before the death are dropped, so anything logged from here on would come from a
    // weapon that still ticks.
    WeaponLog.clear();
    Frames(3);
    EXPECT_TRUE(std::none_of(weapons.begin(), weapons.end(), [](const auto& w) { return bool(w); }));
    EXPECT_TRUE(WeaponLog.empty()) << "nothing ticks a dead body's weapons";
    EXPECT_TRUE(bot->Owner().ActiveSelf()) << "the body stays for the next wave";

    RunData::GameWave = 1;
    bot->Init();
    EXPECT_FALSE(bot->IsDead);
    EXPECT_TRUE(bot->BodyShown());
    EXPECT_TRUE(BotBar->Shown);
    for (const zv::Collider2D* c : colliders)
        EXPECT_TRUE(c->Enabled());
    // Death removes the weapon objects but not the cards in the run, and Init makes the weapons
    // again from those cards.
    EXPECT_EQ(Carried(*bot), (std::vector<std::string>{"gun", "spear"}));
    EXPECT_EQ(bot->CurrentStats.health, bot->MaxStats.health);
}

TEST_F(AIPlayers, FoodWaitsInTheAttractCircleUntilAHitCostsHealthAndCoinsAreNeverTaken) {
    AIPlayerController* bot = MakeBot({300, 0});
    bot->Init();
    // Food and coin lie equally far from the bot, 100 units each, so the pickup type alone
    // explains why one is listed and the other is not.
    TestLoot* food = MakeLoot({400, 0}, PickupType::Food);
    TestLoot* coin = MakeLoot({300, 100}, PickupType::Gold);
    // The physics needs a step to report the overlap before the food can be listed.
    Frames(2);
    ASSERT_EQ(bot->ConsumablesInRange().size(), 1u);
    EXPECT_EQ(bot->ConsumablesInRange()[0].Get(), food);
    // At full health the food is remembered but not pulled in.
    EXPECT_EQ(food->AttractedBy, nullptr);

    Play(MatchState::Playing);
    // Damage needs the Playing state set above. No frame runs after the hit, so the attraction
    // must start inside TakeDamage itself.
    bot->TakeDamage(1, nullptr, false, false, nullptr, 1, false);
    EXPECT_EQ(food->AttractedBy, &bot->GetTransform());
    EXPECT_EQ(coin->AttractedBy, nullptr);
    EXPECT_EQ(coin->PickedUp, 0);
}

TEST_F(AIPlayers, LifeStealHealsAnAIPlayerAtMostOnceATenthOfASecond) {
    AIPlayerController* bot = MakeBot();
    bot->Info->RunData->Effects.SetInt(EffectKey::stat_max_hp, 100);
    bot->Init();
    bot->CurrentStats.health = 50;
    WeaponStats stealing;
    // A chance of 1 makes each call succeed, leaving the time limit as the one thing that can
    // refuse a heal.
    stealing.lifeSteal = 1.0f;
    RunData& run = *bot->Run();
    run.ManageLifeSteal(stealing);
    run.ManageLifeSteal(stealing);
    EXPECT_EQ(bot->CurrentStats.health, 51);
    // Seven frames are about 0.117 s, just past the limit of 0.1 s.
    Frames(7);
    run.ManageLifeSteal(stealing);
    EXPECT_EQ(bot->CurrentStats.health, 52);
}

} // namespace
