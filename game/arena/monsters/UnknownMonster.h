#pragma once
#include <string_view>

// A monster that asks for monsters of a name no entry has asks for nothing; this says so
// once per wave and name, so a broken entry is seen without a line at every request.
void LogUnknownMonsterOncePerWave(std::string_view who, std::string_view name);
// A wave begins (of this run or of a new one): each unknown name is told again.
void ForgetUnknownMonsterLogs();
