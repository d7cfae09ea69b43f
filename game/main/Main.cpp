// Zervane's entry point.
//   zervane                                   opens the game window
//   zervane --headless --frames N [--png F]   runs N frames without a window; F gets the last one
//   --content DIR                             where the game's content lives (default: ./content)
//   --ad-script FILE                          how the simulated ad networks and SDKs answer
//                                             (default: android/desktop.json in the content)
//   --play SEED [--waves N] [--report F] [--shots DIR] [--die-once]
//                                             the player script plays the game, headless or
//                                             in the window
//   --help, -h                                prints the usage
//   ZV_NETWORK=up|down (environment)          forces what the network check answers
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "android/AndroidSim.h"
#include "android/OverlayPresenter.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/InputSource.h"
#include "engine/app/MainLoop.h"
#include "engine/app/WindowDriver.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/net/Network.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/store/Store.h"
#include "engine/ui/UiRenderer.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"
#include "game/ads/UmengSDKHost.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/service/MainService.h"
#include "game/frame/startup/FirstScene.h"
#include "game/frame/startup/MusicManager.h"
#include "game/main/Composition.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/run/RunData.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/panels/UIMenuPause.h"
#include "game/ui/startup/GameScenes.h"
#include "tools/player/PlayerScript.h"

namespace {

constexpr int TARGET_FRAME_RATE = 60;
// Headless, the player script gets this many frames (an hour and a half of play) to end.
constexpr int PLAY_FRAME_CAP = 60 * 60 * 90;
constexpr const char* USAGE =
    "usage: zervane [--headless [--frames N] [--png FILE]] [--content DIR] [--ad-script FILE]\n"
    "               [--play SEED [--waves N] [--report FILE] [--shots DIR] [--die-once]]\n"
    "  (no option)     opens the game window\n"
    "  --headless      runs without a window, as fast as the machine allows\n"
    "  --frames N      frames to run headless (default 60; with --play, at most)\n"
    "  --png FILE      writes the last headless frame to FILE as a PNG\n"
    "  --content DIR   the game's content folder (default: ./content)\n"
    "  --ad-script FILE how the simulated ad networks and SDKs answer\n"
    "                  (default: android/desktop.json in the content)\n"
    "  --play SEED     the player script plays the game with the pointer and the keys, from\n"
    "                  the consent panel to the end page; the same seed plays the same game,\n"
    "                  headless or in the window. It plays offline, on the built-in configuration\n"
    "  --waves N       with --play: stop as wave N ends\n"
    "  --report FILE   with --play: one JSON line per wave, rest phase and run end\n"
    "  --shots DIR     with --play: pictures of the set-up page, the second wave, the first\n"
    "                  rest phase and the end page (menu.png, wave.png, rest.png, end.png)\n"
    "  --die-once      with --play: the character runs into the monsters, never standing to\n"
    "                  fire, until it dies; the script takes the revive offer, watches its\n"
    "                  adverts and plays on (the report gets died and revived, the pictures\n"
    "                  offer.png, advert.png and revived.png)\n"
    "  --help, -h      prints this text\n"
    "  ZV_NETWORK=up|down in the environment forces what the network check answers\n";

// The arena's sprites, armatures and particles, seen through the scene's follow camera.
zv::WorldRenderer& World() {
    static zv::WorldRenderer world;
    static bool sourced = false;
    if (!sourced) {
        sourced = true;
        world.AddArmatureSource<zv::ArmatureComponent, zv::ArmatureQuad>(
            [](const zv::ArmatureComponent& a) { return a.Flavour() == zv::ArmatureFlavour::World; });
        world.AddComponentSource<zv::ParticleSystemComponent>();
    }
    return world;
}

// The game's scenes and the services of the layers above the screens, wired once.
void WireGame(const Options& options) {
    WireServices(options);
    GameScenes::Hooks hooks;
    hooks.PersistentRoot = [](zv::GameObject& root) {
        root.AddComponent<ADMgr>();
        root.AddComponent<ADMgrListener>();
        root.AddComponent<UmengSDKHost>();
    };
    GameScenes::Register(std::move(hooks));
    MusicManager::SetBGMPathsSource([] {
        return RunData::Difficulty ? RunData::Difficulty->DifficultyMapInfor.BGMPaths
                                   : std::vector<std::string>{};
    });
    // The pause panel reaches the run flow, which stands below the screens, through its seam.
    PauseFlow pause;
    pause.GetMatchState = [] { return GameManager::GetMatchState(); };
    pause.GamePause = [](bool paused) {
        if (GameManager* flow = GameManager::Instance()) flow->GamePause(paused);
    };
    pause.SetGameIsRetry = [] { GameManager::GameIsRetry = true; };
    pause.ReviveHoldsTime = [] {
        const MainService* service = MainService::Instance();
        return service && service->RebirthOfferOpen();
    };
    UIMenuPause::SetFlow(std::move(pause));
    HudScene::Instance().Vignette = [] { return &World().Vignette(); };
    FirstScene::SetAdvertStart([](std::string_view json) {
        if (ADMgr* ads = ADMgr::Instance()) ads->InitSDK(json);
    });
    zv::SceneManager::LoadScene(0);
}

// The arena, then the interface; the canvases that float in the arena (life bars, combat
// texts) go through the same camera.
void DrawInterface(zv::Renderer& r) {
    const zv::CameraFollow* camera = zv::CameraFollow::Main();
    if (camera) World().DrawAll(r, camera->Camera());
    zv::UiRenderer::DrawAll(r, camera ? &camera->Camera() : nullptr);
}

// The player script's game: its own seed in the game's one random source, the network
// check answering up (unless ZV_NETWORK says otherwise) and the built-in configuration, so
// that no reply from outside decides how start-up goes.
std::unique_ptr<PlayerScript> MakePlayer(const Options& options) {
    if (!options.Play) return nullptr;
    zv::Random::Global().Seed(options.Seed);
    if (!std::getenv(NETWORK_VARIABLE)) zv::Network::SetReachableOverride(true);
    FirstScene::SetResourceServer("");
    PlayOptions play;
    play.Seed = options.Seed;
    play.Waves = options.Waves;
    play.Report = options.Report;
    play.Shots = options.Shots;
    play.DieOnce = options.DieOnce;
    auto player = std::make_unique<PlayerScript>(std::move(play));
    zv::InputSource::Install(player.get());
    return player;
}

int PlayHeadless(const Options& options) {
    zv::HeadlessDriver driver;
    WireGame(options);
    std::unique_ptr<PlayerScript> player = MakePlayer(options);
    if (!options.Shots.empty()) driver.EnableFrames();
    driver.SetDrawCallback([&player](zv::Renderer& r) {
        DrawInterface(r);
        player->AfterDraw(r);
    });
    const int cap = options.FramesGiven ? options.Frames : PLAY_FRAME_CAP;
    const bool ended = driver.RunUntil([&player] { return player->Finished(); }, cap);
    zv::InputSource::Install(nullptr);
    zv::Log::InfoF("Played {} frames headless ({:.2f} s of game time)", driver.FramesRun(),
                   zv::Time::UnscaledTime());
    if (!ended) {
        zv::Log::ErrorF("Player script: not done after {} frames, at \"{}\"", cap,
                        PlayerScript::GoalName(player->CurrentGoal()));
        return 1;
    }
    return player->ExitCode();
}

int RunHeadless(const Options& options) {
    if (options.Play) return PlayHeadless(options);
    zv::HeadlessDriver driver;
    if (!options.Png.empty()) driver.CaptureFrame(std::uint64_t(options.Frames - 1), options.Png);
    WireGame(options);
    driver.SetDrawCallback(DrawInterface);
    const int run = driver.RunFrames(options.Frames);
    zv::Log::InfoF("Ran {} frames headless ({:.2f} s of game time)", run, zv::Time::UnscaledTime());
    if (!options.Png.empty() && (driver.CapturesFailed() > 0 || driver.CapturesWritten() == 0)) {
        std::fprintf(stderr, "zervane: the frame could not be written to %s\n", options.Png.c_str());
        return 1;
    }
    return 0;
}

int RunWindow(const Options& options, zv::sim::AndroidSim& android) {
    zv::WindowDriver driver;
    zv::WindowSettings settings;
    // The player script plays the same game for its seed in the window too: every frame is
    // the headless driver's sixtieth of a second of game time, however long it took to draw.
    if (options.Play) settings.FixedFrameTime = zv::HeadlessDriver::FRAME_TIME;
    if (!driver.Open(settings)) {
        if (driver.NoDisplay())
            std::fputs("zervane: no display to open the game window on; "
                       "run `zervane --headless` to run the game without a window\n",
                       stderr);
        return 1;
    }
    zv::Audio::Init(zv::AudioBackendKind::OpenAL);
    // In the window the player watches, clicks, skips and closes the adverts; headless,
    // the simulated networks follow their script.
    zv::sim::OverlayPresenter adverts;
    android.SetPresenter(&adverts);
    WireGame(options);
    std::unique_ptr<PlayerScript> player = MakePlayer(options);
    driver.SetDrawCallback([&player](zv::Renderer& r) {
        DrawInterface(r);
        if (!player) return;
        player->AfterDraw(r);
        if (player->Finished()) zv::MainLoop::RequestQuit();
    });
    int code = driver.Run();
    if (player) {
        zv::InputSource::Install(nullptr);
        if (!player->Finished()) {
            zv::Log::ErrorF("Player script: the window closed at \"{}\"",
                            PlayerScript::GoalName(player->CurrentGoal()));
            code = 1;
        } else {
            code = player->ExitCode();
        }
    }
    android.SetPresenter(nullptr);
    driver.Close();
    zv::Log::Info("Window closed");
    return code;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (options.Help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    zv::Time::SetTargetFrameRate(TARGET_FRAME_RATE);

    // The simulated Android side, registered before anything asks for it.
    zv::sim::AndroidSim android;
    android.Install();
    android.AnalyticsSim().SetFile(zv::Store::DefaultPath().parent_path() / "analytics.log");
    const bool ownScript = !options.AdScript.empty();
    const std::filesystem::path script =
        ownScript ? std::filesystem::path(options.AdScript)
                  : std::filesystem::path(options.ContentRoot) / "android" / "desktop.json";
    if (!android.LoadScript(script)) {
        if (ownScript) return 1;
        zv::Log::Warning("The simulated Android side answers with its defaults");
    }
    return options.Headless ? RunHeadless(options) : RunWindow(options, android);
}
