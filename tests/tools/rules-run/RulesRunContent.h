#pragma once
// The game's own content loaded as the rules' run loads it, around every test.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/frame/SignletonsDataBase.h"
#include "game/rules/content/GameData.h"
#include "tools/rules-run/RulesRun.h"

class RulesRunContent : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::SetConsole(false);
        ASSERT_EQ(RulesRun::LoadContent(std::filesystem::path(ZV_SOURCE_DIR) / "content"), "");
        Data = SignletonsDataBase<GameData>::Instance();
    }
    void TearDown() override { RulesRun::UnloadContent(); }

    GameData* Data = nullptr;
};
