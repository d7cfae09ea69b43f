#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "android/AndroidSim.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/core/GameObject.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ADMgrListener.h"
#include "tests/support/EngineTest.h"

namespace ads_test {

// The advert manager and its listener on one object, as the boot scene holds them, over the
// simulated Java side (a release build unless a test says otherwise). Every event of the
// manager is recorded as "Event(code,message)".
class AdsRig : public zv::test::EngineTest {
protected:
    void SetUp() override {
        zv::AndroidMessages::Reset();
        zv::SetDevelopmentBuildOverride(false);
        Sim.Install();
        zv::GameObject* root = zv::GameObject::Create("Advertising");
        Mgr = root->AddComponent<ADMgr>();
        Listener = root->AddComponent<ADMgrListener>();
        Frame(); // both start
        Record(Mgr->OnADLoadOk, "OnADLoadOk");
        Record(Mgr->OnADLoadFail, "OnADLoadFail");
        Record(Mgr->OnADShow, "OnADShow");
        Record(Mgr->OnADClose, "OnADClose");
        Record(Mgr->OnADComplete, "OnADComplete");
        Record(Mgr->OnADClicked, "OnADClicked");
        Record(Mgr->OnADSkiped, "OnADSkiped");
    }
    void TearDown() override {
        EngineTest::TearDown();
        zv::AndroidMessages::Reset();
        Sim.Uninstall();
        zv::SetDevelopmentBuildOverride(std::nullopt);
    }

    // A fresh engine, registry and call log, with the same simulated Java side.
    void Restart() {
        zv::ResetEngine();
        Sim.Calls().Clear();
        Events.clear();
        SetUp();
    }

    void Record(ADEvent& event, std::string name) {
        event.Add([this, name](EADSDKType code, std::string_view msg) {
            Events.push_back(name + "(" + std::to_string(static_cast<int>(code)) + "," + std::string(msg) +
                             ")");
        });
    }

    // The calls of one method, by any class, each as its arguments' readable form.
    std::vector<std::string> CallsOf(std::string_view method) {
        std::vector<std::string> out;
        for (const auto& r : Sim.Calls().Records()) {
            if (r.Method != method) continue;
            std::string args;
            for (const auto& a : r.Args)
                args += (args.empty() ? "" : ", ") + a.ToString();
            out.push_back(args);
        }
        return out;
    }
    std::vector<std::string> Methods() {
        std::vector<std::string> out;
        for (const auto& r : Sim.Calls().Records())
            out.push_back(r.Method);
        return out;
    }

    // Enough frames for a load to be answered (the sim's loads take 0.2 s).
    static void UntilLoaded() { Frames(13); }

    zv::sim::AndroidSim Sim;
    ADMgr* Mgr = nullptr;
    ADMgrListener* Listener = nullptr;
    std::vector<std::string> Events;
};

} // namespace ads_test
