// The main menu's feedback form against a local HTTP server: the missing-field notices, the
// query it sends, one request at a time, and the form emptying and closing whatever the
// answer, with the reply logged on one bounded line.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "game/ui/menus/MenuUI.h"
#include "game/ui/menus/UIFeedBack.h"
#include "tests/engine/net/TestHttpServers.h"
#include "tests/game/ui/menus/RostersWorld.h"

namespace rosters::test {
namespace {

using zv::test::TestHttpServer;

// Checks the form in two settings: inside the main menu, and alone on a canvas with its requests
// going to a test server. The server answers on its own thread while the test steps frames, so the
// two sides share Hold, Reply and the received text. A sending test calls Service() first,
// triggers the send, and then calls UntilAnswered() before it looks at the outcome.
class FeedBackInTheMainMenu : public RostersWorld {};

// Hosts the form alone, opened and ready for input, with no menu around it.
class UIFeedBackTest : public RostersWorld {
protected:
    void SetUp() override {
        RostersWorld::SetUp();
        zv::UiCanvas* canvas = zv::UiCanvas::Create("MenuCanvas");
        Form = UIFeedBack::CreateIn(canvas->GetTransform());
        ASSERT_NE(Form, nullptr);
        zv::Ref<zv::GameObject> root(&Form->Owner());
        // The form is not pushed as a menu, so key bindings find its root through this source. The
        // captured reference turns empty once the form is destroyed, and the source then offers
        // nothing.
        UIKeyBinding::SetScreenSource([root](std::vector<zv::GameObject*>& out) {
            if (root) out.push_back(root.Get());
        });
        EXPECT_FALSE(Form->Owner().ActiveSelf());
        Form->Open();
        Frames(2);
    }
    // The caller must keep the returned server for as long as requests may arrive. Its handler
    // uses the fixture, which outlives a server held in the test body.
    std::unique_ptr<TestHttpServer> Service() {
        auto server =
            std::make_unique<TestHttpServer>([this](const httplib::Request& req, httplib::Response& res) {
                // A held reply keeps the request in flight while the test checks the guard,
                // however quickly the server would answer.
                const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                // The ten-second limit keeps a test that stops early with Hold still set from
                // blocking the server thread for good.
                while (Hold && std::chrono::steady_clock::now() < guard)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                {
                    // Written on the server's thread and read by the test through Info(), hence
                    // the lock. Reply is read outside it and must be set before sending.
                    std::lock_guard lock(m_Mutex);
                    // The library has already decoded the parameter, so this is the text as typed,
                    // not its escaped form.
                    m_Info = req.get_param_value("info");
                }
                res.set_content(Reply, "text/plain");
            });
        Form->baseUrl = server->Base() + "/FeedBack?";
        return server;
    }
    // Alternates frames with short sleeps, so the form can notice the answer while the server
    // thread gets time to run. The ASSERT leaves only this helper; the calling test carries on.
    void UntilAnswered() {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Form->RequestInFlight() && std::chrono::steady_clock::now() < guard) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(1);
        ASSERT_FALSE(Form->RequestInFlight());
    }
    std::string Info() {
        std::lock_guard lock(m_Mutex);
        return m_Info;
    }
    // The path must exist, as the result is dereferenced unchecked.
    zv::GameObject& Part(std::string_view path) { return *Object(Form->Owner(), path); }
    bool TipShown(const zv::Ref<zv::Text>& tip) const { return tip && tip->Owner().ActiveSelf(); }

    UIFeedBack* Form = nullptr;
    std::string Reply = "received";
    std::atomic<bool> Hold{false};
    std::mutex m_Mutex;
    std::string m_Info;
};

TEST_F(UIFeedBackTest, AMissingFieldShowsItsNoticeAndTypingHidesIt) {
    auto server = Service();
    Tap(Part("Panel/Send"));
    // With both fields empty only the first notice shows. With the phone number filled in and the
    // content empty, it is the second.
    EXPECT_TRUE(TipShown(Form->Tips1));
    EXPECT_FALSE(TipShown(Form->Tips2));
    Form->contentInput->SetText("x");
    EXPECT_FALSE(TipShown(Form->Tips1));

    Form->contentInput->SetText("");
    Form->phoneInput->SetText("13800138000");
    Tap(Part("Panel/Send"));
    EXPECT_FALSE(TipShown(Form->Tips1));
    EXPECT_TRUE(TipShown(Form->Tips2));
    // Leaves a few frames for a request to go out, so the count of zero means something.
    Frames(5);
    EXPECT_EQ(server->RequestCount(), 0u);
    EXPECT_TRUE(Form->Owner().ActiveSelf());
}

TEST_F(UIFeedBackTest, TheTextArrivesIntactOnceAndTheFormEmptiesAndCloses) {
    auto server = Service();
    Reply = "thanks\r\nsee you\x01 \\ ok";
    // Spaces, &, =, % and ? all have a meaning in a query. Sent raw, the & would end the value
    // right after the first word.
    const std::string suggestion = "好玩 & 有趣=真 100% fun?";
    Form->phoneInput->SetText("13800138000");
    Form->contentInput->SetText(suggestion);
    zv::Log::Capture log;
    // Set before the first send, so that the button and the direct call both meet a request still
    // in flight. Only the Return key's request may reach the server.
    Hold = true;
    Press(zv::Key::Return);
    EXPECT_TRUE(Form->RequestInFlight());
    Tap(Part("Panel/Send"));
    Form->OnClickSend();
    Hold = false;
    UntilAnswered();

    ASSERT_EQ(server->RequestCount(), 1u);
    // rfind from position 0 is a starts-with test.
    EXPECT_EQ(server->Targets()[0].rfind("/FeedBack?appname=qmvo&source=0&info=", 0), 0u)
        << server->Targets()[0];
    EXPECT_EQ(Info(), "PhoneNumber:13800138000 Suggestion:" + suggestion);
    EXPECT_EQ(Form->phoneInput->GetText(), "");
    EXPECT_EQ(Form->contentInput->GetText(), "");
    EXPECT_FALSE(Form->Owner().ActiveSelf());
    // Line breaks and control bytes become visible escapes. The backslash is doubled, so one in
    // the reply cannot be mistaken for the start of an escape.
    EXPECT_TRUE(log.Contains("FeedBack reply: thanks\\r\\nsee you\\x01 \\\\ ok"));
    // The phone number must not reach the log, neither when sending nor with the reply.
    EXPECT_FALSE(log.Contains("13800138000"));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.Text.find('\n'), std::string::npos) << line.Text;
}

TEST_F(UIFeedBackTest, WithoutANetworkTheFormStillEmptiesAndCloses) {
    Form->baseUrl = "http://127.0.0.1:1/FeedBack?";
    Form->phoneInput->SetText("13800138000");
    Form->contentInput->SetText("hello");
    zv::Log::Capture log;
    Tap(Part("Panel/Send"));
    UntilAnswered();
    EXPECT_EQ(Form->phoneInput->GetText(), "");
    EXPECT_EQ(Form->contentInput->GetText(), "");
    EXPECT_FALSE(Form->Owner().ActiveSelf());
    // A failed request has no reply to log, yet the form empties and closes as after a success.
    EXPECT_FALSE(log.Contains("FeedBack reply"));
    EXPECT_FALSE(log.Contains("13800138000"));
}

TEST_F(UIFeedBackTest, EscClosesTheForm) {
    Press(zv::Key::Escape);
    EXPECT_FALSE(Form->Owner().ActiveSelf());
}

// The form as the main menu holds it: its button opens it, Esc closes it, the menu stays.
TEST_F(FeedBackInTheMainMenu, TheMainMenuOpensItsForm) {
    MenuUI* menu = Push<MenuUI>(Kind::MenuUI);
    ASSERT_NE(menu, nullptr);
    // The argument includes inactive objects; the form starts closed and would not be found
    // otherwise.
    auto* form = menu->Owner().GetComponentInChildren<UIFeedBack>(true);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->Owner().ActiveInHierarchy());
    Tap(*menu->FeedbackBtn);
    EXPECT_TRUE(form->Owner().ActiveInHierarchy());
    Press(zv::Key::Escape);
    EXPECT_FALSE(form->Owner().ActiveInHierarchy());
    // One press of Esc closes just the form and does not go on to the menu beneath it.
    EXPECT_TRUE(Manager->IsMenu(menu));
}

// OneLine is static, so no world or form is needed.
TEST(UIFeedBackLine, RepliesBecomeOneBoundedLine) {
    EXPECT_EQ(UIFeedBack::OneLine("ok"), "ok");
    EXPECT_EQ(UIFeedBack::OneLine("a\nb\tc\x7F"), "a\\nb\\tc\\x7F");
    const std::string longReply(5000, 'x');
    const std::string cut = UIFeedBack::OneLine(longReply);
    // The limit counts the reply's own bytes; the three dots come on top of it.
    EXPECT_EQ(cut, std::string(UIFeedBack::MAX_LOGGED_REPLY, 'x') + "...");
    // A cut never splits a character.
    std::string wide;
    // Each of these characters takes three bytes in UTF-8, 300 in all.
    for (int i = 0; i < 100; ++i)
        wide += "好";
    const std::string wideCut = UIFeedBack::OneLine(wide);
    EXPECT_LE(wideCut.size(), UIFeedBack::MAX_LOGGED_REPLY + 3);
    // Less the three dots, the length must be a multiple of three. Were the limit 200, 66 whole
    // characters or 198 bytes would stay, not 200 bytes with a broken last one.
    EXPECT_EQ((wideCut.size() - 3) % 3, 0u) << wideCut;
}

} // namespace
} // namespace rosters::test
