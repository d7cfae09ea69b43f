#pragma once
// The engine as it starts, with a fresh simulated Android side installed: messages from
// the bridges arrive in the frame's message pass, as in the game.
#include <memory>

#include <gtest/gtest.h>

#include "android/AndroidSim.h"
#include "engine/android/AndroidMessages.h"
#include "engine/device/Device.h"
#include "tests/support/EngineTest.h"

class ChannelWorld : public zv::test::EngineTest {
protected:
    void SetUp() override {
        zv::AndroidMessages::Reset();
        m_Sim = std::make_unique<zv::sim::AndroidSim>();
        m_Sim->Install();
    }
    void TearDown() override {
        m_Sim.reset();
        zv::AndroidMessages::Reset();
        zv::Device::ResetQuit();
        EngineTest::TearDown();
    }
    zv::sim::AndroidSim& Sim() { return *m_Sim; }
    std::size_t Calls(std::string_view method, std::string_view cls) {
        return Sim().Calls().Count(method, cls);
    }

private:
    std::unique_ptr<zv::sim::AndroidSim> m_Sim;
};
