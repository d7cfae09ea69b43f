#pragma once
// The game scene as the set-up page opens it, headless, over the game's own content and the
// simulated advert side, played by the scripted pilot: a fixture difficulty of three 20 s waves
// on the first map (level 0, so that its win unlocks the content's second difficulty), the
// first character with its first ranged weapon, one seed, the settings store in memory, and every
// state change, analytics event, scene request, harvest payout and card panel recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "android/AndroidSim.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/store/Store.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/loot/PickupItem.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/service/MainService.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/items/ShopItem.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/startup/GameScenes.h"
#include "tests/e2e/flowrun/RunPilot.h"
#include "tests/support/EngineTest.h"

class WholeRunRig : public zv::test::EngineTest {
public:
    static constexpr int WAVE_SECONDS = 20;
    static constexpr std::uint64_t SEED = 29;
    static constexpr const char* REWARDED = R"({"CSJRewardADMgr":{"SetPOSID":"c1"}})";

protected:
    void SetUp() override {
        ClearRecords();
        zv::AndroidMessages::Reset();
        zv::SetDevelopmentBuildOverride(false);
        m_Sim.Install();
        EngineTest::SetUp();
        zv::Random::Global().Seed(SEED);
        const std::filesystem::path content = std::filesystem::path(ZV_SOURCE_DIR) / "content";
        zv::Content::SetRoot(content);
        m_AudioRoot = zv::Audio::ContentRoot();
        zv::Audio::SetContentRoot(content.string());
        zv::Store::Instance().OpenInMemory();
        RunData::ResetRunStatics();
        ServerGameConfig::Instance()->mGameMode = Mode;
        GameManager::GameIsRetry = false;
        GameScenes::Register();

        // What outlives the scenes: the advert manager and the keeper of the saves.
        zv::GameObject* keep = zv::GameObject::Create("Persistent");
        keep->AddComponent<ADMgr>();
        keep->AddComponent<ADMgrListener>();
        keep->AddComponent<SaveManager>();
        zv::DontDestroyOnLoad(keep);
        Frame();
        ADMgr::Instance()->InitSDK(REWARDED);
        ClientStaticConfig::Instance()->OrderADReward = {"CSJ"};

        Difficulty.DifficultyLevel = 0;
        Difficulty.ItemName = "Txt_Difficulty_Rig";
        Difficulty.LevelTime = {WAVE_SECONDS, WAVE_SECONDS, WAVE_SECONDS};
        Difficulty.MaxWave = 3;
        Difficulty.DifficultyMapInfor.MapAssetName = "Maps/Arena_0";
        GameData* data = GameData::Instance();
        ASSERT_NE(data, nullptr);
        PlayerManager::Instance()->InitMyPlayer();
        Local = RunData::Instance();
        CharacterCard* character = data->AllCharacter[0].get();
        Local->AddCharacter(character);
        // Its first ranged weapon: it reaches the monsters the pilot keeps at a distance.
        const auto& first = character->FirstWeapons;
        auto ranged =
            std::find_if(first.begin(), first.end(), [](WeaponCard* w) { return w && w->IsRangedWeapon(); });
        ASSERT_NE(ranged, first.end());
        Local->AddWeapon(*ranged, true);
        Local->SetDifficulty(&Difficulty);
        // Every monster kind seen before: no first sighting stops time.
        for (const MonsterSettings& m : data->AllMonsters)
            zv::Store::Instance().SetInt(m.Settings.TemplatePath, 1);

        Reporter::SetSink([this](std::string_view ev, std::string_view) {
            if (!ev.starts_with("ev_")) Events.emplace_back(ev);
        });
        m_StateSub = EventHelper::onMatchStateChange.Add([this](MatchState s, bool) {
            States.push_back(s);
            StateTimes.push_back(zv::Time::TimeSinceStart());
        });
        m_GoldSub = EventHelper::onGoldChanged.Add([this](int gold) {
            if (GameManager::GetMatchState() == MatchState::Playing) Coins += gold - m_LastGold;
            m_LastGold = gold;
        });
        m_LastGold = Local->Gold;
        m_RestSub = EventHelper::onEndWaveTimeout.Add([this] { ++RestPhases; });
        FlowHooks& hooks = FlowHooks::Instance();
        hooks.LoadLevel = [this](std::string_view scene) {
            Loads.emplace_back(std::string(scene), zv::Time::TimeSinceStart());
        };
        // A wave's harvest is paid while its state still reads Playing: it is no coin.
        hooks.ShowHarvestTip = [this](int value, float, float) {
            Harvest += value;
            if (State() == MatchState::Playing) Coins -= value;
        };
        hooks.ShowCardInfor = [this](CardBase* card, int, std::string_view from, PickupItem* item) {
            if (from == "Box" && card) Panel = item;
        };
        hooks.HideCardInfor = [this](CardBase*) { Panel = nullptr; };
        // The rest phase is walked by the script; the passage is driven as the portal drives it.
        hooks.OpenRestPhase = [] {};
        // The hub's save of the snapshot as it stores it in a Single run.
        hooks.SetHubData = [] {
            if (ServerGameConfig::Instance()->mGameMode != ServerGameConfig::GameMode::Single) return;
            MainService* service = MainService::Instance();
            SaveManager* saves = SaveManager::Instance();
            if (!service || !saves) return;
            const std::vector<CardBase*> boxes(service->BoxItems.begin(), service->BoxItems.end());
            saves->SaveGameData(&RunData::Instance()->GetState(
                {}, {}, 0, 0, 0, 0, 0, &service->UpgradesToProcess, boxes, GameManager::GameCombatTime));
        };
        Pilot.Install();
    }

    void TearDown() override {
        EventHelper::onMatchStateChange.Remove(m_StateSub);
        EventHelper::onGoldChanged.Remove(m_GoldSub);
        EventHelper::onEndWaveTimeout.Remove(m_RestSub);
        zv::SceneManager::ClearRegistry();
        EngineTest::TearDown();
        Reporter::SetSink({});
        FlowHooks::Instance().Clear();
        HudScene::Instance().Clear();
        ArenaHooks::Instance().Clear();
        PlayerHooks::Instance().Clear();
        RunHooks::Instance().Clear();
        PlayerManager::Instance()->ClearPlayer();
        RunData::ResetRunStatics();
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        ClientStaticConfig::ResetInstance();
        ExtensionsStatic::SetSpawnArea(nullptr);
        GameData::SetInstance(nullptr);
        ItemService::SetInstance(nullptr);
        ProgressData::SetInstance(nullptr);
        zv::ArmatureFactory::Instance().Clear();
        zv::Prefabs::Clear();
        zv::Physics2D::Reset();
        zv::Audio::SetContentRoot(m_AudioRoot);
        zv::AndroidMessages::Reset();
        m_Sim.Uninstall();
        zv::SetDevelopmentBuildOverride(std::nullopt);
    }

    void ClearRecords() {
        Difficulty = DifficultyCard();
        Pilot = RunPilot();
        Events.clear();
        Loads.clear();
        States.clear();
        StateTimes.clear();
        Waves.clear();
        Snapshots.clear();
        GameSaveInRest.clear();
        UpgradesLeft.clear();
        BoxItemsSeen.clear();
        Leftovers.clear();
        Panel = nullptr;
        RestPhases = Coins = Harvest = Prices = Recycling = Bought = LevelUpsTaken = 0;
        FinishedAt = 0;
    }

    // The set-up page's start: the game scene loads and starts over the next frames.
    void StartRun() {
        zv::SceneManager::LoadScene(GameScenes::GAME_LEVEL);
        Frames(2);
    }
    static GameManager* Flow() { return GameManager::Instance(); }
    static MainService* Service() { return MainService::Instance(); }
    static MatchState State() { return GameManager::GetMatchState(); }
    static bool UntilState(MatchState state, float seconds) {
        return RunPilot::Until([state] { return State() == state; }, static_cast<int>(seconds * 60));
    }

    // One wave, fought by the pilot from its first frame to its end (or the player's death).
    void FightWave(int maxSeconds = WAVE_SECONDS + 5) {
        ASSERT_TRUE(UntilState(MatchState::Playing, 10));
        Pilot.Kite();
        int frames = 0;
        Wave w;
        while (State() == MatchState::Playing && frames++ < maxSeconds * 60) {
            RunPilot::Frame();
            Sample(w);
        }
        Pilot.Current = RunPilot::Mode::Still;
        Waves.push_back(w);
    }

    // The rest phase's steps: one offer bought at the shop keeper, every level-up choice taken
    // at the level keeper, each box item walked onto and taken (or, with takeBoxes false, left
    // lying for the next wave's entry to recycle).
    void RestPhase(bool takeBoxes) {
        ASSERT_TRUE(RunPilot::Until([&] { return RestPhases == static_cast<int>(Waves.size()); }, 60 * 3));
        // The box items land over the first frames.
        RunPilot::Wait(1);
        BuyOneOffer();
        TakeLevelUps();
        for (PickupItem* item : zv::FindObjectsOfType<PickupItem>()) {
            BoxItemsSeen.push_back(item->Item());
            if (!takeBoxes) {
                Leftovers.push_back(item->Item());
                continue;
            }
            zv::Ref<PickupItem> ref(item);
            ASSERT_TRUE(Pilot.WalkTo(item->GetTransform().Position().XY(), 4));
            ASSERT_TRUE(RunPilot::Until([&] { return Panel == ref.Get(); }, 30)) << "its card panel opens";
            // Taken from its panel.
            Local->AddItem(item->Item());
            item->OnUsed();
            Panel = nullptr;
        }
    }

    void BuyOneOffer() {
        const int wave = RunData::GameWave + 1;
        for (const ShopItem& offer :
             ItemService::Instance()->GetShopItems(RunData::GameWave, 4, {}, nullptr)) {
            auto* weapon = dynamic_cast<WeaponCard*>(offer.Card);
            if (!offer.Card || (weapon && !Local->HasWeaponSlotAvailable(weapon->AttackType))) continue;
            const int price = ItemService::GetValue(wave, offer.Card->CardPrice(), true, weapon != nullptr);
            if (price > Local->GetCurrency()) continue;
            Local->RemoveCurrency(price);
            Prices += price;
            if (weapon)
                Local->AddWeapon(weapon, false);
            else
                Local->AddItem(offer.Card);
            ++Bought;
            return;
        }
    }

    void TakeLevelUps() {
        std::vector<int>& queue = Service()->UpgradesToProcess;
        while (!queue.empty()) {
            const std::array<CardBase*, 4> choices = ItemService::Instance()->GetUpgrades(queue.front(), {});
            if (choices[0]) Local->AddLevelUpItem(choices[0]);
            ++LevelUpsTaken;
            queue.erase(queue.begin());
        }
    }

    // The portal's passage: take-off, the screen dark after half a second, the player parked,
    // the screen clear again 1.3 s later and the next wave entered. What is left lying is
    // recycled at the value of the wave now starting.
    void Passage() {
        bool tookOff = false;
        Flow()->GoNextLevel([&] { tookOff = true; });
        ASSERT_TRUE(RunPilot::Until([&] { return tookOff; }, 60 * 5));
        RunPilot::Wait(0.5f);
        Flow()->ReadEnterNextLevel();
        RunPilot::Wait(1.3f);
        for (const PropCard* card : Leftovers)
            Recycling +=
                ItemService::GetRecyclingValue(RunData::GameWave + 1, card->CardPrice(), false, true);
        Leftovers.clear();
        Flow()->CompleteWork();
    }

    // The whole run, won: three waves with their rest phases and passages; the end is waited
    // for until the end-of-run scene is asked for.
    void PlayWholeRun() {
        StartRun();
        for (int wave = 0; wave < 3; ++wave) {
            FightWave();
            if (wave == 2 || State() != MatchState::Shoping) break;
            Snapshots.push_back(Snapshot());
            RestPhase(wave == 0);
            GameSaveInRest.push_back(zv::Store::Instance().HasKey("GameSave"));
            UpgradesLeft.push_back(Service()->UpgradesToProcess.size());
            Passage();
        }
        ASSERT_TRUE(UntilState(MatchState::Finish, 5));
        FinishedAt = zv::Time::TimeSinceStart();
        Snapshots.push_back(Snapshot());
        RunPilot::Wait(4);
    }

    // The figures of one wave, sampled every frame of its fight.
    struct Wave {
        int PeakUnits = 0;
        std::size_t PeakProjectiles = 0, PeakPickups = 0;
    };
    void Sample(Wave& w) const {
        if (EntitySpawnerManager* spawner = Flow()->EntitySpawnerManager.Get())
            w.PeakUnits = std::max(w.PeakUnits, spawner->LivingEnemyCount());
        if (ProjectilesPool* pool = Flow()->ProjectilesPool.Get())
            w.PeakProjectiles = std::max(w.PeakProjectiles, pool->InFlightCount());
        w.PeakPickups = std::max(w.PeakPickups,
                                 Service()->Loot().Golds().size() + Service()->Loot().Consumables().size());
    }
    // What a wave leaves: wave, gold, experience, level, items, weapons and its unit counts.
    std::string Snapshot() const {
        std::string s = fmt::format("w{} g{} x{} l{} b{} |", RunData::GameWave, Local->Gold, Local->CurrentXp,
                                    Local->CurrentLevel, Local->BonusGold);
        for (const CardBase* c : Local->Items)
            s += fmt::format(" i{}", c ? c->CardNumber : -1);
        for (const WeaponCard* c : Local->Weapons)
            s += fmt::format(" w{}", c ? c->CardNumber : -1);
        if (!Waves.empty())
            s += fmt::format(" | u{} p{} k{}", Waves.back().PeakUnits, Waves.back().PeakProjectiles,
                             Waves.back().PeakPickups);
        return s;
    }

    ServerGameConfig::GameMode Mode = ServerGameConfig::GameMode::Single;
    DifficultyCard Difficulty;
    RunData* Local = nullptr;
    RunPilot Pilot;
    std::vector<std::string> Events;
    std::vector<std::pair<std::string, float>> Loads;
    std::vector<MatchState> States;
    std::vector<float> StateTimes;
    std::vector<Wave> Waves;
    std::vector<std::string> Snapshots;
    std::vector<bool> GameSaveInRest;
    std::vector<std::size_t> UpgradesLeft;
    std::vector<const PropCard*> BoxItemsSeen;
    std::vector<const PropCard*> Leftovers;
    PickupItem* Panel = nullptr;
    int RestPhases = 0;
    int Coins = 0, Harvest = 0, Prices = 0, Recycling = 0;
    int Bought = 0, LevelUpsTaken = 0;
    float FinishedAt = 0;

private:
    zv::sim::AndroidSim m_Sim;
    std::string m_AudioRoot;
    zv::Subscription m_StateSub, m_GoldSub, m_RestSub;
    int m_LastGold = 0;
};
