// The tutorial runner: its switch, its holding steps, its conditions, its reports and its
// steps on scene objects and screens.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/game/flow/teach/TeachWorld.h"

namespace teach::test {
namespace {

Json Doc(const char* logics) {
    return Scripts(Json::parse(logics));
}

// A component that counts the messages it gets.
class Counter : public zv::Component {
public:
    int Calls = 0;
    // SendMessage steps find the method by this registered name, so it must match the m_EventName
    // in the scripts.
    Counter() {
        RegisterMethod("Ping", [this] { ++Calls; });
    }
};

using TeachRunner = TeachWorld;

TEST_F(TeachRunner, TeachingOffSwitchesTheManagerOffAndReportsAreIgnored) {
    // The reset has to come after the set-up, which switches teaching on, and before Build(), so
    // the manager meets the setting as it starts.
    ClientStaticConfig::ResetInstance(); // EnableTeaching defaults to off
    TeachManager* m = Build(Doc(R"([{"name": "Wait", "mStep": [
        {"Type": "WaitTeachOver", "m_Value": 6, "m_String": "StartGame"},
        {"Type": "TeachStep", "m_Value": 2}]}])"));
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->Owner().ActiveSelf());
    EXPECT_EQ(TeachManager::Instance(), nullptr);
    Frames(3);
    // There is no manager instance now, and both kinds of report have to cope with that.
    Report(TeachWaitEvent::点击按钮, "StartGame");
    TeachManager::ReportWaitEvent("Anything");
    Frames(3);
    EXPECT_FALSE(m->IsRunning);
    EXPECT_TRUE(m->teachLogics.empty()) << "no script was ever started";
    EXPECT_EQ(OverlaysMade, 0);
}

TEST_F(TeachRunner, ADelayOfTwoSecondsHoldsEveryScriptFor120Frames) {
    TeachManager* m = Build(Doc(R"([
        {"name": "Delayer", "mCondition": [{"Type": "Local", "m_Index": 0, "m_Operate": "等于", "m_Value": 0}],
         "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1}, {"Type": "Delay", "m_Float": 2},
                   {"Type": "Local", "m_Index": 1, "m_Value": 1}]},
        {"name": "Other", "mCondition": [{"Type": "Local", "m_Index": 0, "m_Operate": "等于", "m_Value": 1}],
         "mStep": [{"Type": "Local", "m_Index": 2, "m_Value": 1}]}])"));
    ASSERT_NE(m, nullptr);
    // This frame sets flag 0 and reaches the delay. Two seconds at 60 frames a second are 120
    // frames, so the delay still holds after 119 more and ends on the next.
    Frame(); // the delay starts
    ASSERT_TRUE(m->IsRunning);
    Frames(119);
    EXPECT_TRUE(m->IsRunning) << "119 frames after the delay began";
    EXPECT_EQ(Local(1), 0) << "the delaying script is held";
    // The condition of the other script has held since flag 0 became 1, so nothing but the delay
    // keeps it back.
    EXPECT_EQ(Local(2), 0) << "so is every other script";
    Frame();
    EXPECT_FALSE(m->IsRunning);
    EXPECT_EQ(Local(1), 1) << "the script goes on with the step after the delay";
    // Both scripts go on in the very frame that ends the delay.
    EXPECT_EQ(Local(2), 1);
}

TEST_F(TeachRunner, ADelayCountsScaledTime) {
    TeachManager* m = Build(Doc(R"([{"name": "Delayer", "mCondition": [
        {"Type": "Local", "m_Index": 0, "m_Operate": "等于", "m_Value": 0}],
        "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1}, {"Type": "Delay", "m_Float": 1},
                  {"Type": "Local", "m_Index": 1, "m_Value": 1}]}])"));
    ASSERT_NE(m, nullptr);
    Frame();
    // At scale 0 no game time passes, so these 120 frames take nothing off the one-second delay
    // and the full 60 are still due afterwards.
    zv::Time::SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(m->IsRunning) << "a paused game holds the delay";
    zv::Time::SetTimeScale(1);
    Frames(60);
    EXPECT_EQ(Local(1), 1);
}

TEST_F(TeachRunner, AWaitForAButtonIsReleasedOnlyByThatReport) {
    TeachManager* m = Build(Doc(R"([{"name": "Waiter", "mCondition": [
        {"Type": "Local", "m_Index": 0, "m_Operate": "等于", "m_Value": 0}],
        "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1},
                  {"Type": "WaitTeachOver", "m_Value": 6, "m_String": "StartGame"},
                  {"Type": "Local", "m_Index": 1, "m_Value": 1}]}])"));
    ASSERT_NE(m, nullptr);
    Frame();
    TeachLogic* waiter = m->teachLogics.at(0).Get();
    ASSERT_TRUE(m->IsRunning);
    // The index is that of the waiting step, counted from 0, so the second step gives 1. Without a
    // wait it is -1.
    EXPECT_EQ(waiter->TeachWaitEventIndex, 1);

    zv::GameObject* other = zv::GameObject::Create("Shop");
    // Each of these differs from the wait in one respect, and none may release it.
    Report(TeachWaitEvent::移动角色, "StartGame"); // another kind
    Report(TeachWaitEvent::点击按钮, "Back");      // another button
    Report(TeachWaitEvent::点击按钮, "", other);   // another object
    Frames(5);
    EXPECT_TRUE(m->IsRunning);
    EXPECT_EQ(Local(1), 0);

    Report(TeachWaitEvent::点击按钮, "StartGame"); // the set-up page's start button
    // The release happens inside the report itself, before another frame runs.
    EXPECT_FALSE(m->IsRunning);
    EXPECT_EQ(waiter->TeachWaitEventIndex, -1);
    EXPECT_FALSE(waiter->TeachOverEvent);
    EXPECT_EQ(Local(1), 0) << "the script goes on at its next frame";
    Frame();
    EXPECT_EQ(Local(1), 1);
}

TEST_F(TeachRunner, WaitsForAPositionAScreenOrAButtonObjectAcceptWhatTheyAskFor) {
    zv::GameObject* target = zv::GameObject::Create("Target");
    target->GetTransform().SetPosition({100, 50, 0});
    zv::GameObject* player = zv::GameObject::Create("Player");
    zv::GameObject* screen = zv::GameObject::Create("Screen");
    zv::GameObject* button = zv::GameObject::Create("BtnTeach");
    struct Case {
        const char* Wait;
        TeachWaitEvent Kind;
        zv::GameObject* Obj;
        zv::Vec3 PlayerAt;
        bool Released;
    };
    const Case cases[] = {
        {R"({"m_Value": 2, "m_Obj": "Target"})",
         TeachWaitEvent::移动到指定位置,
         player,
         {100.6f, 50.6f, 0},
         true},
        {R"({"m_Value": 2, "m_Obj": "Target"})",
         TeachWaitEvent::移动到指定位置,
         player,
         {101, 50.5f, 0},
         false},
        {R"({"m_Value": 8, "m_Obj": "Target"})", TeachWaitEvent::跳跃到指定位置, player, {100, 49, 0}, true},
        {R"({"m_Value": 2, "m_Obj": "Target"})", TeachWaitEvent::移动到指定位置, nullptr, {}, false},
        {R"({"m_Value": 9, "m_Index": 13})", TeachWaitEvent::打开UI, screen, {}, true},
        {R"({"m_Value": 9, "m_Index": 3})", TeachWaitEvent::打开UI, screen, {}, false},
        {R"({"m_Value": 9, "m_Index": 13})", TeachWaitEvent::打开UI, player, {}, false},
        {R"({"m_Value": 6, "m_String": "BtnTeach"})", TeachWaitEvent::点击按钮, button, {}, true},
        {R"({"m_Value": 7})", TeachWaitEvent::击杀敌人, nullptr, {}, true},
    };
    for (const Case& c : cases) {
        Json wait = Json::parse(c.Wait);
        // The type is the same for every case, so the table holds just the fields that differ.
        wait["Type"] = "WaitTeachOver";
        Json logics = Json::array({Json{{"name", "Waiter"}, {"mStep", Json::array({wait})}}});
        TeachManager* m = Build(Scripts(logics));
        ASSERT_NE(m, nullptr) << c.Wait;
        Frame();
        ASSERT_TRUE(m->IsRunning) << c.Wait;
        // The player is moved before the report, because the distance is judged when the report
        // arrives.
        player->GetTransform().SetPosition(c.PlayerAt);
        // The name is left empty in every case, so the button case is accepted by the name of its
        // object.
        Report(c.Kind, "", c.Obj);
        // This is read before another frame, since a script without conditions would start over
        // and wait again.
        EXPECT_EQ(!m->IsRunning, c.Released) << c.Wait;
        // Destroying the manager at once takes its waiting script along, so the next case starts
        // with a manager of its own.
        zv::GameObject::DestroyImmediate(&m->Owner());
    }
}

// The tested value stands on the left: 4 is greater than 3. The range includes both ends, so 3 and
// 5 hold while 2 and 6 do not. The cast value 7 compares as false even with an equal number.
TEST_F(TeachRunner, ComparesByEveryOperator) {
    struct Case {
        OperateType Op;
        int Value;
        bool Holds;
    };
    // Against m_Value 3 and m_Value2 5.
    const Case cases[] = {
        {OperateType::等于, 3, true},
        {OperateType::等于, 4, false},
        {OperateType::大于, 4, true},
        {OperateType::大于, 3, false},
        {OperateType::小于, 2, true},
        {OperateType::小于, 3, false},
        {OperateType::大于等于, 3, true},
        {OperateType::大于等于, 2, false},
        {OperateType::小于等于, 3, true},
        {OperateType::小于等于, 4, false},
        {OperateType::不等于, 4, true},
        {OperateType::不等于, 3, false},
        {OperateType::区间内, 3, true},
        {OperateType::区间内, 5, true},
        {OperateType::区间内, 6, false},
        {OperateType::区间内, 2, false},
        {static_cast<OperateType>(7), 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TeachLogic::Compare(c.Value, c.Op, 3, 5), c.Holds)
            << OperateTypeName(c.Op) << " " << c.Value;
}

TEST_F(TeachRunner, AnOpenUIConditionHoldsOnlyForTheCurrentScreensKind) {
    TeachManager* m = Build(Doc(R"([{"name": "Shop", "mCondition": [{"Type": "OpenUI", "m_Index": 13}],
        "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1}]}])"));
    ASSERT_NE(m, nullptr);
    Frames(2);
    EXPECT_EQ(Local(0), 0) << "no screen open";
    CurrentMenu = 1;
    Frame();
    EXPECT_EQ(Local(0), 0) << "another screen";
    // Empty screens leave the runner without a callback to ask, and the condition must then fail
    // rather than call it.
    TeachManager::SetScreens({});
    Frame();
    EXPECT_EQ(Local(0), 0) << "no screen manager at all";
    TeachManager::SetScreens(ScreensStandIn());
    CurrentMenu = 13;
    Frame();
    EXPECT_EQ(Local(0), 1);
}

TEST_F(TeachRunner, AWaitEventConditionSeesANameOfferedThisFrameOnly) {
    TeachManager* m = Build(Doc(R"([{"name": "Rest", "mCondition": [
        {"Type": "WaitEvent", "m_Name": "EnterRest"}, {"Type": "Local", "m_Index": 0, "m_Operate": "等于", "m_Value": 0}],
        "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1}]}])"));
    ASSERT_NE(m, nullptr);
    // The first frame starts the scripts. A name reported before it would find none to take it.
    Frame();
    TeachManager::ReportWaitEvent("Other");
    Frame();
    EXPECT_EQ(Local(0), 0);
    TeachManager::ReportWaitEvent("EnterRest");
    // The report writes the name into the script at once, and the condition reads it there in the
    // next frame.
    EXPECT_EQ(m->teachLogics.at(0)->OnWaitEventName, "EnterRest");
    Frame();
    EXPECT_EQ(Local(0), 1);
    EXPECT_EQ(m->teachLogics.at(0)->OnWaitEventName, "") << "emptied at the end of the frame";
}

// Four frames give four calls: with no condition to stop it, the script runs its one step again in
// each frame.
TEST_F(TeachRunner, AScriptWithoutConditionsStartsOverEveryFrame) {
    zv::GameObject* target = zv::GameObject::Create("Bell");
    auto* counter = target->AddComponent<Counter>();
    TeachManager* m = Build(Doc(R"([{"name": "Loop", "mStep": [
        {"Type": "SendMessage", "m_String": "Bell", "m_EventName": "Ping"}]}])"));
    ASSERT_NE(m, nullptr);
    Frames(4);
    EXPECT_EQ(counter->Calls, 4);
}

// The missing object comes first, so the later message and flag show that the script passed over
// it. Flag 0 then ends the repeats, which is why three frames give one call.
TEST_F(TeachRunner, SendMessageReachesTheNamedObjectAndSkipsAMissingOne) {
    zv::GameObject* target = zv::GameObject::Create("Bell");
    auto* counter = target->AddComponent<Counter>();
    TeachManager* m = Build(Doc(R"([{"name": "Once", "mCondition": [
        {"Type": "Local", "m_Index": 0, "m_Operate": "等于", "m_Value": 0}],
        "mStep": [{"Type": "SendMessage", "m_String": "Nobody", "m_EventName": "Ping"},
                  {"Type": "SendMessage", "m_String": "Bell", "m_EventName": "Ping"},
                  {"Type": "Local", "m_Index": 0, "m_Value": 1}]}])"));
    ASSERT_NE(m, nullptr);
    zv::Log::Capture log;
    Frames(3);
    EXPECT_EQ(counter->Calls, 1);
    EXPECT_EQ(Local(0), 1) << "the missing object did not stop the script";
    // A missing object is an accepted case and leaves no line in the log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TeachRunner, StepsShowAndHideObjectsOpenAndCloseScreensAndReportTheEnd) {
    zv::GameObject* marker = zv::GameObject::Create("Marker");
    // The marker is hidden before the scripts are built, so the step has to find an inactive
    // object.
    marker->SetActive(false);
    TeachManager* m = Build(Doc(R"([{"name": "Steps", "mCondition": [
        {"Type": "Local", "m_Index": 0, "m_Operate": "等于", "m_Value": 0}],
        "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1},
                  {"Type": "ObjVisible", "m_Obj": "Marker", "m_Bool": true},
                  {"Type": "OpenUI", "m_Value": 4}, {"Type": "CloseUI", "m_Value": 9},
                  {"Type": "InputUIHide"}, {"Type": "FingerPos"}, {"Type": "UnLockWeapon"},
                  {"Type": "GameOver"}]}])"));
    ASSERT_NE(m, nullptr);
    // The second frame would repeat the steps if flag 0 did not stop them, and the lists below
    // would then hold two entries.
    Frames(2);
    EXPECT_TRUE(marker->ActiveSelf()) << "an inactive object named by a step is found";
    EXPECT_EQ(Opened, std::vector<int>{4});
    EXPECT_EQ(ClosedMenus, std::vector<int>{9});
    // The part after the colon is the event's label, which is empty here.
    EXPECT_EQ(Events, std::vector<std::string>{"TeachGameOver:"});
}

// A panel step does not hold its script, so both panels and the close between them pass in one
// frame.
TEST_F(TeachRunner, TheOverlayIsMadeOnceAndShowsThePanelsAskedFor) {
    TeachManager* m = Build(Doc(R"([{"name": "Panels", "mCondition": [
        {"Type": "Local", "m_Index": 0, "m_Operate": "等于", "m_Value": 0}],
        "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1}, {"Type": "TeachStep", "m_Value": 2},
                  {"Type": "CloseTeach"}, {"Type": "TeachStep", "m_Value": 5}]}])"));
    ASSERT_NE(m, nullptr);
    Frame();
    EXPECT_EQ(OverlaysMade, 1);
    ASSERT_NE(Overlay, nullptr);
    EXPECT_EQ(Overlay->Shown, (std::vector<int>{2, 5}));
    EXPECT_EQ(Overlay->Closed, 1);
    EXPECT_TRUE(Overlay->Owner().ActiveSelf()) << "shown again after the close";
}

TEST_F(TeachRunner, DestroyAllEndsTheWaitsAndHidesAWaitedForPositionsMarker) {
    zv::GameObject* marker = zv::GameObject::Create("Marker");
    TeachManager* m = Build(Doc(R"([{"name": "Walk", "mStep": [
        {"Type": "WaitTeachOver", "m_Value": 2, "m_Obj": "Marker"}]}])"));
    ASSERT_NE(m, nullptr);
    Frame();
    // The reference is taken before DestroyAll() so that the script can still be looked at
    // afterwards.
    zv::Ref<TeachLogic> walk = m->teachLogics.at(0);
    ASSERT_EQ(walk->TeachWaitEventIndex, 0);
    m->DestroyAll();
    EXPECT_EQ(TeachManager::Instance(), nullptr);
    EXPECT_EQ(walk->TeachWaitEventIndex, -1);
    EXPECT_FALSE(marker->ActiveSelf());
    // The object is still there right after DestroyAll(), which lets the checks above read the
    // script. It goes with this frame, and the reference turns empty.
    Frame();
    EXPECT_FALSE(walk) << "the scripts go with the manager's object";
}

TEST_F(TeachRunner, StepLinesAreWrittenOnlyWhenAskedFor) {
    TeachManager* m = Build(Doc(R"([{"name": "Quiet", "mStep": [{"Type": "InputUIShow"}]}])"));
    ASSERT_NE(m, nullptr);
    zv::Log::Capture log;
    Frames(30);
    EXPECT_FALSE(log.Contains("RunIndex"));
    // The switch is static and outlives this test, which is why the fixture's set-up turns it off
    // again.
    TeachManager::SetStepLog(true);
    // One frame is enough, since the script has no conditions and runs its step anew in it.
    Frame();
    EXPECT_TRUE(log.Contains("Quiet RunIndex:1"));
}

// Any count would satisfy "at least 0", so the condition can fail here for no other reason than
// the missing run.
TEST_F(TeachRunner, AWeaponCountConditionFailsWithoutALocalRun) {
    TeachManager* m = Build(Doc(R"([{"name": "Armed", "mCondition": [
        {"Type": "WeaponCount", "m_Operate": "大于等于", "m_Value": 0}],
        "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1}]}])"));
    ASSERT_NE(m, nullptr);
    Frames(2);
    EXPECT_EQ(Local(0), 0);
}

} // namespace
} // namespace teach::test
