/*
 * Gives the rules tests a clean run to work on and a readable record of the events it raises. The
 * fixture clears the run-wide statics, the hooks and the player list before it adds the local
 * participant, and AI participants come from the same helper. The recorder listens to the global
 * events for as long as it lives and turns each into a line of text, so a test can compare a whole
 * sequence, order included, with one list.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "game/rules/effects/GainStatForEveryStatEffect.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "tests/support/EngineTest.h"

// Records the run events in the order they are raised, as "name(args)" lines.
class EventRecorder {
public:
    EventRecorder() {
        m_Gold = EventHelper::onGoldChanged.Add([this](int g) { Log("gold(" + std::to_string(g) + ")"); });
        m_Xp = EventHelper::onXPAdded.Add(
            [this](float cur, float next) { Log("xp(" + Num(cur) + "/" + Num(next) + ")"); });
        m_Level = EventHelper::onPlayerLevelUp.Add([this] { Log("levelup"); });
        m_Stat = EventHelper::onStatUpdated.Add([this](RunData* r, std::string_view k, int v) {
            Log(Who(r) + "stat(" + std::string(k) + "," + std::to_string(v) + ")");
        });
        m_Temp = EventHelper::onTempStatUpdated.Add([this](RunData* r, std::string_view k, int v) {
            Log(Who(r) + "temp(" + std::string(k) + "," + std::to_string(v) + ")");
        });
        m_Steal =
            EventHelper::onLifeSteal.Add([this](int v) { Log("lifesteal(" + std::to_string(v) + ")"); });
    }
    // The listeners capture this and the events are global, so a subscription left behind would
    // call into a destroyed recorder.
    ~EventRecorder() {
        EventHelper::onGoldChanged.Remove(m_Gold);
        EventHelper::onXPAdded.Remove(m_Xp);
        EventHelper::onPlayerLevelUp.Remove(m_Level);
        EventHelper::onStatUpdated.Remove(m_Stat);
        EventHelper::onTempStatUpdated.Remove(m_Temp);
        EventHelper::onLifeSteal.Remove(m_Steal);
    }

    // Leaves the recorder empty, so each call returns just the events since the previous one.
    std::vector<std::string> Take() { return std::exchange(m_Lines, {}); }

private:
    // std::to_string writes six decimals: 8.5 becomes "8.500000" and is cut to "8.5", 30 becomes
    // "30.000000", then "30." and "30". The point ends the loop, so zeros of the whole part
    // survive.
    static std::string Num(float f) {
        std::string s = std::to_string(f);
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }
    // Stat events are raised for every participant; the listener tells them apart.
    static std::string Who(RunData* r) { return r && r->HasControl() ? "" : "ai:"; }
    void Log(std::string line) { m_Lines.push_back(std::move(line)); }

    std::vector<std::string> m_Lines;
    zv::Subscription m_Gold, m_Xp, m_Level, m_Stat, m_Temp, m_Steal;
};

// A roster of the local participant and, on request, AI participants, each with a reset run.
class RunFixture : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ClientStaticConfig::ResetInstance();
        RunData::ResetRunStatics();
        RunHooks::Instance().Clear();
        PlayerManager::Instance()->ClearPlayer();
        Local = AddParticipant(PlayerManager::LOCAL_ACCOUNT_ID, "me");
    }
    // Hooks set by a test often capture its locals by reference, so they must not outlive it.
    void TearDown() override {
        PlayerManager::Instance()->ClearPlayer();
        RunHooks::Instance().Clear();
        RunData::ResetRunStatics();
        EngineTest::TearDown();
    }

    // The returned pointer is borrowed: the participant's UserInfo owns the run.
    RunData* AddParticipant(std::int64_t id, const char* name) {
        UserInfo* info = PlayerManager::Instance()->AddPlayer(std::make_shared<UserInfo>(id, name));
        info->RunData = std::make_unique<RunData>(info);
        info->RunData->Reset(false);
        return info->RunData.get();
    }

    RunData* Local = nullptr;
};
