/*
 * Turns analytics calls into text lines that tests can read back and that can also go to a file.
 * Calls format a line and pass it to Write; the two Event calls first add a Record as well, so
 * events can be checked without parsing lines.
 */
#include "android/AnalyticsSdkSim.h"

#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace zv::sim {

// The file is opened for appending on each call, so a file set later gets only the lines from then
// on. A failed directory creation is not reported by itself but shows up as a failed open. The
// line reaches m_Lines either way, last because it is moved there.
void AnalyticsSdkSim::Write(std::string line) {
    if (!m_File.empty()) {
        std::error_code ec;
        if (m_File.has_parent_path()) std::filesystem::create_directories(m_File.parent_path(), ec);
        std::ofstream out(m_File, std::ios::app | std::ios::binary);
        if (out)
            out << line << '\n';
        else
            Log::Warning("analytics: the event file cannot be written; events are kept in memory only");
    }
    m_Lines.push_back(std::move(line));
}

void AnalyticsSdkSim::Start(std::string_view, std::string_view channel) {
    m_Started = true;
    Write(fmt::format("start {}", channel));
}
void AnalyticsSdkSim::SetLogEnabled(bool on) {
    Write(on ? "log on" : "log off");
}
void AnalyticsSdkSim::Event(std::string_view id) {
    m_Events.push_back({std::string(id), {}});
    Write(fmt::format("event {}", id));
}
void AnalyticsSdkSim::Event(std::string_view id, std::string_view label) {
    m_Events.push_back({std::string(id), std::string(label)});
    Write(fmt::format("event {} {}", id, label));
}
void AnalyticsSdkSim::SetUserLevel(int level) {
    Write(fmt::format("user_level {}", level));
}
void AnalyticsSdkSim::UseItem(std::string_view itemId, int count, double price) {
    Write(fmt::format("use_item {} {} {}", itemId, count, price));
}
void AnalyticsSdkSim::StartLevel(std::string_view name) {
    Write(fmt::format("level_start {}", name));
}
void AnalyticsSdkSim::FinishLevel(std::string_view name) {
    Write(fmt::format("level_finish {}", name));
}
void AnalyticsSdkSim::FailLevel(std::string_view name) {
    Write(fmt::format("level_fail {}", name));
}

} // namespace zv::sim
