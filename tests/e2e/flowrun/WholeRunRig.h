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
#include "game/flow/map/EnterNextLevel.h"
#include "game/flow/map/MapMananger.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/npc/NPCBase.h"
#include "game/flow/npc/NPCManager.h"
#include "game/flow/npc/NPCType.h"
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
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/startup/GameScenes.h"
#include "tests/e2e/flowrun/RunPilot.h"
#include "tests/game/flow/GameSceneState.h"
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
        m_AudioRoot = gamescene::UseGameContent(SEED);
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
        // Until the hub's screens take these slots, the hub's save of the snapshot as it stores
        // it in a Single run; its lists and card panel show nothing.
        hooks.SetHubData = [] {
            if (UIWarehouse::Instance()) return;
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
        EngineTest::TearDown();
        HudScene::Instance().Clear();
        ClientStaticConfig::ResetInstance();
        gamescene::ClearGameScene(m_AudioRoot);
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
        PanelsOpened.clear();
        ItemsShown = NPCType::None;
        HubFilled = 0;
        RestPhases = Coins = Harvest = Prices = Recycling = Bought = LevelUpsTaken = 0;
        FinishedAt = 0;
    }

    // The set-up page's start: the game scene loads and starts over the next frames.
    void StartRun() {
        const std::size_t reported = Events.size();
        zv::SceneManager::LoadScene(GameScenes::GAME_LEVEL);
        // Once the scene has loaded its screens (the start is reported then), what they do
        // with the slots is kept and recorded: the hub filled, the keepers' lists asked for,
        // the box items' panels.
        ASSERT_TRUE(RunPilot::Until([&] { return Events.size() > reported; }, 60 * 10));
        FlowHooks& hooks = FlowHooks::Instance();
        hooks.SetHubData = [this, next = hooks.SetHubData] {
            ++HubFilled;
            if (next) next();
        };
        hooks.ShowItems = [this, next = hooks.ShowItems](NPCType npc) {
            ItemsShown = npc;
            if (next) next(npc);
        };
        hooks.HideItems = [this, next = hooks.HideItems] {
            ItemsShown = NPCType::None;
            if (next) next();
        };
        hooks.ShowCardInfor = [this, next = hooks.ShowCardInfor](CardBase* card, int price,
                                                                 std::string_view from, PickupItem* item) {
            if (from == "Box" && card) PanelsOpened.push_back(item);
            if (next) next(card, price, from, item);
        };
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
            // The frame that ends the wave has cleared the arena already.
            if (State() == MatchState::Playing) Sample(w);
        }
        Pilot.Current = RunPilot::Mode::Still;
        Waves.push_back(w);
    }

    // The rest phase's steps: one offer bought at the shop keeper, every level-up choice taken
    // at the level keeper, each box item walked onto and taken (or, with takeBoxes false, left
    // lying for the next wave's entry to recycle). The hub's lists and panels are stood in for
    // by the calls they make.
    void RestPhase(bool takeBoxes) {
        ASSERT_TRUE(RunPilot::Until([&] { return RestPhases == static_cast<int>(Waves.size()); }, 60 * 3));
        // The keepers drop in and the box items land over the first second.
        RunPilot::Wait(1.5f);
        NPCManager* keepers = NPCManager::Instance();
        ASSERT_NE(keepers, nullptr);
        ASSERT_NO_FATAL_FAILURE(VisitKeeper(NPCType::ShopNPC));
        BuyOneOffer();
        NPCBase* level = keepers->GetNPC<NPCBase>(NPCType::LevelNPC);
        ASSERT_NE(level, nullptr);
        const bool levels = !Service()->UpgradesToProcess.empty();
        EXPECT_EQ(level->GetTransform().Position().y < NPCBase::PARKED.y * 0.5f, levels)
            << "the level keeper stands in the arena while levels wait for their choices";
        if (levels) {
            ASSERT_NO_FATAL_FAILURE(VisitKeeper(NPCType::LevelNPC));
            TakeLevelUps();
        }
        for (PickupItem* item : zv::FindObjectsOfType<PickupItem>()) {
            BoxItemsSeen.push_back(item->Item());
            if (!takeBoxes) {
                Leftovers.push_back(item->Item());
                continue;
            }
            zv::Ref<PickupItem> ref(item);
            ASSERT_TRUE(Pilot.WalkTo(item->GetTransform().Position().XY(), 4));
            ASSERT_TRUE(RunPilot::Until([&] { return PanelOpened(ref.Get()); }, 30))
                << "its card panel opens";
            // Taken from its panel.
            Local->AddItem(item->Item());
            item->OnUsed();
        }
    }

    // Walks into a keeper's area until the hub is asked for its list.
    void VisitKeeper(NPCType type) {
        NPCBase* npc = NPCManager::Instance()->GetNPC<NPCBase>(type);
        ASSERT_NE(npc, nullptr);
        ItemsShown = NPCType::None;
        Pilot.Current = RunPilot::Mode::WalkTo;
        Pilot.Target = npc->Pos;
        Pilot.Reach = 10;
        ASSERT_TRUE(RunPilot::Until([&] { return ItemsShown == type; }, 60 * 10)) << static_cast<int>(type);
        Pilot.Current = RunPilot::Mode::Still;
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

    // The portal: walked into, its Go button pressed; the take-off, the fade to black and back
    // and the next wave follow by themselves. What is left lying is recycled at the value of
    // the wave now starting.
    void Passage() {
        MapMananger* map = MapMananger::Instance();
        ASSERT_NE(map, nullptr);
        EnterNextLevel* portal = map->EnterNextLevel.Get();
        ASSERT_NE(portal, nullptr);
        ASSERT_TRUE(portal->Owner().ActiveInHierarchy()) << "the portal stands in the rest phase";
        for (const PropCard* card : Leftovers)
            Recycling +=
                ItemService::GetRecyclingValue(RunData::GameWave + 1, card->CardPrice(), false, true);
        Leftovers.clear();
        const int wave = RunData::GameWave;
        Pilot.Current = RunPilot::Mode::WalkTo;
        Pilot.Target = portal->GetTransform().Position().XY();
        Pilot.Reach = 5;
        ASSERT_TRUE(RunPilot::Until([] { return RunPilot::Press("GoButton"); }, 60 * 40))
            << "at " << RunPilot::Where().x << "," << RunPilot::Where().y << " for " << Pilot.Target.x << ","
            << Pilot.Target.y;
        Pilot.Current = RunPilot::Mode::Still;
        ASSERT_TRUE(RunPilot::Until([&] { return RunData::GameWave == wave + 1; }, 60 * 10));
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
        // Live mode's safe circle (its scale): at the first and the last frame of the fight,
        // and whether it never grew in between.
        float CircleFirst = -1, CircleLast = -1;
        bool CircleNeverGrew = true;
    };
    static void Sample(Wave& w) {
        if (EntitySpawnerManager* spawner = Flow()->EntitySpawnerManager.Get())
            w.PeakUnits = std::max(w.PeakUnits, spawner->LivingEnemyCount());
        if (ProjectilesPool* pool = Flow()->ProjectilesPool.Get())
            w.PeakProjectiles = std::max(w.PeakProjectiles, pool->InFlightCount());
        w.PeakPickups = std::max(w.PeakPickups,
                                 Service()->Loot().Golds().size() + Service()->Loot().Consumables().size());
        if (const MapMananger* map = MapMananger::Instance(); map && map->LiveModeCircle) {
            const float scale = map->LiveModeCircle->GetTransform().LocalScale().x;
            if (w.CircleFirst < 0) w.CircleFirst = scale;
            if (w.CircleLast >= 0 && scale > w.CircleLast) w.CircleNeverGrew = false;
            w.CircleLast = scale;
        }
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
    // The box items whose card panel was asked for, in order.
    std::vector<PickupItem*> PanelsOpened;
    bool PanelOpened(const PickupItem* item) const {
        return std::find(PanelsOpened.begin(), PanelsOpened.end(), item) != PanelsOpened.end();
    }
    NPCType ItemsShown = NPCType::None;
    int RestPhases = 0;
    // The rest phases opened: the hub was filled for each.
    int HubFilled = 0;
    int Coins = 0, Harvest = 0, Prices = 0, Recycling = 0;
    int Bought = 0, LevelUpsTaken = 0;
    float FinishedAt = 0;

private:
    zv::sim::AndroidSim m_Sim;
    std::string m_AudioRoot;
    zv::Subscription m_StateSub, m_GoldSub, m_RestSub;
    int m_LastGold = 0;
};
