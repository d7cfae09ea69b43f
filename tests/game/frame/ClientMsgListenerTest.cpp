/*
 * Checks the static message registry, in which listeners are chained under a ClientListenerType
 * key and called in the order they were added. AddListener returns a handle, and the same key and
 * handle are needed to take the listener out again. The first callback under a key fixes the
 * callback type of its chain, and a key lives only as long as its chain has a listener. Since the
 * registry is shared by the whole process, every test starts and ends with it cleared.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/frame/ClientMsgListener.h"
#include "tests/support/EngineTest.h"

namespace {

class ClientMsgListenerTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Listeners left by an earlier test would be called here as well and upset the counts.
        ClientMsgListener::Clear();
    }
    void TearDown() override {
        // The callbacks capture locals of the test body by reference, and those locals are gone by
        // now, so none may stay registered.
        ClientMsgListener::Clear();
        EngineTest::TearDown();
    }
};

TEST_F(ClientMsgListenerTest, SendsInOrderAndDropsTheKeyWhenItsChainEmpties) {
    std::vector<std::string> calls;
    auto a = ClientMsgListener::AddListener<const std::any&>(
        ClientListenerType::ChangeDiamond,
        [&](const std::any& arg) { calls.push_back(arg.has_value() ? "A:value" : "A:empty"); });
    auto b = ClientMsgListener::AddListener<const std::any&>(
        ClientListenerType::ChangeDiamond,
        [&](const std::any& arg) { calls.push_back(arg.has_value() ? "B:value" : "B:empty"); });
    ASSERT_TRUE(a && b);

    // A message sent without an argument still reaches each listener, which gets an empty std::any
    // and has to test has_value before casting.
    ClientMsgListener::SendMessage(ClientListenerType::ChangeDiamond);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:empty", "B:empty"}));

    EXPECT_TRUE(ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, a));
    // The key outlasts the first removal because B is still in the chain; it goes with the last
    // one.
    EXPECT_TRUE(ClientMsgListener::HasKey(ClientListenerType::ChangeDiamond));
    EXPECT_TRUE(ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, b));
    EXPECT_FALSE(ClientMsgListener::HasKey(ClientListenerType::ChangeDiamond));

    calls.clear();
    // Sending to a key with no chain is allowed and calls nobody.
    ClientMsgListener::SendMessage(ClientListenerType::ChangeDiamond);
    EXPECT_TRUE(calls.empty());

    // A second removal after the key has gone is the first remove error.
    zv::Log::Capture capture;
    std::string error;
    EXPECT_FALSE(ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, a, &error));
    EXPECT_EQ(error, "移除监听错误：ChangeDiamond没有时间码");
    EXPECT_TRUE(capture.Contains("移除监听错误：ChangeDiamond没有时间码"));
}

TEST_F(ClientMsgListenerTest, TheArgumentReachesTheListener) {
    std::string got;
    ClientMsgListener::AddListener<const std::any&>(
        ClientListenerType::UpgradeWeapon,
        [&](const std::any& arg) { got = std::any_cast<std::string>(arg); });
    // The std::string has to be spelled out: std::any keeps the exact type it is given, so a bare
    // literal would be stored as a const char* and the listener's any_cast would throw.
    ClientMsgListener::SendMessage(ClientListenerType::UpgradeWeapon, std::string("Txt_Weapon_Name_Stick"));
    EXPECT_EQ(got, "Txt_Weapon_Name_Stick");
    // Another key reaches nobody.
    got.clear();
    ClientMsgListener::SendMessage(ClientListenerType::UpgradeCharacter, std::string("x"));
    EXPECT_TRUE(got.empty());
}

TEST_F(ClientMsgListenerTest, ACallbackOfAnotherTypeIsRefusedAndTheChainIsUnchanged) {
    int untypedCalls = 0, typedCalls = 0;
    // Without a template argument the callback takes const std::any&, which fixes the type of this
    // chain.
    auto untyped = ClientMsgListener::AddListener(ClientListenerType::ChangeDiamond,
                                                  [&](const std::any&) { ++untypedCalls; });
    zv::Log::Capture capture;
    std::string error;
    auto typed = ClientMsgListener::AddListener<std::string>(
        ClientListenerType::ChangeDiamond, [&](std::string) { ++typedCalls; }, &error);
    // A refused listener yields a handle that tests false, so callers can see the failure without
    // reading the error text.
    EXPECT_FALSE(typed);
    EXPECT_EQ(error, "尝试为事件ChangeDiamond添加不同类型的委托EventCallBack<string>");
    EXPECT_EQ(capture.Count("尝试为事件ChangeDiamond添加不同类型的委托"), 1u);

    ClientMsgListener::SendMessage(ClientListenerType::ChangeDiamond);
    EXPECT_EQ(untypedCalls, 1);
    EXPECT_EQ(typedCalls, 0);

    // Removing a typed callback from the untyped chain is the third remove error; nothing leaves.
    auto typedElsewhere =
        ClientMsgListener::AddListener<std::string>(ClientListenerType::UpgradeWeapon, [](std::string) {});
    ASSERT_TRUE(typedElsewhere);
    EXPECT_FALSE(
        ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, typedElsewhere, &error));
    EXPECT_EQ(error,
              "移除监听错误：尝试为事件ChangeDiamond移除不同的类型的委托，移除的对象为EventCallBack<string>");
    // The count goes from 1 to 2, so the refused removal took nothing out of the chain.
    ClientMsgListener::SendMessage(ClientListenerType::ChangeDiamond);
    EXPECT_EQ(untypedCalls, 2);

    // A typed chain is never sent to.
    ClientMsgListener::SendMessage(ClientListenerType::UpgradeWeapon, std::string("x"));
    // The untyped handle still works after both refusals.
    EXPECT_TRUE(ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, untyped));
}

TEST_F(ClientMsgListenerTest, AListenerMayRemoveItselfWhileBeingCalled) {
    std::vector<int> calls;
    // The handle is declared before the callback that captures it by reference. AddListener
    // assigns it before any message is sent, so the callback removes the right listener.
    ClientMsgHandle self;
    self = ClientMsgListener::AddListener<const std::any&>(
        ClientListenerType::ChangeDiamond, [&](const std::any&) {
            calls.push_back(1);
            ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, self);
        });
    ClientMsgListener::AddListener<const std::any&>(ClientListenerType::ChangeDiamond,
                                                    [&](const std::any&) { calls.push_back(2); });
    ClientMsgListener::SendMessage(ClientListenerType::ChangeDiamond);
    ClientMsgListener::SendMessage(ClientListenerType::ChangeDiamond);
    // The first send calls both, although listener 1 leaves the chain during its own call; the
    // second send reaches only listener 2. A send that walked the live chain carelessly could skip
    // 2 in the first round.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

} // namespace

namespace {

TEST_F(ClientMsgListenerTest, AStaleOrForeignHandleNeverRemovesAnotherScreensListener) {
    int diamondCalls = 0;
    int weaponCalls = 0;
    auto first = ClientMsgListener::AddListener(ClientListenerType::ChangeDiamond, [](const std::any&) {});
    ASSERT_TRUE(ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, first));
    // The key's chain emptied and is made again by another screen.
    auto other = ClientMsgListener::AddListener(ClientListenerType::ChangeDiamond,
                                                [&](const std::any&) { ++diamondCalls; });
    auto weapon = ClientMsgListener::AddListener(ClientListenerType::UpgradeWeapon,
                                                 [&](const std::any&) { ++weaponCalls; });
    // Ids are not used again, neither when a key's chain is rebuilt nor under another key. That is
    // what keeps the removals below from hitting the wrong listener.
    EXPECT_NE(other.Id, first.Id);
    EXPECT_NE(weapon.Id, other.Id);

    // Removing the first screen's handle again, or a weapon handle from the diamond key, takes
    // nothing away.
    ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, first);
    // Both chains take const std::any&, so the type check can't refuse this handle; only its id
    // tells the two listeners apart.
    ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, weapon);
    ClientMsgListener::SendMessage(ClientListenerType::ChangeDiamond);
    ClientMsgListener::SendMessage(ClientListenerType::UpgradeWeapon);
    EXPECT_EQ(diamondCalls, 1);
    EXPECT_EQ(weaponCalls, 1);
    // The rightful handle still works and empties the chain, which shows that nothing else had
    // been left under the key.
    EXPECT_TRUE(ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, other));
    EXPECT_FALSE(ClientMsgListener::HasKey(ClientListenerType::ChangeDiamond));
}

} // namespace
