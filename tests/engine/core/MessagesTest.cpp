/*
 * Checks calling component methods by registered name, at once through SendMessage and after a
 * delay through InvokeLater. Receivers register their handlers in Awake and write each call into
 * the shared log, while captures count the lines written when a name finds no target. The delayed
 * tests step frames to pass the due time and then check what ran, in which order, and what is
 * still pending.
 */
#include <gtest/gtest.h>

#include "ObjectsFixture.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/Messages.h"

namespace zv::test {
namespace {

// Registers its methods by name, as a game component does.
struct Receiver : Component {
    std::vector<std::string>* Log;
    std::string Tag;
    Receiver(std::vector<std::string>& log, std::string tag) : Log(&log), Tag(std::move(tag)) {}
    void Awake() override {
        // Handlers come in two shapes, with a text argument and without. Both capture this, so
        // they may run only while the component lives.
        RegisterMethod("Show", [this](std::string_view arg) {
            Log->push_back(Tag + ".Show(" + std::string(arg) + ")");
        });
        RegisterMethod("ShowUIPage", [this] { Log->push_back(Tag + ".ShowUIPage"); });
    }
};

struct Deaf : Component {};

class MessagesTest : public ObjectsTest {};

TEST_F(MessagesTest, SendMessageReachesEveryComponentWithTheMethod) {
    GameObject* obj = GameObject::Create("TeachTexts");
    obj->AddComponent<Receiver>(log, "a");
    obj->AddComponent<Deaf>();
    obj->AddComponent<Receiver>(log, "b");
    Log::Capture cap;
    EXPECT_TRUE(SendMessage("TeachTexts", "Show", "tip1"));
    EXPECT_EQ(log, (std::vector<std::string>{"a.Show(tip1)", "b.Show(tip1)"}));
    EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(MessagesTest, UnknownObjectOrMethodLogsOneLineAndCallsNothing) {
    GameObject* obj = GameObject::Create("TeachTexts");
    obj->AddComponent<Receiver>(log, "a");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Receiver>(log, "h");
    hidden->SetActive(false);
    struct Case {
        const char* object;
        const char* method;
    };
    // The cases are an unknown object, a known object without the method, and an inactive object
    // that does have it. Each pass opens a new capture, so the count of one applies to each miss
    // separately.
    for (Case c : {Case{"Nobody", "Show"}, Case{"TeachTexts", "Vanish"}, Case{"Hidden", "Show"}}) {
        Log::Capture cap;
        EXPECT_FALSE(SendMessage(c.object, c.method, "x")) << c.object << "." << c.method;
        EXPECT_EQ(cap.Lines().size(), 1u) << c.object << "." << c.method;
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(MessagesTest, InvokeLaterRunsAfterScaledSecondsAndStandsStillAtScaleZero) {
    auto* r = GameObject::Create("UIMatchInfor")->AddComponent<Receiver>(log, "ui");
    ASSERT_TRUE(InvokeLater(r, "ShowUIPage", 0.5f));
    EXPECT_TRUE(IsInvoking(r, "ShowUIPage"));
    Frames(20); // 1/3 s
    EXPECT_TRUE(log.empty());
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(log.empty());
    Time::SetTimeScale(1);
    Frames(12); // 0.53 s of scaled time in all
    EXPECT_EQ(log, (std::vector<std::string>{"ui.ShowUIPage"}));
    EXPECT_FALSE(IsInvoking(r, "ShowUIPage"));
    // A further second shows that the call runs once and does not repeat.
    Frames(60);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MessagesTest, CancelInvokeDropsOnlyThatMethodOfThatComponent) {
    auto* a = GameObject::Create("a")->AddComponent<Receiver>(log, "a");
    auto* b = GameObject::Create("b")->AddComponent<Receiver>(log, "b");
    InvokeLater(a, "ShowUIPage", 0.1f);
    InvokeLater(a, "ShowUIPage", 0.2f);
    InvokeLater(a, "Show", 0.1f);
    InvokeLater(b, "ShowUIPage", 0.1f);
    CancelInvoke(a, "ShowUIPage");
    EXPECT_FALSE(IsInvoking(a, "ShowUIPage"));
    // Half a second passes both of the cancelled due times, so neither ShowUIPage call of a was
    // merely late. Show, invoked without an argument, receives an empty one.
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Show()", "b.ShowUIPage"}));
}

TEST_F(MessagesTest, DelayedCallsRunEarliestFirstAndDieWithTheirComponent) {
    auto* a = GameObject::Create("a")->AddComponent<Receiver>(log, "a");
    auto* b = GameObject::Create("b")->AddComponent<Receiver>(log, "b");
    InvokeLater(a, "ShowUIPage", 0.2f);
    InvokeLater(b, "ShowUIPage", 0.1f);
    InvokeLater(b, "Show", 0.5f);
    // The later call was scheduled first, so the log shows order by due time, not by scheduling.
    Frame(0.3f); // both of the first two fall due in one frame
    EXPECT_EQ(log, (std::vector<std::string>{"b.ShowUIPage", "a.ShowUIPage"}));
    GameObject::Destroy(&b->Owner());
    // The call to Show is still pending when its owner goes at the end of this frame; the count
    // falls to zero before its 0.5 seconds are up.
    Frame();
    EXPECT_EQ(DelayedCalls::Count(), 0u);
    Frames(60);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(MessagesTest, InvokingAnUnregisteredMethodLogsAndSchedulesNothing) {
    auto* d = GameObject::Create("d")->AddComponent<Deaf>();
    Log::Capture cap;
    EXPECT_FALSE(InvokeLater(d, "ShowUIPage", 1));
    EXPECT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(DelayedCalls::Count(), 0u);
}

} // namespace
} // namespace zv::test
