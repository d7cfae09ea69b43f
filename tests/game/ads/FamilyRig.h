#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/ads/AdsRig.h"

namespace ads_test {

using Strings = std::vector<std::string>;
using zv::sim::AdOutcome;

template <class T> bool CompletedFlag() {
    return T::Instance()->m_IsCompleted;
}

class FamilyTest;

// One step of a family's table: what the network does, the manager's events it makes, the
// adapter's completion flag after it, and the reward requests it queues.
struct Row {
    const char* Unit;
    int Code;
    std::function<void(FamilyTest&)> Act;
    Strings Want;
    bool (*Flag)();
    bool Completed;
    std::size_t RewardRequests;
};

class FamilyTest : public AdsRig {
public:
    // The unit fails its next load with the text.
    static std::function<void(FamilyTest&)> Fail(const char* text) {
        return [text](FamilyTest& t) { t.FailStep(text); };
    }
    // The unit loads afresh, then its advert is shown and ends as the outcome says.
    // frames: how long the advert is followed after the show.
    static std::function<void(FamilyTest&)> Show(AdOutcome outcome, bool click = false, int frames = 10) {
        return [outcome, click, frames](FamilyTest& t) { t.ShowStep(outcome, click, frames); };
    }
    // A network whose show loads: the show is asked for and its load fails with the text.
    static std::function<void(FamilyTest&)> ShowFails(const char* text) {
        return [text](FamilyTest& t) { t.ShowFailStep(text); };
    }
    // A network whose load brings the advert on screen: a fresh load, followed for the frames.
    static std::function<void(FamilyTest&)> LoadShows(AdOutcome outcome, int frames = 30) {
        return [outcome, frames](FamilyTest& t) { t.LoadShowStep(outcome, frames); };
    }
    // The step with the adapter's reload switch off.
    template <class T>
    static std::function<void(FamilyTest&)> WithoutReload(std::function<void(FamilyTest&)> act) {
        return [act](FamilyTest& t) {
            T::Instance()->m_WhenLoadFailIsReload = false;
            act(t);
            T::Instance()->m_WhenLoadFailIsReload = true;
        };
    }
    // The bridge sends the message on its own.
    static std::function<void(FamilyTest&)> Send(const char* method, const char* text = "") {
        return [method, text](FamilyTest& t) {
            t.Sim.Inject(t.m_Row->Unit, method, text);
            Frames(1);
        };
    }

    void RunTable(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            m_Row = &row;
            Frames(50); // what the previous row queued has left the listener
            ASSERT_TRUE(Listener->RequestQueue().empty());
            Events.clear();
            row.Act(*this);
            const std::string where = std::string(row.Unit) + " row " + std::to_string(&row - rows.data());
            EXPECT_EQ(Events, row.Want) << where;
            EXPECT_EQ(row.Flag(), row.Completed) << where;
            EXPECT_EQ(Listener->RequestQueue().size(), row.RewardRequests) << where;
        }
    }

private:
    void FailStep(const char* text) {
        ASSERT_TRUE(Sim.FailNextLoads(m_Row->Unit, 1, text));
        ADMgr::LoadAD(m_Row->Code, "u", false);
        Events.clear();
        UntilLoaded();
    }
    void ShowFailStep(const char* text) {
        ASSERT_TRUE(Sim.FailNextLoads(m_Row->Unit, 1, text));
        EXPECT_TRUE(ADMgr::ShowADByADType(m_Row->Code)) << m_Row->Unit;
        UntilLoaded();
    }
    void LoadShowStep(AdOutcome outcome, int frames) {
        ASSERT_TRUE(Sim.ShowOutcome(m_Row->Unit, outcome));
        ASSERT_TRUE(Sim.WatchTime(m_Row->Unit, 0.1));
        ADMgr::LoadAD(m_Row->Code, "u", false);
        Frames(frames);
    }
    void ShowStep(AdOutcome outcome, bool click, int frames) {
        ASSERT_TRUE(Sim.ShowOutcome(m_Row->Unit, outcome));
        ASSERT_TRUE(Sim.WatchTime(m_Row->Unit, 0.1));
        ASSERT_TRUE(Sim.NetworkOf(m_Row->Unit)->SetClick(m_Row->Unit, click));
        // Loaded last, so a show of methods that two units share goes to this one.
        ADMgr::LoadAD(m_Row->Code, "u", false);
        UntilLoaded();
        Events.clear();
        EXPECT_TRUE(ADMgr::ShowADByADType(m_Row->Code)) << m_Row->Unit;
        Frames(frames);
    }

    const Row* m_Row = nullptr;
};

} // namespace ads_test
