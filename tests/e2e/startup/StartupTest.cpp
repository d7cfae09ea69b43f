// The real start-up on the game's content, headless, with an empty store and a local
// HTTPS server standing in for the resource server: consent, configuration, curtain, menu.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "engine/device/Device.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/effects/UiTransition.h"
#include "game/ads/ADMgr.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/RandomNames.h"
#include "game/frame/SaveData.h"
#include "game/frame/ServerGameConfig.h"
#include "game/frame/startup/FirstScene.h"
#include "game/frame/startup/Loading.h"
#include "game/frame/startup/PrivacyScene.h"
#include "game/frame/startup/SceneMgr.h"
#include "game/ui/NetCheck.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/startup/GameScenes.h"
#include "game/ui/startup/InitGame.h"
#include "tests/engine/net/TestHttpServers.h"

namespace {

namespace fs = std::filesystem;
using Kind = UIMenuBase::MenuType;

// The configuration the server hands out: two values the built-in copy does not have.
const std::string SERVED =
    R"({"CharacterADNumber": 7, "RebirthCount": 5, "OpenLevelUp": true, "CSJAdapter": {"AppId": "x"}})";

// An HTTPS server on 127.0.0.1 with a self-signed certificate for that address; the test
// trusts it through a CA file in its own folder. It answers the configuration's path as
// `reply` says and counts those requests; any other path is not found.
class ResourceServer {
public:
    // Config sends the given body as JSON. Html comes back as a successful answer that holds a web
    // page, as a network's sign-in portal would send, so the status alone does not betray it.
    // ServerError is the reverse: its body is valid JSON and just the status 500 tells that it is
    // no configuration.
    enum class Reply { Config, Html, ServerError };

    // The handler keeps its own copy of the body, moved into the lambda, because it goes on
    // answering long after this constructor has returned. It also holds `this`, so the object must
    // stay where it was built.
    ResourceServer(Reply reply, const fs::path& folder, std::string body = SERVED)
        : m_Server(
              [this, reply, body = std::move(body)](const httplib::Request& req, httplib::Response& res) {
                  // The path is compared before the count goes up, so a request for another
                  // address gets its 404 without changing Requests. A test that expects 1
                  // therefore proves that the configuration itself was fetched exactly once.
                  if (req.path != FirstScene::CONFIG_PATH) {
                      res.status = 404;
                      return;
                  }
                  ++Requests;
                  switch (reply) {
                  case Reply::Config:
                      res.set_content(body, "application/json");
                      break;
                  case Reply::Html:
                      res.set_content("<html><body>Sign in to the network</body></html>", "text/html");
                      break;
                  case Reply::ServerError:
                      res.status = 500;
                      res.set_content("{}", "application/json");
                      break;
                  }
              },
              folder) {
        CaFile = m_Server.CaFile;
    }
    std::string Base() const { return m_Server.Base(); }

    // Both made before the server answers its first request.
    std::atomic<int> Requests{0};
    fs::path CaFile;

private:
    // Declared last and so destroyed first: the handler reaches Requests through `this`, and the
    // counter has to exist for as long as the server can call it.
    zv::test::TestHttpServer m_Server;
};

// A port that takes connections and never says a word.
class SilentPort {
public:
    // Listens but never calls accept. The system still completes the TCP connection from the
    // listen queue, so the client connects, sends its TLS greeting and waits for an answer that
    // does not come; only a timeout ends the request.
    SilentPort() {
        m_Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still 0 here, which asks the system for a free one. getsockname
        // below reads back the number it chose, in network byte order, hence ntohs.
        bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_Fd, 4);
        socklen_t len = sizeof addr;
        getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
    }
    ~SilentPort() { close(m_Fd); }
    std::string Base() const { return "https://127.0.0.1:" + std::to_string(m_Port); }

private:
    int m_Fd = -1;
    int m_Port = 0;
};

// Drives the whole start-up through a headless driver. A test picks its resource server first,
// then calls AgreeToConsent and ExpectMenuReached; the order matters, because the consent tap
// leads straight into the scene change after which the configuration is fetched.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // Log lines stay off the console unless ZV_TEST_LOG is set in the environment; its value
        // does not matter, as just its presence is tested.
        zv::Log::SetConsole(std::getenv("ZV_TEST_LOG") != nullptr);
        // Process id and test name together keep tests that run at the same time in separate
        // processes out of each other's folder. Process ids come round again, so a leftover folder
        // of that name is removed before a new one is made.
        m_Folder =
            fs::temp_directory_path() / ("zv_startup_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        // Has to come before GameScenes::Register below, since it clears the scene registry that
        // call fills.
        Reset();
        // The machine's own network does not decide: the no-network overlay would take the taps.
        zv::Network::SetReachableOverride(true);
        // Closing first and opening in memory gives each test an empty store: consent reads as 0
        // and no player name is kept from an earlier test.
        zv::Store::Instance().Close();
        zv::Store::Instance().OpenInMemory();
        // Short, so the silent server's case ends quickly.
        zv::Http::SetTimeouts(std::chrono::milliseconds(300), std::chrono::milliseconds(600));
        zv::Content::SetRoot(fs::path(ZV_SOURCE_DIR) / "content");
        GameScenes::Hooks hooks;
        // Puts the advert manager on the persistent root, which is how ADMgr::Instance() comes to
        // exist and how the tests can ask it which configurations it received.
        hooks.PersistentRoot = [](zv::GameObject& root) { root.AddComponent<ADMgr>(); };
        GameScenes::Register(std::move(hooks));
        // The manager is looked up when the configuration arrives and not now, because at this
        // point no scene has built the persistent root yet. Without a manager the text is dropped.
        FirstScene::SetAdvertStart([](std::string_view json) {
            if (ADMgr* ads = ADMgr::Instance()) ads->InitSDK(json);
        });
        m_Driver = std::make_unique<zv::HeadlessDriver>();
    }
    // Undoes SetUp and puts the process-wide settings back: default timeouts, no CA file, no
    // advert hook, the machine's own network state. Requests still out are cancelled before the
    // objects go, so no late reply reaches the next test. One test also calls this in its own
    // body, so it must work in pairs with SetUp more than once per test.
    void TearDown() override {
        m_Driver.reset();
        zv::Http::CancelAll();
        zv::Http::SetCaFile({});
        zv::Http::SetTimeouts(zv::Http::DEFAULT_CONNECT_TIMEOUT, zv::Http::DEFAULT_TOTAL_TIMEOUT);
        FirstScene::SetAdvertStart({});
        Reset();
        zv::Network::SetReachableOverride(std::nullopt);
        zv::Store::Instance().Close();
        zv::Content::Reset();
        zv::Localization::Reset();
        fs::remove_all(m_Folder);
    }

    // These are statics that outlive a test within one process. A ClientStaticConfig left over
    // with CharacterADNumber 7, for instance, would make a later fallback test fail, or let the
    // served case pass without a fetch.
    static void Reset() {
        zv::ResetObjects();
        zv::SceneManager::ClearRegistry();
        zv::Timers::Instance().Clear();
        zv::Tweens::Instance().Clear();
        zv::UiSystem::Reset();
        zv::MainLoop::Reset();
        zv::Device::ResetQuit();
        zv::Time::Reset();
        ExtensionsStatic::ReleaseAllAsset();
        ClientStaticConfig::ResetInstance();
        InitGame::IsFirstGameLogin = true;
    }

    // Frames until done() holds; while a request is out, each frame yields a moment to the
    // server thread (the reply comes on real time).
    template <class F> bool Until(F done, int maxFrames = 20000) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last frame. The bound turns a condition that never comes true into a
        // failed test instead of a hang.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            m_Driver->RunFrames(1);
            // Headless frames run much faster than real time, so without the pause all 20000 could
            // be spent before a reply arrives. With at least 200 microseconds a frame, the 600 ms
            // timeout set in SetUp takes up at most about 3000 of them.
            if (zv::Http::PendingCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    static std::string ActiveScene() { return zv::SceneManager::ActiveScene()->Name(); }

    // Starts the game, checks the consent panel and taps agree.
    void AgreeToConsent() {
        zv::SceneManager::LoadScene(0);
        m_Driver->RunFrames(2);
        // A failed ASSERT leaves just this helper, not the test that called it, so the checks
        // after the call still run and may report follow-on failures.
        ASSERT_EQ(ActiveScene(), GameScenes::PRIVACY);
        EXPECT_EQ(SaveData::GetInt(SaveData::PRIVARY), 0);
        auto* privacy = zv::FindObjectOfType<PrivacyScene>();
        ASSERT_NE(privacy, nullptr);
        ASSERT_TRUE(privacy->Privacy);
        EXPECT_TRUE(privacy->Privacy->ActiveInHierarchy()); // the consent panel shows
        zv::GameObject* agree = zv::UiAssetContext::FindPath(*privacy->Privacy, "Agree");
        ASSERT_NE(agree, nullptr);
        // Positions are worked out by the layout pass; it runs here so that the tap is aimed at
        // where the button really lies.
        zv::UiSystem::UpdateLayout();
        const zv::Vec2 at = zv::RectTransform::Of(*agree)->ScreenPosition();
        // FramesRun is the number of the frame about to run, so the tap falls into the first of
        // the three frames below; the others leave room for the scene change.
        m_Driver->ScriptTap(m_Driver->FramesRun(), at);
        m_Driver->RunFrames(3);
        EXPECT_EQ(SaveData::GetInt(SaveData::PRIVARY), 1);
        EXPECT_EQ(zv::SceneManager::ActiveScene()->BuildIndex(), PrivacyScene::NEXT_SCENE_INDEX);
    }

    // After the configuration: the curtain into "Menu" with the set-up page and the tab bar.
    void ExpectMenuReached(bool nameFromList = true) {
        ASSERT_TRUE(Until([] { return ActiveScene() == GameScenes::MENU; })) << ActiveScene();
        // Two things have to end, the scene switch and the fade of the curtain. The check at the
        // end that the loading image no longer blocks input holds only after both.
        ASSERT_TRUE(
            Until([] { return !SceneMgr::Instance()->IsSwitching() && !Loading::Instance()->IsFading(); }));
        m_Driver->RunFrames(3); // the screens load
        const std::string name = SaveData::GetText(SaveData::PLAYER_NAME);
        EXPECT_FALSE(name.empty());
        const auto& names = RandomNames::RandomNameArray();
        // A test that stored its own name passes false, since that name need not be in the list of
        // random ones.
        if (nameFromList) {
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        }
        EXPECT_EQ(ServerGameConfig::Instance()->mGameMode, ServerGameConfig::GameMode::Single);
        UIManagers* screens = UIManagers::Instance();
        ASSERT_NE(screens, nullptr);
        ASSERT_EQ(screens->GetNumMenusInStack(), 1);
        EXPECT_EQ(screens->menuStack.back()->MenuID, Kind::MenuChoicePage);
        EXPECT_TRUE(screens->menuStack.back()->Owner().ActiveInHierarchy());
        // The tab bar is an overlay and not part of the menu stack, so the stack still counts 1.
        // It depends on OpenLevelUp, which means the built-in copy must have that switch on for
        // the fallback tests to pass here.
        ASSERT_EQ(screens->menuOverlays.size(), 1u);
        EXPECT_EQ(screens->menuOverlays.back()->MenuID, Kind::MenuNavigation);
        EXPECT_FALSE(Loading::Instance()->LoadingImage->BlocksInput());
    }
    // The built-in copy was stored and handed on, with one line saying so.
    void ExpectBuiltIn(const zv::Log::Capture& log) {
        const std::string builtIn = *zv::Content::LoadText("config.json");
        ASSERT_NE(ADMgr::Instance(), nullptr);
        // Exactly one entry, equal to the file's text character for character: the manager was
        // started once and got the raw text, not a version written out again from the parsed
        // fields.
        EXPECT_EQ(ADMgr::Instance()->ReceivedConfigs(), std::vector<std::string>{builtIn});
        // The expected number is parsed from the same file, so the built-in value may change
        // freely, except to 7: that is the served value, and the two cases could then not be told
        // apart.
        ClientStaticConfig expected;
        ASSERT_TRUE(ClientStaticConfig::Parse(builtIn, expected));
        EXPECT_EQ(ClientStaticConfig::Instance()->CharacterADNumber, expected.CharacterADNumber);
        EXPECT_NE(ClientStaticConfig::Instance()->CharacterADNumber, 7);
        EXPECT_EQ(log.Count("using the built-in copy"), 1u);
    }

    fs::path m_Folder;
    std::unique_ptr<zv::HeadlessDriver> m_Driver;
};

TEST_F(Startup, ConsentThenServedConfigurationThenTheMenu) {
    ResourceServer server(ResourceServer::Reply::Config, m_Folder);
    zv::Http::SetCaFile(server.CaFile.string());
    FirstScene::SetResourceServer(server.Base());
    zv::Log::Capture log;
    AgreeToConsent();
    ExpectMenuReached();
    // One request for the whole start-up: the configuration is neither fetched twice nor tried
    // again.
    EXPECT_EQ(server.Requests.load(), 1);
    EXPECT_EQ(ClientStaticConfig::Instance()->CharacterADNumber, 7);
    EXPECT_EQ(ClientStaticConfig::Instance()->RebirthCount, 5);
    ASSERT_NE(ADMgr::Instance(), nullptr);
    EXPECT_EQ(ADMgr::Instance()->ReceivedConfigs(), std::vector<std::string>{SERVED}); // the same text
    EXPECT_TRUE(ADMgr::Instance()->IsInitialized());
    EXPECT_EQ(log.Count("built-in"), 0u);
    EXPECT_EQ(zv::Time::TargetFrameRate(), FirstScene::TARGET_FRAME_RATE);
    // The menu's character preview builds weapons before any run: the layers they name exist.
    EXPECT_EQ(log.Count("unknown layer"), 0u);

    // The no-network overlay came with the start-up: one, down while online, up the frame the
    // network goes, over the menu.
    const std::vector<NetCheck*> checks = zv::FindObjectsOfType<NetCheck>();
    ASSERT_EQ(checks.size(), 1u);
    ASSERT_TRUE(checks[0]->m_Canvas);
    EXPECT_FALSE(NetCheck::IsShowing());
    zv::Network::SetReachableOverride(false);
    m_Driver->RunFrames(1);
    EXPECT_TRUE(NetCheck::IsShowing());
    EXPECT_EQ(checks[0]->m_Canvas->Alpha(), 1.0f);
    zv::Network::SetReachableOverride(true);
    m_Driver->RunFrames(1);
    EXPECT_FALSE(NetCheck::IsShowing());
}

TEST_F(Startup, WithoutTheLevelUpSwitchTheSetUpPageOpensAlone) {
    // The body holds a single field. That the overlays end up empty shows it was accepted as it
    // is, because the built-in copy would have brought the tab bar.
    ResourceServer server(ResourceServer::Reply::Config, m_Folder, R"({"OpenLevelUp": false})");
    zv::Http::SetCaFile(server.CaFile.string());
    FirstScene::SetResourceServer(server.Base());
    AgreeToConsent();
    // Waits by hand, as ExpectMenuReached insists on one overlay.
    ASSERT_TRUE(
        Until([] { return ActiveScene() == GameScenes::MENU && !SceneMgr::Instance()->IsSwitching(); }));
    m_Driver->RunFrames(3);
    UIManagers* screens = UIManagers::Instance();
    ASSERT_EQ(screens->GetNumMenusInStack(), 1);
    EXPECT_EQ(screens->menuStack.back()->MenuID, Kind::MenuChoicePage);
    EXPECT_TRUE(screens->menuOverlays.empty());
}

TEST_F(Startup, DecliningQuitsAndStoresNothing) {
    zv::SceneManager::LoadScene(0);
    m_Driver->RunFrames(2);
    auto* privacy = zv::FindObjectOfType<PrivacyScene>();
    ASSERT_NE(privacy, nullptr);
    zv::GameObject* decline = zv::UiAssetContext::FindPath(*privacy->Privacy, "Disagree");
    ASSERT_NE(decline, nullptr);
    zv::UiSystem::UpdateLayout();
    // The two links open their pages on the resource server (headless: only logged).
    zv::Log::Capture log;
    // Set after the consent scene is already up, so the addresses logged below prove that a link
    // reads the server when it is tapped.
    FirstScene::SetResourceServer("https://res.example");
    for (const char* link : {"PrivacyLink", "AgreementLink"}) {
        zv::GameObject* obj = zv::UiAssetContext::FindPath(*privacy->Privacy, link);
        ASSERT_NE(obj, nullptr) << link;
        m_Driver->ScriptTap(m_Driver->FramesRun(), zv::RectTransform::Of(*obj)->ScreenPosition());
        m_Driver->RunFrames(2);
    }
    EXPECT_TRUE(log.Contains("https://res.example/privacy.html"));
    EXPECT_TRUE(log.Contains("https://res.example/velagreement.html"));
    EXPECT_FALSE(zv::MainLoop::QuitRequested());
    m_Driver->ScriptTap(m_Driver->FramesRun(), zv::RectTransform::Of(*decline)->ScreenPosition());
    m_Driver->RunFrames(3);
    EXPECT_TRUE(zv::MainLoop::QuitRequested());
    // Asks for the key itself, because GetInt gives 0 both for a stored refusal and for nothing
    // stored at all.
    EXPECT_FALSE(zv::Store::Instance().HasKey("Privary"));
    EXPECT_EQ(ActiveScene(), GameScenes::PRIVACY);
}

TEST_F(Startup, AnHtmlPageOrAServerErrorFallsBackToTheBuiltInCopy) {
    for (auto reply : {ResourceServer::Reply::Html, ResourceServer::Reply::ServerError}) {
        SCOPED_TRACE(reply == ResourceServer::Reply::Html ? "html" : "500");
        // Starts over for each reply, the first included, although the fixture has already run
        // SetUp. The server is made afterwards because SetUp empties m_Folder, where its
        // certificate goes.
        TearDown();
        SetUp();
        ResourceServer server(reply, m_Folder);
        zv::Http::SetCaFile(server.CaFile.string());
        FirstScene::SetResourceServer(server.Base());
        zv::Log::Capture log;
        AgreeToConsent();
        ExpectMenuReached();
        EXPECT_EQ(server.Requests.load(), 1);
        ExpectBuiltIn(log);
    }
}

TEST_F(Startup, AServerThatNeverAnswersTimesOutToTheBuiltInCopy) {
    // No CA file is needed: the TLS handshake never gets as far as a certificate.
    SilentPort silent;
    FirstScene::SetResourceServer(silent.Base());
    zv::Log::Capture log;
    AgreeToConsent();
    ExpectMenuReached();
    ExpectBuiltIn(log);
}

TEST_F(Startup, OnlyHttpsIsFetched) {
    // The scheme is what gets this address turned down, as the log line checked below shows. The
    // fallback then needs no server, and the next test uses the same address to reach the menu
    // quickly.
    FirstScene::SetResourceServer("http://127.0.0.1:9");
    zv::Log::Capture log;
    AgreeToConsent();
    ExpectMenuReached();
    EXPECT_TRUE(log.Contains("not https"));
    ExpectBuiltIn(log);
}

TEST_F(Startup, GivenConsentSkipsThePanelAndAReturnToTheMenuRebuildsIt) {
    // Both values go into the store before scene 0 loads, since the consent scene decides at its
    // start whether to show the panel. No tap follows, yet the next scene must be reached.
    SaveData::SetInt(SaveData::PRIVARY, 1);
    SaveData::SetText(SaveData::PLAYER_NAME, "Kept");
    FirstScene::SetResourceServer("http://127.0.0.1:9");
    zv::SceneManager::LoadScene(0);
    m_Driver->RunFrames(3);
    EXPECT_EQ(zv::SceneManager::ActiveScene()->BuildIndex(), PrivacyScene::NEXT_SCENE_INDEX);
    ExpectMenuReached(false);
    EXPECT_EQ(SaveData::GetText(SaveData::PLAYER_NAME), "Kept");

    // A run and back: the old screens go, the set-up page and the tab bar come back once each.
    UIMenuBase* firstPage = UIManagers::Instance()->menuStack.back().Get();
    // A Ref turns false once its object is destroyed, which the check after the level load relies
    // on; the plain pointer would by then point at nothing valid.
    zv::Ref<UIMenuBase> oldPage(firstPage);
    // Moved away from Single on purpose: ExpectMenuReached checks for Single, so it passes on the
    // way back only if entering the menu sets the mode again.
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    SceneMgr::Instance()->LoadLevel(GameScenes::GAME_LEVEL);
    ASSERT_TRUE(Until(
        [] { return ActiveScene() == GameScenes::GAME_LEVEL && !SceneMgr::Instance()->IsSwitching(); }));
    EXPECT_EQ(UIManagers::Instance()->GetNumMenusInStack(), 0);
    EXPECT_TRUE(UIManagers::Instance()->menus.empty());
    EXPECT_FALSE(oldPage);
    SceneMgr::Instance()->LoadLevel(GameScenes::MENU);
    ExpectMenuReached(false);
    EXPECT_EQ(SaveData::GetText(SaveData::PLAYER_NAME), "Kept");
}

} // namespace
