#pragma once
// The zervane program played by its player script, as a child process with a data folder
// of its own, and what the run left behind: the script's report and the stored profile.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/frame/GameSave.h"
#include "game/frame/PlayerSave.h"

namespace zv_play {

// The command line that plays the game headless in `data` (its store and its logs).
std::string PlayCommand(const std::filesystem::path& data, const std::string& args);

// The report's lines, in order; a line that is not JSON fails the test.
std::vector<nlohmann::json> ReadReport(const std::filesystem::path& file);
// The lines of one event.
std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& report, const std::string& event);

// What the store of a data folder holds after the game has gone: the profile, the run's
// snapshot, the best wave of a difficulty and of every difficulty, and the player's records of
// every card of the content (unlocked, best won difficulty), by stored key.
struct Stored {
    std::optional<PlayerSave> Profile;
    std::optional<GameSave> Snapshot;
    int BestWave = 0;
    std::vector<int> BestWaves;
    std::map<std::string, int> CardRecords;
    // A record was found damaged and put aside (under its ".corrupt" key).
    bool BackedUp = false;
};
Stored ReadStore(const std::filesystem::path& data, int difficulty = 0);
// The game's content document of cards and difficulties, read once.
const nlohmann::json& GameContent();

// Lines logged at error level, from a log file of the program.
std::vector<std::string> ErrorLines(const std::filesystem::path& log);

} // namespace zv_play
