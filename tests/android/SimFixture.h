#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "android/AndroidSim.h"
#include "engine/android/AndroidMessages.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"

namespace zv::sim::test {

constexpr float FRAME = 1.0f / 60.0f;

// The simulated Java side installed, and a frame helper: the clocks advance, then the
// messages that are due are delivered, as in the main loop.
class SimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Time::Reset();
        AndroidMessages::Reset();
        Sim.Install();
    }
    void TearDown() override {
        Sim.Uninstall();
        AndroidMessages::Reset();
        Device::ResetQuit();
        Time::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Time::BeginFrame(FRAME);
            AndroidMessages::Deliver();
        }
    }
    AndroidSim Sim;
};

// A receiver that records every message of its table as "Method(text)".
struct Probe {
    std::vector<std::string> Got;
    AndroidMessages::Receiver Receiver;

    Probe(std::string object, const std::vector<std::string>& methods) {
        AndroidMessages::Table table;
        for (const std::string& m : methods)
            table.push_back(
                {m, [this, m](std::string_view text) { Got.push_back(m + "(" + std::string(text) + ")"); }});
        Receiver = AndroidMessages::Register(std::move(object), std::move(table));
    }
};

} // namespace zv::sim::test
