#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/FramePasses.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/support/EngineTest.h"

namespace persist_test {

// A folder of its own per test, removed afterwards. The store's default file is pointed into it
// too, so nothing a test does reaches the player's real settings.
inline std::filesystem::path FreshFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("zv_persist_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    return dir;
}

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/tests/fixtures/frame/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

// Every test on a store file of its own.
class StoreTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_Dir = FreshFolder();
        ASSERT_TRUE(zv::Store::Instance().Open(m_Dir / "settings.db"));
    }
    void TearDown() override {
        EngineTest::TearDown();
        zv::Store::Instance().OpenInMemory();
        std::filesystem::remove_all(m_Dir);
    }
    zv::Store& Store() { return zv::Store::Instance(); }
    std::filesystem::path m_Dir;
};

} // namespace persist_test
