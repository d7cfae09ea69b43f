#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/Content.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/content/GameData.h"
#include "tests/game/rules/RunFixture.h"

// A run roster on a fresh store, with the rules' fixture content as the game's content
// and its fixture translations as the current language.
class RulesContent : public RunFixture {
protected:
    static std::filesystem::path Fixtures() {
        return std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/rules";
    }

    void SetUp() override {
        zv::Store::Instance().OpenInMemory();
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        zv::Content::SetRoot(ContentRoot);
        SignletonsDataBase<GameData>::SetInstance(nullptr);
        RunFixture::SetUp();
        const std::optional<std::string> texts = zv::Content::LoadText("texts_en.json");
        ASSERT_TRUE(texts);
        ASSERT_TRUE(zv::Localization::LoadLanguage("en", *texts));
        zv::Localization::SetLanguage("en");
        Data = SignletonsDataBase<GameData>::Instance();
        ASSERT_NE(Data, nullptr);
    }
    void TearDown() override {
        RunFixture::TearDown();
        SignletonsDataBase<GameData>::SetInstance(nullptr);
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    }

    // The store behind the per-card keys.
    static void SetCard(const std::string& name, std::string_view suffix, int value) {
        zv::Store::Instance().SetInt(name + std::string(suffix), value);
    }

    // The fixture folder standing for the game's content.
    std::filesystem::path ContentRoot = Fixtures();
    GameData* Data = nullptr;
};
