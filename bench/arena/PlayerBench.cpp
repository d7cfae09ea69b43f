// The local player's own work per frame: the stick read, the moving and standing bonuses
// switching every 20 frames, six weapons ticked each frame and each physics step, a hit
// every 15 frames (health display, regeneration restart) and the regeneration heals. Reports
// the time of the player's ticks per frame and the heap allocations per frame, which must be 0.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/anim/ArmatureFactory.h"
#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/arena/players/WeaponBase.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/effects/StatEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/WeaponStats.h"

#include "bench/support/AllocationCounter.h"

namespace {

constexpr int WEAPONS = 6;
// Ten seconds of play at 60 frames a second. The stick cycle (40 frames), the hits (15) and the
// skipped physics steps (6) repeat together every 120 frames, so 600 holds five whole rounds and
// each benchmark iteration gets the same schedule.
constexpr int FRAMES = 600;
constexpr float FRAME_TIME = 1.0f / 60.0f;

// A weapon that only counts its ticks.
class CountingWeapon : public WeaponBase {
public:
    long long Ticks = 0;
    void OnUpdate() override { ++Ticks; }
    void OnFixUpdate() override { ++Ticks; }
};

// Holds a single local player with a run, six weapons and the hooks it reads. The player, the run
// and the hooks keep raw pointers into this object, so it has to stay at one address for as long
// as they are in use.
struct Scene {
    Scene() {
        zv::Log::SetConsole(false);
        zv::ResetObjects();
        zv::MainLoop::Reset();
        zv::Physics2D::Reset();
        zv::Time::Reset();
        zv::Random::Global().Seed(23);
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        zv::Physics2D::LoadLayers(R"({"layers": ["Default", "Player", "Pickup"],
                                      "matrix": {"Pickup": ["Pickup"]}})");
        zv::Physics2D::Install();

        PlayerManager::Instance()->ClearPlayer();
        UserInfo* info = PlayerManager::Instance()->AddPlayer(
            std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "me"));
        info->RunData = std::make_unique<RunData>(info);
        RunData& run = *info->RunData;
        run.Reset(false);
        run.Effects.SetInt(EffectKey::stat_max_hp, 1000);
        run.Effects.SetInt(EffectKey::stat_hp_regeneration, 20);
        GameData::SetInstance(std::make_shared<GameData>());
        ItemService::SetInstance(std::make_shared<ItemService>());
        ProgressData::SetInstance(std::make_shared<ProgressData>());

        for (int i = 0; i < WEAPONS; ++i) {
            auto card = std::make_unique<WeaponCard>();
            // Even indexes sweep and odd ones shoot, giving three of each.
            card->AttackType = i % 2 ? AttackType::SHOOT : AttackType::SWEEP;
            card->Stats = std::make_unique<WeaponStats>();
            // The run gets a plain pointer and `cards` keeps the ownership, so the pointer is
            // taken before the move empties `card`.
            run.Weapons.push_back(card.get());
            cards.push_back(std::move(card));
        }
        // One effect for each stick state: 3 armor while moving, 3 dodge while standing. Flipping
        // the stick therefore swaps one bonus for the other.
        for (auto [list, key] : {std::pair{EffectKey::temp_stats_while_moving, "stat_armor"},
                                 std::pair{EffectKey::temp_stats_while_not_moving, "stat_dodge"}}) {
            auto e = std::make_unique<StatEffect>();
            e->Key = key;
            e->value = 3;
            run.Effects.GetList<StatEffect>(list)->push_back(e.get());
            effects.push_back(std::move(e));
        }

        // Both weapon prefabs build the same counting component and ignore their JSON, which keeps
        // real weapon work out of the measurement.
        for (const char* path : {"Prefabs/Weapons/MeleeWeapon", "Prefabs/Weapons/RangedWeapon"})
            zv::Prefabs::Register(path, [](zv::GameObject& root, const nlohmann::ordered_json&) {
                root.AddComponent<CountingWeapon>();
            });
        FirstPlayerController::RegisterTemplateClass();
        UnitTemplate::RegisterFromContent("Prefabs/Player/LocalPlayer");
        player =
            zv::Prefabs::Instantiate("Prefabs/Player/LocalPlayer")->GetComponent<FirstPlayerController>();
        stats.Speed = 400;
        player->Stats = &stats;
        player->Info = info;
        info->PlayerController = player;
        // The display callbacks add what they receive to `shown`, giving the health output a
        // visible result that is handed to DoNotOptimize at the end.
        player->SetPlayerBank({[this](float h, float) { shown += h; }, [this](float f) { shown += f; },
                               [this](std::string_view t) { shown += static_cast<double>(t.size()); }});
        PlayerHooks::Instance().JoystickInput = [this] { return stick; };
        // One frame passes between instantiation and Init, and the match is set to Playing only
        // after both.
        zv::MainLoop::Frame(FRAME_TIME);
        player->Init();
        ArenaHooks::Instance().SetMatchState(MatchState::Playing);
    }
    // The objects go first, while `stats`, `cards` and `effects` still exist: members are
    // destroyed after this body, so the pointers held by the player and the run stay valid during
    // the teardown.
    ~Scene() {
        zv::ResetObjects();
        zv::Physics2D::Reset();
        zv::MainLoop::Reset();
        zv::ArmatureFactory::Instance().Clear();
        ArenaHooks::Instance().Clear();
        PlayerHooks::Instance().Clear();
        PlayerManager::Instance()->ClearPlayer();
        GameData::SetInstance(nullptr);
        ItemService::SetInstance(nullptr);
        ProgressData::SetInstance(nullptr);
        zv::Content::Reset();
    }

    // The player's share of frame f: its update and, as often as the physics steps, its step.
    void Tick(int f) {
        // Set before OnUpdate, since the joystick hook returns this field. Frames 0 to 19 stand
        // still, 20 to 39 move, 40 to 59 stand still again.
        stick = (f / 20) % 2 ? zv::Vec2{1, 0.5f} : zv::Vec2{};
        // 40 hits per 600 frames. With the four of the warm-up, three iterations pass in 124 * 7 =
        // 868 damage, below the 1000 set for stat_max_hp.
        if (f % 15 == 0) player->TakeDamage(7, nullptr, false, true, nullptr, 1, false);
        player->OnUpdate();
        // Five frames of every six take a step, so 60 frames give 50.
        if (f % 6 != 5) player->OnFixUpdate();
    }

    UnitStats stats;
    std::vector<std::unique_ptr<WeaponCard>> cards;
    std::vector<std::unique_ptr<Effect>> effects;
    FirstPlayerController* player = nullptr;
    zv::Vec2 stick;
    double shown = 0;
};

void BM_LocalPlayerFrame(benchmark::State& state) {
    Scene scene;
    // Warm-up: the weapons are made (one per frame) and every path has run once.
    for (int f = 0; f < 60; ++f) {
        zv::MainLoop::Frame(FRAME_TIME);
        scene.Tick(f);
    }
    // SkipWithError does not leave the function; it makes the loop below run no iterations.
    if (scene.player->CurrentWeapons.size() != WEAPONS) state.SkipWithError("the weapons were not made");
    long long allocs = 0;
    long long frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < FRAMES; ++f) {
            // The engine's own frame stays out of both results: the timer is paused around it and
            // the allocation count is read only afterwards.
            state.PauseTiming();
            zv::MainLoop::Frame(FRAME_TIME);
            state.ResumeTiming();
            const long long before = AllocationCount();
            scene.Tick(f);
            allocs += AllocationCount() - before;
            ++frames;
        }
    }
    benchmark::DoNotOptimize(scene.shown);
    // Inverting the rate gives seconds per frame, which the console prints with an SI prefix: 1800
    // frames in 0.9 ms show as 500n.
    state.counters["ns/frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["health"] = static_cast<double>(scene.player->CurrentStats.health);
}
// The reported time covers one iteration, meaning 600 frames; the counters hold the per-frame
// figures.
BENCHMARK(BM_LocalPlayerFrame)->Unit(benchmark::kMicrosecond)->Iterations(3);

} // namespace
