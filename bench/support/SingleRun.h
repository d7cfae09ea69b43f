#pragma once
// The Single run of the game scene, headless, as the run benchmarks play it: the scene the
// set-up page opens (the HUD, the run flow, the content's arena, monsters and loot), the
// first character with its first ranged weapon, played by the scripted pilot of the
// whole-run tests (kiting, collecting), each rest phase taking its level-ups and going
// straight through the passage. The player's health is raised so that the run lasts all its
// waves: what a benchmark measures is the game, not the play. The same seed plays the same
// run, so a benchmark may play it once to learn about it and again to measure it.
//
// The caller runs each frame itself (to time it, or to draw it) and learns where in the run
// the frame falls; it may stop the run early.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ArmatureFactory.h"
#include "engine/app/MainLoop.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/store/Store.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/widgets/Button.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/service/MainService.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/startup/GameScenes.h"
#include "tests/e2e/flowrun/RunPilot.h"
#include "tests/game/flow/GameSceneState.h"

class SingleRun {
public:
    static constexpr const char* TUTORIAL_BUTTON = "BtnTeach";
    static constexpr const char* LOTTERY = "Lottery";
    static constexpr const char* LOTTERY_DECLINE = "NoThanks";
    static constexpr int OVERLAY_CHECK_FRAMES = 30;

    struct Options {
        std::uint64_t Seed = 29;
        // The content's difficulty as authored (its waves, their lengths, its map); below 0,
        // Waves waves of WaveSeconds seconds on the first map.
        int Difficulty = -1;
        int Waves = 3;
        int WaveSeconds = 20;
    };
    // Where a frame falls: the wave (from 1) it belongs to, and whether that wave's fight is on
    // (else the landing before it, or the rest phase and passage after it).
    struct Moment {
        int Wave = 0;
        bool Fighting = false;
    };
    enum class Outcome { Finished, Stopped, Failed };

    SingleRun() = default;
    SingleRun(const SingleRun&) = delete;
    SingleRun& operator=(const SingleRun&) = delete;
    ~SingleRun() { EventHelper::onEndWaveTimeout.Remove(m_Rest); }

    // A fresh engine over the game's content, with the run set up; false, with the reason in
    // Error(), when the content lacks what the run needs.
    bool Start(const Options& options) {
        zv::Log::SetConsole(false);
        zv::ResetEngine();
        m_AudioRoot = gamescene::UseGameContent(options.Seed);
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        GameManager::GameIsRetry = false;
        GameScenes::Register();

        GameData* data = GameData::Instance();
        if (!data || data->AllCharacter.empty()) return Refuse("the content has no characters");
        m_Played = &m_Custom;
        if (options.Difficulty >= 0) {
            const auto d = static_cast<std::size_t>(options.Difficulty);
            if (d >= data->AllDifficulty.size() || !data->AllDifficulty[d])
                return Refuse("the content has no difficulty " + std::to_string(options.Difficulty));
            m_Played = data->AllDifficulty[d].get();
        } else {
            m_Custom.DifficultyLevel = 0;
            m_Custom.ItemName = "Txt_Difficulty_Bench";
            m_Custom.LevelTime.assign(static_cast<std::size_t>(std::max(1, options.Waves)),
                                      std::max(1, options.WaveSeconds));
            m_Custom.MaxWave = static_cast<int>(m_Custom.LevelTime.size());
            m_Custom.DifficultyMapInfor.MapAssetName = "Maps/Arena_0";
        }
        PrepareLocalPlayer(*data, m_Played);
        m_RestPhases = 0;
        EventHelper::onEndWaveTimeout.Remove(m_Rest);
        m_Rest = EventHelper::onEndWaveTimeout.Add([this] { ++m_RestPhases; });
        FlowHooks::Instance().OpenRestPhase = [] {};
        FlowHooks::Instance().LoadLevel = [](std::string_view) {};
        m_Pilot.Install();
        return true;
    }

    int WaveCount() const { return m_Played ? static_cast<int>(m_Played->LevelTime.size()) : 0; }
    // Seconds of the wave's fight (from 1), 0 for none.
    int WaveSeconds(int wave) const {
        return wave >= 1 && wave <= WaveCount() ? m_Played->LevelTime[static_cast<std::size_t>(wave - 1)] : 0;
    }
    const std::string& Error() const { return m_Error; }
    // The sound root found before the run took the content's; TearDown puts it back.
    const std::string& AudioRootBefore() const { return m_AudioRoot; }

    // Plays the run from the scene's load: frame(moment) must run exactly one frame
    // (RunPilot::Frame or zv::MainLoop::Frame(RunPilot::FRAME)). After Stop() the run ends
    // at the next frame. Failed, with the reason in Error(), when a wave never starts or its
    // rest phase never opens.
    Outcome Play(const std::function<void(const Moment&)>& frame) {
        m_Stop = false;
        m_Frames = 0;
        Moment at;
        auto run = [&](int n, const std::function<bool()>& until) {
            for (int i = 0; i < n && !m_Stop && !until(); ++i) {
                // As a player would, between the caller's frames.
                if (++m_Frames % OVERLAY_CHECK_FRAMES == 0) DismissOverlays();
                frame(at);
            }
        };
        const auto never = [] { return false; };
        const auto state = [] { return GameManager::GetMatchState(); };
        zv::SceneManager::LoadScene(GameScenes::GAME_LEVEL);
        const int waves = WaveCount();
        for (int wave = 1; wave <= waves && !m_Stop; ++wave) {
            at = {wave, false};
            run(60 * 10, [&] { return state() == MatchState::Playing; });
            if (m_Stop) break;
            if (state() != MatchState::Playing)
                return Failed("wave " + std::to_string(wave) + " never started");
            at.Fighting = true;
            m_Pilot.Kite();
            run(60 * (WaveSeconds(wave) + 5), [&] { return state() != MatchState::Playing; });
            m_Pilot.Current = RunPilot::Mode::Still;
            at.Fighting = false;
            if (wave == waves || m_Stop) break;
            run(60 * 3, [&] { return m_RestPhases >= wave; });
            if (m_Stop) break;
            if (m_RestPhases < wave)
                return Failed("the rest phase of wave " + std::to_string(wave) + " never opened");
            // The rest phase: every level-up taken, then the passage as the portal drives it.
            std::vector<int>& queue = MainService::Instance()->UpgradesToProcess;
            for (; !queue.empty(); queue.erase(queue.begin()))
                if (CardBase* card = ItemService::Instance()->GetUpgrades(queue.front(), {})[0])
                    RunData::Instance()->AddLevelUpItem(card);
            GameManager* flow = GameManager::Instance();
            bool tookOff = false;
            flow->GoNextLevel([&] { tookOff = true; });
            run(60 * 5, [&] { return tookOff; });
            run(30, never);
            flow->ReadEnterNextLevel();
            run(78, never);
            flow->CompleteWork();
        }
        if (m_Stop) return Outcome::Stopped;
        run(60 * 5, [&] { return state() == MatchState::Finish; });
        if (m_Stop) return Outcome::Stopped;
        return state() == MatchState::Finish ? Outcome::Finished : Failed("the run did not reach its end");
    }
    void Stop() { m_Stop = true; }

    // The local player as the run benchmarks play it: the first character with its first
    // ranged weapon on `played`, with health enough to outlive every wave, and every monster
    // kind seen before, so that no first sighting stops time.
    static void PrepareLocalPlayer(GameData& data, DifficultyCard* played) {
        PlayerManager::Instance()->InitMyPlayer();
        RunData* local = RunData::Instance();
        CharacterCard* character = data.AllCharacter[0].get();
        local->AddCharacter(character);
        const auto& first = character->FirstWeapons;
        auto ranged =
            std::find_if(first.begin(), first.end(), [](WeaponCard* w) { return w && w->IsRangedWeapon(); });
        if (ranged != first.end()) local->AddWeapon(*ranged, true);
        local->SetDifficulty(played);
        local->Effects.SetInt(EffectKey::hp_cap, 1000000);
        local->Effects.SetInt(EffectKey::stat_max_hp, 1000000);
        for (const MonsterSettings& m : data.AllMonsters)
            zv::Store::Instance().SetInt(m.Settings.TemplatePath, 1);
    }

    // Everything of a run torn down, so that another can start in the same process; the sound
    // root goes back to audioRoot.
    static void TearDown(const std::string& audioRoot) {
        zv::ResetEngine();
        gamescene::ClearGameScene(audioRoot);
    }

private:
    // What opens in front of the arena and waits for the player: the tutorial's tips
    // (acknowledged) and the diamond lottery (declined). A tap selects what it lands on before
    // the button reacts, and the tutorial reads the selection.
    static void DismissOverlays() {
        for (zv::Button* button : zv::FindObjectsOfType<zv::Button>()) {
            zv::GameObject& owner = button->Owner();
            if (!owner.ActiveInHierarchy()) continue;
            const zv::Transform* parent = owner.GetTransform().Parent();
            const bool tip = owner.Name() == TUTORIAL_BUTTON;
            const bool lottery =
                owner.Name() == LOTTERY_DECLINE && parent && parent->Owner().Name() == LOTTERY;
            if (!tip && !lottery) continue;
            if (zv::UiEventSystem* events = zv::UiEventSystem::Current())
                events->SetSelectedGameObject(&owner);
            button->Press();
        }
    }
    bool Refuse(std::string reason) {
        m_Error = std::move(reason);
        return false;
    }
    Outcome Failed(std::string reason) {
        m_Error = std::move(reason);
        return Outcome::Failed;
    }

    DifficultyCard m_Custom;
    DifficultyCard* m_Played = nullptr;
    RunPilot m_Pilot;
    int m_RestPhases = 0;
    zv::Subscription m_Rest;
    bool m_Stop = false;
    long long m_Frames = 0;
    std::string m_Error;
    std::string m_AudioRoot;
};
