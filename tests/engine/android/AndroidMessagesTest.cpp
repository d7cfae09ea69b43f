/*
 * Checks the queue that carries named text messages from Send to the handlers registered for an
 * object and method. Sending only queues; handlers run inside Deliver, which the fixture's Frame
 * calls after advancing the clock by a sixtieth of a second. Handlers made by Record append
 * "tag:text" to one shared list, so a single comparison covers both order and content. The
 * Receiver that Register returns owns the registration, so a test keeps it in a variable for as
 * long as messages should arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/AndroidMessages.h"
#include "engine/android/JavaException.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace zv {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class AndroidMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Time::Reset();
        // Queue and clock are shared by the whole process, so both are reset before and after a
        // test.
        AndroidMessages::Reset();
    }
    void TearDown() override {
        AndroidMessages::Reset();
        Time::Reset();
    }
    // One frame's worth of the main loop's part: the clocks advance, then delivery.
    void Frame() {
        Time::BeginFrame(FRAME);
        AndroidMessages::Deliver();
    }
    // The handler writes into this fixture through `this`, so its registration must end before the
    // fixture does; receivers held as locals of a test body do.
    AndroidMessages::Handler Record(std::string tag) {
        return [this, tag](std::string_view text) { Got.push_back(tag + ":" + std::string(text)); };
    }
    std::vector<std::string> Got;
};

TEST_F(AndroidMessagesTest, DeliversInSendOrderByTheRealClockWhileTimeStandsStill) {
    auto r = AndroidMessages::Register("CSJRewardADMgr",
                                       {{"TTADLoadOk", Record("ok")}, {"TTADLoadFail", Record("fail")}});
    Time::SetTimeScale(0); // paused: delivery still goes by real time
    // Sent first but due last, which shows that the due time comes before the order of sending.
    AndroidMessages::Send("CSJRewardADMgr", "TTADLoadFail", "late", 0.1);
    AndroidMessages::Send("CSJRewardADMgr", "TTADLoadOk", "first");
    AndroidMessages::Send("CSJRewardADMgr", "TTADLoadFail", "40001");
    EXPECT_TRUE(Got.empty()) << "nothing is delivered before the frame's delivery point";

    Frame();
    EXPECT_EQ(Got, (std::vector<std::string>{"ok:first", "fail:40001"}));
    for (int i = 0; i < 4; ++i)
        Frame(); // 5 frames = 0.083 s
    EXPECT_EQ(Got.size(), 2u);
    Frame(); // 6 frames = 0.1 s
    ASSERT_EQ(Got.size(), 3u);
    EXPECT_EQ(Got.back(), "fail:late");
    EXPECT_EQ(AndroidMessages::Pending(), 0u);
}

TEST_F(AndroidMessagesTest, AMessageSentDuringDeliveryWaitsForTheNextFrame) {
    AndroidMessages::Receiver r;
    r = AndroidMessages::Register("Obj", {{"Ping",
                                           [&](std::string_view) {
                                               Got.push_back("ping");
                                               AndroidMessages::Send("Obj", "Pong");
                                           }},
                                          {"Pong", Record("pong")}});
    AndroidMessages::Send("Obj", "Ping");
    AndroidMessages::Send("Obj", "Pong", "a", 0.05); // waits, and keeps its place ahead of the reply
    Frame();
    EXPECT_EQ(Got, (std::vector<std::string>{"ping"}));
    // Still waiting are the delayed "a" and the reply sent from inside the handler. The reply has
    // no delay and goes out in the second frame, ahead of "a", which needs three (3 / 60 = 0.05
    // s).
    EXPECT_EQ(AndroidMessages::Pending(), 2u);
    Frame();
    Frame();
    Frame(); // 0.05 s
    EXPECT_EQ(Got, (std::vector<std::string>{"ping", "pong:", "pong:a"}));
}

TEST_F(AndroidMessagesTest, OnlyWhitelistedMethodsAreReachedAndStrangersAreLoggedWithoutTheirText) {
    auto r = AndroidMessages::Register("HuaWeiAccount", {{"LoginFail", Record("fail")}});
    Log::Capture capture;
    AndroidMessages::Send("HuaWeiAccount", "SetActive", "secret-1");
    AndroidMessages::Send("Nobody", "LoginFail", "secret-2");
    AndroidMessages::Send("HuaWeiAccount", "LoginFail", "8");
    Frame();
    EXPECT_EQ(Got, (std::vector<std::string>{"fail:8"}));
    // One line for each of the two strays: a known object with an unlisted method, and an unknown
    // object with a method that is listed elsewhere. Both texts start with "secret", so one search
    // below covers them.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.Contains("HuaWeiAccount.SetActive"));
    EXPECT_TRUE(capture.Contains("Nobody.LoginFail"));
    EXPECT_FALSE(capture.Contains("secret"));
}

TEST_F(AndroidMessagesTest, AThrowingHandlerIsLoggedAndDeliveryGoesOn) {
    // Two unrelated exception types, so delivery has to catch more than Java errors. The third
    // message proves that the queue goes on after each.
    auto r = AndroidMessages::Register(
        "TapLogin",
        {{"Boom", [](std::string_view) { throw JavaException("java.lang.NullPointerException"); }},
         {"Bad", [](std::string_view) { throw std::runtime_error("broken"); }},
         {"LoginSuccess", Record("ok")}});
    Log::Capture capture;
    AndroidMessages::Send("TapLogin", "Boom");
    AndroidMessages::Send("TapLogin", "Bad");
    AndroidMessages::Send("TapLogin", "LoginSuccess");
    Frame();
    EXPECT_EQ(Got, (std::vector<std::string>{"ok:"}));
    EXPECT_EQ(capture.Count("TapLogin.Boom"), 1u);
    EXPECT_TRUE(capture.Contains("NullPointerException"));
    EXPECT_EQ(capture.Count("TapLogin.Bad"), 1u);
}

TEST_F(AndroidMessagesTest, ReceiversComeAndGoEvenFromInsideAHandler) {
    AndroidMessages::Receiver a = AndroidMessages::Register("Obj", {{"M", Record("a")}});
    // Declared before it is assigned because its own handler captures it by reference and drops it
    // while that handler is running. The handler touches nothing it captured after the Drop.
    AndroidMessages::Receiver b;
    b = AndroidMessages::Register("Obj", {{"M", [&](std::string_view t) {
                                               Got.push_back("b:" + std::string(t));
                                               b.Drop(); // destroys itself on its first message
                                           }}});
    AndroidMessages::Send("Obj", "M", "1");
    AndroidMessages::Send("Obj", "M", "2");
    Frame();
    // Message 1 reaches both receivers in the order they registered. By message 2, in the same
    // delivery, b is gone and a alone gets it.
    EXPECT_EQ(Got, (std::vector<std::string>{"a:1", "b:1", "a:2"}));
    EXPECT_FALSE(b.Registered());

    {
        // Moving hands the registration over, so it ends with this inner scope and not with `a`.
        // Message 3 then finds nobody and is logged as a stray.
        AndroidMessages::Receiver moved = std::move(a);
        EXPECT_TRUE(moved.Registered());
    } // gone with its last owner
    Log::Capture capture;
    AndroidMessages::Send("Obj", "M", "3");
    Frame();
    EXPECT_EQ(Got.size(), 3u);
    EXPECT_TRUE(capture.Contains("Obj.M"));
}

} // namespace
} // namespace zv
