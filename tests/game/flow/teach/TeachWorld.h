#pragma once
// A scene with a tutorial built from JSON written in the test, teaching switched on, a store
// in memory, and stand-ins for the overlay and the screen manager that write down what the
// runner asks of them.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/store/Store.h"
#include "game/flow/teach/TeachContent.h"
#include "game/flow/teach/TeachLogic.h"
#include "game/flow/teach/TeachManager.h"
#include "game/flow/teach/TeachOverlay.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/Reporter.h"
#include "tests/support/EngineTest.h"

namespace teach::test {

using Json = TeachContent::Json;

// A document of scripts that start at once.
inline Json Scripts(Json logics) {
    return Json{{"AutoStartTeach", true}, {"teachLogics", std::move(logics)}};
}

// The overlay as the runner sees it: the panel kinds asked for, in order, and closes.
class OverlayStandIn : public TeachOverlay {
public:
    std::vector<int> Shown;
    int Closed = 0;
    void SetStep(int Type) override { Shown.push_back(Type); }
    void OnClickClose() override {
        ++Closed;
        Owner().SetActive(false);
    }
};

class TeachWorld : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zv::Store::Instance().OpenInMemory();
        ClientStaticConfig config;
        config.EnableTeaching = true;
        ClientStaticConfig::SetInstance(config);
        TeachManager::SetScreens(ScreensStandIn());
        TeachManager::SetStepLog(false);
        Reporter::SetSink([this](std::string_view ev, std::string_view label) {
            Events.push_back(std::string(ev) + ":" + std::string(label));
        });
    }
    void TearDown() override {
        Reporter::SetSink({});
        TeachManager::SetScreens({});
        EngineTest::TearDown();
        ClientStaticConfig::ResetInstance();
    }

    TeachScreens ScreensStandIn() {
        TeachScreens s;
        s.CurrentMenuID = [this] { return CurrentMenu; };
        s.OpenUI = [this](int id) { Opened.push_back(id); };
        s.CloseUI = [this](int id) { ClosedMenus.push_back(id); };
        s.MenuIDOf = [this](zv::GameObject& obj) -> std::optional<int> {
            if (obj.Name() == "Screen") return ScreenObjectKind;
            return std::nullopt;
        };
        return s;
    }

    // The tutorial of the document, its overlay template making the stand-in.
    TeachManager* Build(const Json& doc) {
        zv::GameObject* root = TeachContent::Build(doc);
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        TeachManager* m = root->GetComponent<TeachManager>();
        m->UITeach = [this](zv::Transform*) {
            ++OverlaysMade;
            zv::GameObject* o = zv::GameObject::Create("UITeach");
            Overlay = o->AddComponent<OverlayStandIn>();
            return o;
        };
        return m;
    }

    static int Local(int i) { return TeachManager::Instance()->LocalTeachData[static_cast<std::size_t>(i)]; }
    static int Global(int i) {
        return TeachManager::Instance()->GlobalTeachData[static_cast<std::size_t>(i)];
    }
    static void Report(TeachWaitEvent kind, std::string_view name, zv::GameObject* obj = nullptr) {
        TeachManager::ReportTeachOver(obj, kind, name);
    }

    std::optional<int> CurrentMenu;
    int ScreenObjectKind = 13;
    std::vector<int> Opened;
    std::vector<int> ClosedMenus;
    std::vector<std::string> Events;
    int OverlaysMade = 0;
    OverlayStandIn* Overlay = nullptr;
};

} // namespace teach::test
