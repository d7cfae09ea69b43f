// The tutorial overlay: which panel shows, the pop-in, its button, and the screen manager as
// the tutorial reaches it.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/widgets/Button.h"
#include "game/flow/teach/TeachLogic.h"
#include "game/ui/menus/UIManagers.h"
#include "tests/game/ui/teach/TeachUiWorld.h"

namespace teachui::test {
namespace {

using Json = nlohmann::ordered_json;

// Works on a small fixture with three panels, First, Bare and Second, of which two share a kind.
// Until SetStep is called they stand as the asset left them.
class UITeachTest : public TeachUiWorld {
protected:
    void SetUp() override {
        TeachUiWorld::SetUp();
        root = Open(FIXTURES / "ui/TwinPanels.screen.json", "ui/TwinPanels.screen");
        ASSERT_NE(root, nullptr);
        teach = root->GetComponent<UITeach>();
        ASSERT_NE(teach, nullptr);
        // Lets the components start before a test calls SetStep.
        Frame();
    }
    static float ScaleOf(zv::GameObject* obj) { return obj->GetTransform().LocalScale().x; }

    zv::GameObject* root = nullptr;
    UITeach* teach = nullptr;
};

TEST_F(UITeachTest, TheLastPanelOfTheKindShowsWithItsFirstClipTextAndFingerPoppingIn) {
    teach->SetStep(static_cast<int>(UITeach::TeachStepType::购买武器));
    EXPECT_EQ(teach->curStep, 2);
    EXPECT_FALSE(Shows(*root, "First/Content"));
    EXPECT_FALSE(Shows(*root, "Bare/Content"));
    EXPECT_TRUE(Shows(*root, "Second/Content"));
    EXPECT_TRUE(Shows(*root, "Second/Clip/A"));
    EXPECT_FALSE(Shows(*root, "Second/Clip/B"));
    EXPECT_TRUE(Shows(*root, "Second/Content/T0"));
    EXPECT_FALSE(Shows(*root, "Second/Content/T1"));
    EXPECT_TRUE(Shows(*root, "Second/Content/F0"));
    EXPECT_FALSE(Shows(*root, "Second/Content/F1"));
    EXPECT_EQ(zv::RectTransform::Of(*At(*root, "Second/Content/F0"))->AnchoredPosition(), zv::Vec2(30, -40))
        << "the first finger stays where it stands";

    zv::GameObject* text = At(*root, "Second/Content/T0");
    // Read with no frame in between: SetStep itself puts the text at 0, so it never flashes at
    // full size before it grows.
    EXPECT_EQ(ScaleOf(text), 0.0f);
    zv::Time::SetTimeScale(0); // the pop-in runs in real time, also while the game is paused
    // After 7 frames the text is past half its size, and after 17 in all it has arrived. Both
    // readings are taken with the game's time stopped.
    Frames(7);
    EXPECT_GT(ScaleOf(text), 0.5f);
    Frames(10);
    EXPECT_FLOAT_EQ(ScaleOf(text), 1.0f);
    zv::Time::SetTimeScale(1);
}

TEST_F(UITeachTest, ElementsOfTheShownPanelCanBeSwitched) {
    // The three setters below act on the panel that is showing, so a kind has to be set first.
    teach->SetStep(3);
    teach->SetChangeText(1);
    teach->SetChangeClip(1);
    // Chooses the finger and moves it in one call: F0 goes away, F1 appears, and of the three
    // coordinates the first two become its anchored position.
    teach->SetFingerPos(1, {-120, 200, 0});
    EXPECT_FALSE(Shows(*root, "Second/Content/T0"));
    EXPECT_TRUE(Shows(*root, "Second/Content/T1"));
    EXPECT_TRUE(Shows(*root, "Second/Clip/B"));
    EXPECT_FALSE(Shows(*root, "Second/Content/F0"));
    EXPECT_EQ(zv::RectTransform::Of(*At(*root, "Second/Content/F1"))->AnchoredPosition(),
              zv::Vec2(-120, 200));
    teach->SetChangeText(2); // outside the list: nothing changes
    EXPECT_TRUE(Shows(*root, "Second/Content/T1"));
}

TEST_F(UITeachTest, AKindWithoutAPanelShowsNothingAndIsToldOnce) {
    // Shows a panel first, so that the unknown kind has something to hide.
    teach->SetStep(3);
    // The capture spans both calls; two calls and one line prove that the kind is remembered once
    // told.
    zv::Log::Capture log;
    teach->SetStep(5);
    teach->SetStep(5);
    for (const char* panel : {"First/Content", "Bare/Content", "Second/Content", "Second/Clip", "Btn"})
        EXPECT_FALSE(Shows(*root, panel)) << panel;
    EXPECT_EQ(log.Count("no tutorial panel of kind 5"), 1u);

    // The shared button was hidden along with the panels and has to come back with the next kind
    // that has one. Empty lists must not be indexed for a first clip, text or finger.
    teach->SetStep(0); // a panel with no clips, texts or fingers
    EXPECT_TRUE(Shows(*root, "Bare/Content"));
    EXPECT_TRUE(Shows(*root, "Btn"));
}

TEST_F(UITeachTest, ACopiedOverlayWorksOnItsOwnPanels) {
    // Copied before any SetStep, so in the original both First and Second are still showing; that
    // is what the checks below rely on.
    zv::GameObject* copy = zv::UiTree::Instantiate(*root, root->GetTransform().Parent(), "Copy");
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<UITeach>();
    ASSERT_NE(copied, nullptr);
    // The copy must carry its own three panels. References still bound to the original would pass
    // this count, but they would switch the wrong objects below.
    ASSERT_EQ(copied->Steps.size(), 3u);
    Frame();
    copied->SetStep(3);
    EXPECT_TRUE(Shows(*copy, "Second/Content/T0"));
    EXPECT_TRUE(Shows(*root, "First/Content")) << "the original's panels are untouched";
    EXPECT_TRUE(Shows(*root, "Second/Content"));
    EXPECT_FALSE(Shows(*copy, "First/Content"));
}

TEST_F(UITeachTest, TheButtonWithoutATutorialDoesNothing) {
    // The button reports to the tutorial, so this case depends on none having been made.
    ASSERT_EQ(TeachManager::Instance(), nullptr);
    teach->SetStep(3);
    // Opened after SetStep so that it hears the button alone.
    zv::Log::Capture log;
    teach->Button->OnClick.Invoke();
    teach->OnClickButton();
    EXPECT_TRUE(log.Lines().empty());
}

// The shipped overlay made by the tutorial from its screen asset: tapping its button, which
// the pointer selects, releases a wait for that button.
TEST_F(UITeachTest, TappingTheOverlaysButtonReleasesAWaitForIt) {
    // Removes the fixture's canvas at once, so that the button found and tapped later belongs to
    // the shipped overlay. From here on root and teach must not be used.
    zv::GameObject::DestroyImmediate(&root->GetTransform().Parent()->Owner());
    // The logic runs while local 0 is 0, and its first step sets that to 1, so it cannot start a
    // second time. The step after the wait sets local 1, which therefore stays 0 until the tap has
    // released the wait.
    const Json doc = Json::parse(R"({"AutoStartTeach": true, "UITeach": "UITeach", "teachLogics": [
        {"name": "Tap", "mCondition": [{"Type": "Local", "m_Index": 0, "m_Operate": "等于", "m_Value": 0}],
         "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1}, {"Type": "TeachStep", "m_Value": 2},
                   {"Type": "WaitTeachOver", "m_Value": 6, "m_String": "BtnTeach"},
                   {"Type": "Local", "m_Index": 1, "m_Value": 1}, {"Type": "CloseTeach"}]}]})");
    ASSERT_NE(TeachContent::Build(doc), nullptr);
    zv::HeadlessDriver driver;
    driver.RunFrames(2);
    TeachManager* m = TeachManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->CurTeachUI);
    // Still running means that the logic stands at its wait, so the tap is what moves it on.
    ASSERT_TRUE(m->IsRunning);
    zv::GameObject* button = zv::UiAssetContext::FindPath(*m->CurTeachUI.Get(), "BtnTeach");
    ASSERT_NE(button, nullptr);
    driver.RunFrames(20); // popped in
    // The position is taken after the pop-in, when the button stands where it will be hit, and the
    // tap is set for the next frame to run.
    driver.ScriptTap(driver.FramesRun(), zv::RectTransform::Of(*button)->ScreenPosition());
    driver.RunFrames(3);
    EXPECT_EQ(m->LocalTeachData[1], 1);
    EXPECT_FALSE(m->CurTeachUI->ActiveSelf()) << "closed";
}

TEST_F(UITeachTest, TheTutorialOpensClosesAndSeesTheGamesScreens) {
    UIManagers* manager = UIManagers::Create();
    Frame();
    UIMenuBase* toast = nullptr;
    // Loads the toast beforehand to have a pointer to compare with the screens that the tutorial
    // opens.
    manager->GetMenu<UIMenuBase>(UIMenuBase::MenuType::MenuToast, [&](UIMenuBase* m) { toast = m; });
    Frames(2);
    ASSERT_NE(toast, nullptr);
    // The first logic opens kind 12, the toast, and then two kinds that have no screen here. The
    // second starts once kind 12 is current, waits for a report about that screen and then closes
    // it. Locals 0 and 1 keep each from running twice.
    const Json doc = Json::parse(R"({"AutoStartTeach": true, "teachLogics": [
        {"name": "Open", "mCondition": [{"Type": "Local", "m_Index": 0, "m_Operate": "等于", "m_Value": 0}],
         "mStep": [{"Type": "Local", "m_Index": 0, "m_Value": 1}, {"Type": "OpenUI", "m_Value": 12},
                   {"Type": "OpenUI", "m_Value": 4}, {"Type": "OpenUI", "m_Value": 99}]},
        {"name": "Seen", "mCondition": [{"Type": "OpenUI", "m_Index": 12}, {"Type": "Local", "m_Index": 1, "m_Operate": "等于", "m_Value": 0}],
         "mStep": [{"Type": "Local", "m_Index": 1, "m_Value": 1},
                   {"Type": "WaitTeachOver", "m_Value": 9, "m_Index": 12}, {"Type": "CloseUI", "m_Value": 12}]}]})");
    ASSERT_NE(TeachContent::Build(doc), nullptr);
    Frame();
    EXPECT_EQ(manager->GetCurrentMenu(), toast) << "unregistered kinds are skipped";
    // One overlay and not three: the kinds 4 and 99 left no empty entry behind.
    EXPECT_EQ(manager->menuOverlays.size(), 1u);
    TeachManager* m = TeachManager::Instance();
    EXPECT_EQ(m->LocalTeachData[1], 1) << "the open screen's kind is the current one";
    // The event is the right one but comes from the tutorial's own object, so the wait must go on.
    // The same event from the toast then ends it, which shows that the sender decides.
    TeachManager::ReportTeachOver(&m->Owner(), TeachWaitEvent::打开UI, "");
    EXPECT_TRUE(m->IsRunning) << "an object that carries no screen";
    TeachManager::ReportTeachOver(&toast->Owner(), TeachWaitEvent::打开UI, "");
    EXPECT_FALSE(m->IsRunning);
    Frame();
    EXPECT_EQ(manager->GetCurrentMenu(), nullptr) << "closed by the tutorial";
}

TEST(UITeachAsset, TheShippedOverlayHasAPanelOfEveryKindAndItsTextsInEveryLanguage) {
    const Json asset = Json::parse(ReadFile(CONTENT / "ui/UITeach.screen.json"));
    std::set<int> kinds;
    std::set<std::string> terms;
    // Holds pointers into the parsed asset, which stays unchanged during the walk; they remain
    // good while the vector grows.
    std::vector<const Json*> todo{&asset["root"]};
    while (!todo.empty()) {
        // Bound to the element itself and not to the vector's slot, so it outlives the pop below.
        const Json& e = *todo.back();
        todo.pop_back();
        // value() hands back a copy, or the empty array for an element without components. The
        // copy ends with the loop, so what is kept from it is stored by value.
        for (const Json& c : e.value("components", Json::array())) {
            if (c["kind"] == "UITeachItem") {
                // insert reports false for a kind seen before, so a second panel of the same kind
                // fails here, where the set alone would hide it.
                EXPECT_TRUE(kinds.insert(c["Type"].get<int>()).second) << c["Type"];
            }
            if (c["kind"] == "UiLocalizedText") terms.insert(c["term"].get<std::string>());
        }
        // The children are reached through e and not through value(), because pointers into a copy
        // would not last. The check comes first, as reading a missing key of a constant object is
        // not allowed.
        if (e.contains("children"))
            for (const Json& child : e["children"])
                todo.push_back(&child);
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // Counts different terms; one used by several panels counts once. A new text in the overlay
    // changes this number.
    EXPECT_EQ(terms.size(), 8u);
    int languages = 0;
    for (const auto& file : fs::directory_iterator(CONTENT / "texts")) {
        // Every entry of the folder is parsed as a language, so nothing but text files may lie
        // there. A missing term reads as an empty string and fails like an empty translation.
        const Json texts = Json::parse(ReadFile(file.path()));
        for (const std::string& term : terms)
            EXPECT_FALSE(texts.value(term, std::string()).empty()) << file.path().filename() << " " << term;
        ++languages;
    }
    // Also keeps the loop honest: an empty folder would pass the checks above without testing
    // anything. A new language has to be counted here.
    EXPECT_EQ(languages, 13);
}

} // namespace
} // namespace teachui::test
