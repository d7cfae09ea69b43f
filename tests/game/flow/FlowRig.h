#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/ArmatureFactory.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/store/Store.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameLevel.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/service/MainService.h"
#include "game/flow/waves/UIMatchInfor.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/WaveGroupData.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "tests/game/flow/GameSceneState.h"
#include "tests/support/EngineTest.h"

// One group release as the spawner would get it.
struct Release {
    const WaveGroupData* Group = nullptr;
    bool Elite = false;
    int Remaining = 0;
};

// The game scene over the game's own content, headless: a test scene that builds the run
// flow's parts, with the director's releases recorded instead of spawned, the analytics
// events and scene requests recorded, the settings store in memory, and a local participant
// playing the first character on a difficulty of the test's own (three 10 s waves on the
// first map, level 0, so its win unlocks the content's second difficulty).
class FlowRig : public zv::test::EngineTest {
public:
    static constexpr const char* SCENE = "FlowRigLevel";

protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_AudioRoot = gamescene::UseGameContent(27);
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        GameManager::GameIsRetry = false;

        Difficulty.DifficultyLevel = 0;
        Difficulty.ItemName = "Txt_Difficulty_Rig";
        Difficulty.LevelTime = {10, 10, 10};
        Difficulty.MaxWave = 3;
        Difficulty.DifficultyMapInfor.MapAssetName = "Maps/Arena_0";

        PlayerManager::Instance()->InitMyPlayer();
        Local = RunData::Instance();
        GameData* data = GameData::Instance();
        ASSERT_NE(data, nullptr);
        ASSERT_FALSE(data->AllCharacter.empty());
        Local->AddCharacter(data->AllCharacter[0].get());
        Local->SetDifficulty(&Difficulty);

        Reporter::SetSink([this](std::string_view ev, std::string_view) { Events.emplace_back(ev); });
        FlowHooks::Instance().LoadLevel = [this](std::string_view scene) {
            Loads.emplace_back(std::string(scene), zv::Time::TimeSinceStart());
        };
        m_StateSub = EventHelper::onMatchStateChange.Add([this](MatchState s, bool) {
            States.push_back(s);
            StateTimes.push_back(zv::Time::TimeSinceStart());
        });
        zv::SceneManager::RegisterScene(SCENE, [this](zv::Scene&) {
            Parts = GameLevel::Build();
            if (!RecordReleases) return;
            Parts.Director->SpawnGroup = [this](const WaveGroupData& g, bool elite) {
                const UIMatchInfor* d = UIMatchInfor::Instance();
                Releases.push_back(
                    {&g, elite, d ? static_cast<int>(d->GetDurationValue()) - d->GetCurrentTime() : 0});
            };
            if (OnBuilt) OnBuilt();
        });
    }

    void TearDown() override {
        EventHelper::onMatchStateChange.Remove(m_StateSub);
        EngineTest::TearDown();
        gamescene::ClearGameScene(m_AudioRoot);
    }

    // Loads the test scene; it is built and started over the next frames.
    void LoadLevel() {
        zv::SceneManager::LoadScene(SCENE);
        Frames(2);
    }

    // Frames until done holds, at most max; true when it did.
    static bool FramesUntil(const std::function<bool()>& done, int max) {
        for (int i = 0; i < max; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static bool UntilState(MatchState state, int max = 60 * 60) {
        return FramesUntil([state] { return GameManager::GetMatchState() == state; }, max);
    }

    // The loaded scenes' handles with their names.
    static std::vector<std::pair<std::string, zv::RefHandle>> LoadedScenes() {
        std::vector<std::pair<std::string, zv::RefHandle>> out;
        for (std::size_t i = 0; i < zv::SceneManager::SceneCount(); ++i)
            if (zv::Scene* s = zv::SceneManager::GetSceneAt(i)) out.emplace_back(s->Name(), s->Handle());
        return out;
    }

    DifficultyCard Difficulty;
    RunData* Local = nullptr;
    GameLevel::Parts Parts;
    std::function<void()> OnBuilt;
    // false: the groups go to the scene's spawner, which makes the content's monsters.
    bool RecordReleases = true;
    std::vector<Release> Releases;
    std::vector<std::string> Events;
    std::vector<std::pair<std::string, float>> Loads;
    std::vector<MatchState> States;
    std::vector<float> StateTimes;

private:
    std::string m_AudioRoot;
    zv::Subscription m_StateSub;
};
