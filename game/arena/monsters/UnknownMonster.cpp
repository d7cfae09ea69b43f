#include "game/arena/monsters/UnknownMonster.h"

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "game/rules/run/RunData.h"

void LogUnknownMonsterOncePerWave(std::string_view who, std::string_view name) {
    static std::map<std::string, int, std::less<>> s_LoggedWave;
    const int wave = RunData::GameWave;
    auto it = s_LoggedWave.find(name);
    if (it != s_LoggedWave.end() && it->second == wave) return;
    s_LoggedWave.insert_or_assign(std::string(name), wave);
    zv::Log::WarningF("{}: no monster named \"{}\"", who, name);
}
