// A Live run, headless: three waves of three minutes against 15, 20 and 25 opponents inside a
// safe circle that shrinks over each wave, the harvest paid every 30 s of fighting and at each
// wave's end, and the run won the moment the last opponent falls in the last wave.
#include "game/arena/players/AIPlayerController.h"
#include "game/flow/map/MapMananger.h"
#include "game/flow/waves/UIMatchInfor.h"
#include "tests/e2e/flowrun/WholeRunRig.h"

namespace {

class LiveRun : public WholeRunRig {
protected:
    void SetUp() override {
        Mode = ServerGameConfig::GameMode::Live;
        WholeRunRig::SetUp();
        // The player outlives three minutes among the monsters and the opponents.
        Local->Effects.SetInt(EffectKey::hp_cap, 1000000);
        Local->Effects.SetInt(EffectKey::stat_max_hp, 1000000);
        Local->Effects.SetInt(EffectKey::stat_harvesting, 5);
        FlowHooks::Instance().ShowHarvestTip = [this](int value, float, float) {
            Payouts.push_back({RunData::GameWave, zv::Time::TimeSinceStart()});
            Harvest += value;
        };
    }

    static std::vector<PlayerController*> Opponents() { return Flow()->AIPlayers(); }
    static int Alive() {
        int n = 0;
        for (PlayerController* p : Opponents())
            n += p && !p->IsDead ? 1 : 0;
        return n;
    }
    static void KillOpponents(int leave) {
        for (PlayerController* p : Opponents())
            if (p && !p->IsDead && Alive() > leave)
                p->TakeDamage(100000000, nullptr, false, false, nullptr, 1, true);
    }

    struct Payout {
        int Wave;
        float At;
    };
    std::vector<Payout> Payouts;
};

} // namespace

TEST_F(LiveRun, ThreeMinuteWavesAgainstAGrowingCrowdAreWonWhenTheLastOpponentFalls) {
    StartRun();
    std::vector<std::size_t> opponents;
    for (int wave = 0; wave < 3; ++wave) {
        SCOPED_TRACE(wave);
        ASSERT_TRUE(UntilState(MatchState::Playing, 10));
        opponents.push_back(Opponents().size());
        const float startedAt = zv::Time::TimeSinceStart();
        if (wave < 2) {
            // The last opponent falling before the last wave ends nothing.
            KillOpponents(0);
            ASSERT_EQ(Alive(), 0);
            RunPilot::Frame();
            EXPECT_EQ(State(), MatchState::Playing);
            EXPECT_FALSE(Service()->IsRunWon());
            FightWave(static_cast<int>(UIMatchInfor::LIVE_WAVE_SECONDS) + 5);
            ASSERT_EQ(State(), MatchState::Shoping);
            // The safe circle shrank over the wave from its full size towards a fifth of it, and
            // stands at full size again once the wave is over.
            const MapMananger* map = MapMananger::Instance();
            ASSERT_TRUE(map && map->LiveModeCircle);
            const float full = map->LiveModeCircleSize.x;
            const Wave& w = Waves.back();
            EXPECT_NEAR(w.CircleFirst, full, full * 0.01f);
            EXPECT_NEAR(w.CircleLast, full / MapMananger::MapScale, full * 0.01f);
            EXPECT_TRUE(w.CircleNeverGrew);
            EXPECT_FLOAT_EQ(map->LiveModeCircle->GetTransform().LocalScale().x, full);
            EXPECT_NEAR(zv::Time::TimeSinceStart() - startedAt, UIMatchInfor::LIVE_WAVE_SECONDS, 1.5f);
            // A harvest each time 30 s of fighting have passed since the wave began or the last
            // one (the frame that crosses them pays), then the wave's own at its end.
            std::vector<float> at;
            for (const Payout& p : Payouts)
                if (p.Wave == wave) at.push_back(p.At - startedAt);
            ASSERT_EQ(at.size(), 6u);
            for (std::size_t i = 0; i < 5; ++i) {
                const float since = at[i] - (i == 0 ? 0.0f : at[i - 1]);
                EXPECT_GE(since, 30.0f - 0.5f / 60) << i;
                EXPECT_LE(since, 30.0f + 1.5f / 60) << i;
            }
            EXPECT_NEAR(at[5], UIMatchInfor::LIVE_WAVE_SECONDS, 1.5f / 60);
            ASSERT_TRUE(RunPilot::Until([&] { return RestPhases == wave + 1; }, 60 * 3));
            Passage();
            continue;
        }
        // The last wave: a minute of fighting, then the opponents fall one by one.
        RunPilot::Wait(60);
        KillOpponents(1);
        RunPilot::Frame();
        EXPECT_EQ(State(), MatchState::Playing);
        KillOpponents(0);
        EXPECT_TRUE(Service()->IsRunWon());
        EXPECT_EQ(State(), MatchState::Finish);
        EXPECT_LT(zv::Time::TimeSinceStart() - startedAt, 62.0f) << "won at once, before the wave's timer";
    }
    EXPECT_EQ(opponents, (std::vector<std::size_t>{15, 20, 25}));
    RunPilot::Wait(4);
    EXPECT_TRUE(GameManager::GameIsWin);
    EXPECT_EQ(Events, (std::vector<std::string>{"StartGame", "GameSuccess"}));
    ASSERT_EQ(Loads.size(), 1u);
    EXPECT_EQ(Loads[0].first, "GameFinish");
}
