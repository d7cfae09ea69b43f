/*
 * The names already warned about sit in one shared set, whoever asked, so a second asker stays
 * silent until ForgetUnknownMonsterLogs empties it.
 */
#include "game/arena/monsters/UnknownMonster.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

namespace {
std::set<std::string, std::less<>>& Logged() {
    static std::set<std::string, std::less<>> names;
    return names;
}
} // namespace

void LogUnknownMonsterOncePerWave(std::string_view who, std::string_view name) {
    if (Logged().count(name)) return;
    Logged().emplace(name);
    zv::Log::WarningF("{}: no monster named \"{}\"", who, name);
}

void ForgetUnknownMonsterLogs() {
    Logged().clear();
}
