// The identity-verification overlay against a local HTTPS server whose certificate the test
// trusts: input checks, the request it sends, the replies it accepts, what it stores and logs,
// and the minors' play-time rule at the menus' entry.
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/device/Device.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "game/frame/SaveData.h"
#include "game/ui/menus/MenuUI.h"
#include "game/ui/menus/RealName.h"
#include "tests/engine/net/TestHttpServers.h"
#include "tests/game/ui/menus/RostersWorld.h"
#include "tests/support/LocalClock.h"

namespace rosters::test {
namespace {

using zv::test::TestHttpServer;

// Born on 21 June 2008.
constexpr const char* ID = "110105200806210013";
// Two characters but six bytes in UTF-8. A single character already takes three bytes, so the
// minimum of two must be counted in characters.
constexpr const char* NAME = "李雷";

using zv::test::SetLocalClock;

// Reply, Status and Hold steer the answer that the local server gives from its own thread. Tests
// set Reply and Status while no request is under way, and change Hold even during one.
class RealNameTest : public RostersWorld {
protected:
    void SetUp() override {
        RostersWorld::SetUp();
        // Named after the running test, so the server's files and a store on disk do not mix with
        // those of another test.
        m_Dir =
            fs::path(::testing::TempDir()) /
            ("zv_realname_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(m_Dir);
        ClientStaticConfig::Instance()->OpenRealName = true;
        ClientStaticConfig::Instance()->ChildrenProtectionDay = {"06-21"};
        // On this day the holder of ID is already 18, so the tests that keep this clock verify an
        // adult.
        SetLocalClock(2026, 7, 1, 12, 0);
    }
    void TearDown() override {
        // The certificate file, the clock and the quit request are global and would otherwise
        // carry over into the next test.
        zv::Http::SetCaFile({});
        zv::Device::SetUtcNowOverride(std::nullopt);
        zv::Device::ResetQuit();
        RostersWorld::TearDown();
        fs::remove_all(m_Dir);
    }

    // A verification service answering every request with Reply (or Status when set).
    std::unique_ptr<TestHttpServer> Service() {
        // The handler reads the fixture's members, so callers keep the returned server as a local
        // of the test body, which goes before the fixture does.
        auto server = std::make_unique<TestHttpServer>(
            [this](const httplib::Request&, httplib::Response& res) {
                // A held reply keeps the request under way until the test lets it go.
                const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                // The five-second limit lets the server thread finish even if a test stops before
                // it clears Hold.
                while (Hold && std::chrono::steady_clock::now() < guard)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // A Status of 0 means not set and leaves the server's own default in place.
                if (Status) res.status = Status;
                res.set_content(Reply, "text/plain");
            },
            m_Dir);
        // Both settings have to be in place before a request starts: the certificate to trust, and
        // the address, whose base is known once the server exists.
        zv::Http::SetCaFile(server->CaFile.string());
        ClientStaticConfig::Instance()->IDAuthenticateURL = server->Base() + "/IDVerify";
        return server;
    }
    RealName* Open() {
        // The overlay loads over the following frames, after which GetMenu can hand it out.
        Manager->AddOverlayMenu<RealName>(Kind::MenuRealName);
        Frames(3);
        auto* screen = Manager->GetMenu<RealName>(Kind::MenuRealName);
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Types the fields anew (a text equal to the one shown would change nothing).
    void Fill(RealName& screen, const std::string& name, const std::string& id) {
        screen.NameInputFied->SetText("");
        screen.IDInputFied->SetText("");
        screen.NameInputFied->SetText(name);
        screen.IDInputFied->SetText(id);
    }
    // Runs frames until the request is answered; the wall clock only guards a broken server.
    void UntilAnswered(RealName& screen) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (screen.RequestInFlight() && std::chrono::steady_clock::now() < guard) {
            // The frame lets the screen pick up an answer; the short sleep gives the server thread
            // time to produce one.
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(1);
        // A fatal assertion in a helper ends the helper alone, so the calling test still runs on
        // after a failure here.
        ASSERT_FALSE(screen.RequestInFlight());
    }
    // A missing mark counts as hidden.
    static bool Shown(const zv::Ref<zv::GameObject>& mark) { return mark && mark->ActiveSelf(); }
    static bool ConfirmOn(const RealName& screen) { return screen.Confirm->Interactable(); }

    std::string Reply = "0";
    // Atomic because the server thread polls it while the test thread changes it.
    std::atomic<bool> Hold{false};
    int Status = 0;
    fs::path m_Dir;
};

TEST_F(RealNameTest, TheNumberMustHaveEighteenCharactersAndTheNameTwo) {
    RealName* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(ConfirmOn(*screen));
    // Mark 0 belongs to the number and mark 1 to the name. 17 and 19 characters both raise mark 0,
    // one character raises mark 1, and a number ending in X is accepted. Confirm is on just when
    // both marks are off.
    struct Case {
        const char* Name;
        std::string Id;
        bool IdMark, NameMark, Confirm;
    } cases[] = {
        {NAME, std::string(ID).substr(0, 17), true, false, false},
        {NAME, std::string(ID) + "1", true, false, false},
        {NAME, ID, false, false, true},
        {"李", ID, false, true, false},
        {"李雷雷", "11010520080621001X", false, false, true},
    };
    // The cases share one screen, so each also checks that the marks of the case before have gone
    // out again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id + " " + c.Name);
        Fill(*screen, c.Name, c.Id);
        EXPECT_EQ(Shown(screen->ErrorTips[0]), c.IdMark);
        EXPECT_EQ(Shown(screen->ErrorTips[1]), c.NameMark);
        EXPECT_FALSE(Shown(screen->ErrorTips[2]));
        EXPECT_EQ(ConfirmOn(*screen), c.Confirm);
    }
}

TEST_F(RealNameTest, APassSendsTheQueryInOrderAndStoresOnlyTheBirthDate) {
    // A store on disk, so the test can look for the number in the file itself.
    zv::Store::Instance().Open(m_Dir / "settings.db");
    auto server = Service();
    RealName* screen = Open();
    ASSERT_NE(screen, nullptr);
    Fill(*screen, NAME, ID);
    zv::Log::Capture log;
    // Holding the reply keeps the first request open while the repeated presses below are tried.
    Hold = true;
    Tap(*screen->Confirm);
    EXPECT_TRUE(screen->RequestInFlight());
    EXPECT_FALSE(ConfirmOn(*screen));
    // Neither a second press nor a direct call sends again while the first is under way.
    Tap(*screen->Confirm);
    // The direct call goes past the disabled button, so the method itself must refuse while a
    // request is open.
    screen->OnClickVerify();
    Hold = false;
    UntilAnswered(*screen);

    // Checked before the first target is read below.
    ASSERT_EQ(server->RequestCount(), 1u);
    EXPECT_EQ(server->Targets()[0],
              std::string("/IDVerify?appname=Zervane&source=0&name=%E6%9D%8E%E9%9B%B7&id=") + ID);
    EXPECT_TRUE(SaveData::Instance()->IsRealNameOK());
    EXPECT_EQ(zv::Store::Instance().GetInt("RealName"), 1);
    // Taken from the digits 20080621 inside the number.
    EXPECT_EQ(SaveData::Instance()->BirthDate(), "2008-06-21");
    EXPECT_FALSE(zv::Store::Instance().HasKey("IdentityCard"));
    EXPECT_TRUE(log.Contains("实名认证成功"));
    EXPECT_FALSE(log.Contains(ID));
    EXPECT_FALSE(log.Contains(NAME));
    // The name in its encoded form, as it stands in the request address; logging that address
    // would reveal it too.
    EXPECT_FALSE(log.Contains("%E6%9D%8E"));
    // An adult goes straight on: the overlay is gone.
    EXPECT_FALSE(Manager->IsOverlayMenu(screen));

    // Closed first, so the files are read in their finished state.
    zv::Store::Instance().Close();
    std::string bytes;
    // SQLite may keep recent pages in a side file, so those are searched as well. A file that does
    // not exist adds nothing.
    for (const char* file : {"settings.db", "settings.db-wal", "settings.db-journal"}) {
        std::ifstream in(m_Dir / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        bytes += s.str();
    }
    // Finding the birth date proves that the right bytes were read; without it, the missing number
    // on the next line would prove nothing.
    EXPECT_NE(bytes.find("2008-06-21"), std::string::npos);
    EXPECT_EQ(bytes.find(ID), std::string::npos);
}

TEST_F(RealNameTest, OnlyADecimalReplyPassesAndFailuresShowMarkTwo) {
    auto server = Service();
    RealName* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Space, line ends and a byte order mark around the number are accepted. Signs, trailing
    // letters, two numbers and an empty reply are not, nor is 2147483648, one above the largest
    // 32-bit int. A good reply with status 500 fails too.
    struct Case {
        std::string Reply;
        int Status;
        bool Passes;
    } cases[] = {
        {" 0\n", 0, true},
        {"\xEF\xBB\xBF"
         "5",
         0, true},
        {"\t12\r\n", 0, true},
        {"-1", 0, false},
        {"abc", 0, false},
        {"12abc", 0, false},
        {"1 2", 0, false},
        {"", 0, false},
        {"2147483648", 0, false},
        {"0", 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reply + " / " + std::to_string(c.Status));
        // Clears a pass left by the case before, which would hide a failure in this one.
        SaveData::Instance()->SetIsRealNameOK(false);
        Reply = c.Reply;
        Status = c.Status;
        Fill(*screen, NAME, ID);
        ASSERT_TRUE(ConfirmOn(*screen));
        screen->OnClickVerify();
        UntilAnswered(*screen);
        EXPECT_EQ(SaveData::Instance()->IsRealNameOK(), c.Passes);
        EXPECT_EQ(Shown(screen->ErrorTips[2]), !c.Passes);
        // A pass closes the overlay while a failure leaves it open, so it is added again only
        // after a pass.
        if (c.Passes) Manager->AddOverlayMenu(screen); // back for the next case
    }
    // One request per case: filling the fields sends nothing, and a failed answer is not tried
    // again.
    EXPECT_EQ(server->RequestCount(), std::size(cases));
}

TEST_F(RealNameTest, NoServiceOrAPlainAddressFailsWithoutSendingOrLoggingTheAddress) {
    RealName* screen = Open();
    ASSERT_NE(screen, nullptr);
    {
        // Nobody listens there: a network error.
        ClientStaticConfig::Instance()->IDAuthenticateURL = "https://127.0.0.1:1/IDVerify";
        Fill(*screen, NAME, ID);
        zv::Log::Capture log;
        screen->OnClickVerify();
        // This address is accepted and the request starts, so the failure arrives later, over the
        // following frames.
        UntilAnswered(*screen);
        EXPECT_TRUE(Shown(screen->ErrorTips[2]));
        EXPECT_TRUE(log.Contains("实名认证网络异常"));
        EXPECT_FALSE(log.Contains(ID));
    }
    // Made without a certificate directory, this server speaks plain HTTP.
    TestHttpServer plain(
        [](const httplib::Request&, httplib::Response& res) { res.set_content("0", "text/plain"); });
    ClientStaticConfig::Instance()->IDAuthenticateURL = plain.Base() + "/IDVerify";
    Fill(*screen, NAME, ID);
    // Typing again has cleared the mark left by the network error, so the mark seen below comes
    // from the new attempt.
    EXPECT_FALSE(Shown(screen->ErrorTips[2]));
    zv::Log::Capture log;
    screen->OnClickVerify();
    // The refusal comes within the call itself, without waiting for a frame.
    EXPECT_FALSE(screen->RequestInFlight());
    EXPECT_TRUE(Shown(screen->ErrorTips[2]));
    // Gives a request sent by mistake time to arrive before the count is read.
    Frames(5);
    EXPECT_EQ(plain.RequestCount(), 0u);
    EXPECT_FALSE(log.Contains(plain.Base()));
    EXPECT_FALSE(log.Contains("IDVerify"));
    EXPECT_FALSE(SaveData::Instance()->IsRealNameOK());
}

TEST_F(RealNameTest, EnterConfirmsOnlyWhenAllowedAndEscNeverCloses) {
    auto server = Service();
    RealName* screen = Open();
    ASSERT_NE(screen, nullptr);
    Press(zv::Key::Escape);
    EXPECT_TRUE(Manager->IsOverlayMenu(screen));
    // The one-character name keeps Confirm off, so Return must send nothing. With the full name,
    // the same key sends one request.
    Fill(*screen, "李", ID);
    Press(zv::Key::Return);
    Frames(5);
    EXPECT_EQ(server->RequestCount(), 0u);
    Fill(*screen, NAME, ID);
    Press(zv::Key::Return);
    UntilAnswered(*screen);
    EXPECT_EQ(server->RequestCount(), 1u);
}

TEST_F(RealNameTest, AVerifiedMinorPlaysInTheListedHourAndMeetsOverTimeAtTheNextEntry) {
    auto server = Service();
    // 20 June 2026, a listed day: the player born on 21 June 2008 is 17 until tomorrow.
    ClientStaticConfig::Instance()->ChildrenProtectionDay = {"06-20"};
    SetLocalClock(2026, 6, 20, 20, 30);
    RealName* screen = Open();
    ASSERT_NE(screen, nullptr);
    Fill(*screen, NAME, ID);
    Tap(*screen->Confirm);
    UntilAnswered(*screen);
    ASSERT_TRUE(SaveData::Instance()->IsRealNameOK());
    // 2026 minus 2008 is 18, less one because the birthday is a day away.
    EXPECT_EQ(SaveData::Instance()->GetAge(SaveData::Now()), 17);
    EXPECT_FALSE(Manager->IsOverlayMenu(screen)) << "inside the hour the minor goes straight on";
    RealName::ShowIfNeeded(*Manager);
    Frames(2);
    EXPECT_FALSE(Manager->IsOverlayMenu(Kind::MenuRealName));

    // The next entry of the menus, past the hour.
    SetLocalClock(2026, 6, 20, 21, 0);
    RealName::ShowIfNeeded(*Manager);
    Frames(2);
    EXPECT_TRUE(Manager->IsOverlayMenu(Kind::MenuRealName));
    // The same screen object comes back, this time with its over-time notice.
    EXPECT_TRUE(Shown(screen->OverTime));
    Press(zv::Key::Escape);
    EXPECT_TRUE(Manager->IsOverlayMenu(Kind::MenuRealName));
    // Escape neither closes the notice nor quits the game; its own button does the quitting.
    EXPECT_FALSE(zv::Device::QuitRequested());
    Tap(*screen->QuitButton);
    EXPECT_TRUE(zv::Device::QuitRequested());

    // From the eighteenth birthday on the rule no longer applies.
    SetLocalClock(2026, 6, 21, 9, 0);
    EXPECT_FALSE(RealName::NeedsOverlay());
    ClientStaticConfig::Instance()->OpenRealName = false;
    SaveData::Instance()->SetIsRealNameOK(false);
    EXPECT_FALSE(RealName::NeedsOverlay()) << "the switch off asks nobody";
}

TEST_F(RealNameTest, TheMainMenuAsksTheRuleAtEachEntry) {
    ClientStaticConfig::Instance()->ChildrenProtectionDay = {"06-20"};
    // Sets up a verified minor directly, without a server or the overlay.
    SaveData::Instance()->SetIsRealNameOK(true);
    SaveData::Instance()->SetBirthDateFromIdentityCard(ID);
    SetLocalClock(2026, 6, 20, 20, 30);
    MenuUI* menu = Push<MenuUI>(Kind::MenuUI);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(Manager->IsOverlayMenu(Kind::MenuRealName));

    SetLocalClock(2026, 6, 20, 21, 0);
    // Calling Init by hand repeats the check made at the first entry, now at 21:00.
    menu->Init(); // the menu shown again
    // The overlay may need several frames to load, so the loop waits up to 30 and the assertion
    // below decides.
    for (int i = 0; i < 30 && !Manager->IsOverlayMenu(Kind::MenuRealName); ++i)
        Frames(1);
    ASSERT_TRUE(Manager->IsOverlayMenu(Kind::MenuRealName));
    auto* screen = Manager->GetMenu<RealName>(Kind::MenuRealName);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Shown(screen->OverTime));
}

// Needs no fixture, as ReplyPasses is static and works on the text alone. The table pins the
// limits: 2147483647 passes and one more does not, and a byte order mark with no digits counts as
// empty.
TEST(RealNameReply, Table) {
    struct Case {
        const char* Reply;
        bool Passes;
    } cases[] = {
        {"0", true},
        {" 0\n", true},
        {"\xEF\xBB\xBF"
         "5",
         true},
        {" \xEF\xBB\xBF 7 ", true},
        {"2147483647", true},
        {"2147483648", false},
        {"-1", false},
        {"+1", false},
        {"12abc", false},
        {"1 2", false},
        {"", false},
        {" \r\n", false},
        {"\xEF\xBB\xBF", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RealName::ReplyPasses(c.Reply), c.Passes) << c.Reply;
}

} // namespace
} // namespace rosters::test
