/*
 * Builds the shell command that plays the game in a given data folder, then turns what the run
 * left there into values a test can compare. The report and the log are plain text read line by
 * line, while the store is opened through the process-wide Store instance and closed again before
 * ReadStore returns. The content document decides which difficulties and cards ReadStore looks up.
 */
#include "tests/e2e/play/PlayedRun.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"

namespace zv_play {

namespace fs = std::filesystem;

std::string PlayCommand(const fs::path& data, const std::string& args) {
    // The paths go in unquoted, so they must hold no spaces or shell characters. No redirection is
    // added, which leaves callers free to append their own.
    return "env XDG_DATA_HOME=" + data.string() + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + ZERVANE +
           " --headless --content " + (fs::path(ZV_SOURCE_DIR) / "content").string() + " " + args;
}

std::vector<nlohmann::json> ReadReport(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        // With exceptions off, a bad line comes back as a discarded value: the test fails but the
        // lines after it are still read.
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}

std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& report, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& line : report)
        if (line.value("event", "") == event) out.push_back(line);
    return out;
}

const nlohmann::json& GameContent() {
    static const nlohmann::json content = [] {
        std::ifstream in(fs::path(ZV_SOURCE_DIR) / "content" / "Singletons" / "GameData.json");
        return nlohmann::json::parse(in, nullptr, false);
    }();
    return content;
}

Stored ReadStore(const fs::path& data, int difficulty) {
    Stored stored;
    zv::Store& store = zv::Store::Instance();
    EXPECT_TRUE(store.Open(data / "zervane" / "settings.db"));
    // A missing key leaves the optional empty, which is how callers tell that no run is waiting to
    // be resumed.
    if (store.HasKey(SaveData::SAVE_KEY))
        stored.Profile = SaveManager::Deserialize<PlayerSave>(store.GetString(SaveData::SAVE_KEY));
    if (store.HasKey(SaveData::GAME_SAVE_KEY))
        stored.Snapshot = SaveManager::Deserialize<GameSave>(store.GetString(SaveData::GAME_SAVE_KEY));
    stored.BestWave = SaveData::Instance()->GetDifficultyMaxLevel(difficulty);
    const nlohmann::json& content = GameContent();
    // The index into BestWaves is the difficulty's position in AllDifficulty, so two reads can be
    // compared entry by entry.
    for (std::size_t level = 0; level < content["AllDifficulty"].size(); ++level)
        stored.BestWaves.push_back(SaveData::Instance()->GetDifficultyMaxLevel(static_cast<int>(level)));
    for (const char* list : {"AllCharacter", "AllWeapon", "AllProp", "AllDifficulty"})
        for (const nlohmann::json& card : content[list])
            for (const StoredIntKey suffix : {SaveData::CARD_LOCK, SaveData::CARD_LEVEL}) {
                const std::string key = SaveData::CardKey(card["ItemName"].get<std::string>(), suffix);
                // Only stored keys enter the map, so an absent record stays distinct from a stored
                // 0.
                if (store.HasKey(key)) stored.CardRecords[key] = store.GetInt(key);
            }
    stored.BackedUp =
        store.HasKey(SaveManager::SAVE_BACKUP_KEY) || store.HasKey(SaveManager::GAME_SAVE_BACKUP_KEY);
    store.Close();
    return stored;
}

std::vector<std::string> ErrorLines(const fs::path& log) {
    std::vector<std::string> errors;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find("] [error] ") != std::string::npos) errors.push_back(line);
    return errors;
}

} // namespace zv_play
