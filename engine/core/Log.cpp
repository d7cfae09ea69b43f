/*
 * Sends each log line to the open captures and then, if the console is on, to one spdlog logger on
 * stderr. All of it shares one LogState, and writing, the console setters and the registering of
 * captures take its Lock.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace zv {
namespace {

struct LogState {
    // Lines may come from a thread of an SDK (its listeners log); one line at a time.
    std::mutex Lock;
    std::shared_ptr<spdlog::logger> Logger;
    bool Console = true;
    std::vector<Log::Capture*> Captures;

    LogState() {
        // This sink kind has no lock of its own, so calls on the Logger rely on Lock being held.
        Logger = std::make_shared<spdlog::logger>("zervane",
                                                  std::make_shared<spdlog::sinks::stderr_color_sink_st>());
        Logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        Logger->set_level(spdlog::level::info);
    }
};

LogState& State() {
    // Built on the first call, so logging works even from another file's static initialiser.
    static LogState state;
    return state;
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.Lock);
    // Captures come before the console check, so SetConsole(false) and the console level don't
    // hide lines from them.
    for (Capture* c : s.Captures)
        c->m_Lines.push_back({level, std::string(text)});
    if (!s.Console) return;
    switch (level) {
    case LogLevel::Info:
        // Passed as an argument, not as the format, so braces in the text print as they are.
        s.Logger->info("{}", text);
        break;
    case LogLevel::Warning:
        s.Logger->warn("{}", text);
        break;
    case LogLevel::Error:
        s.Logger->error("{}", text);
        break;
    }
}

void Log::SetConsole(bool on) {
    std::lock_guard<std::mutex> lock(State().Lock);
    State().Console = on;
}

void Log::SetConsoleLevel(LogLevel lowest) {
    std::lock_guard<std::mutex> lock(State().Lock);
    State().Logger->set_level(lowest == LogLevel::Info      ? spdlog::level::info
                              : lowest == LogLevel::Warning ? spdlog::level::warn
                                                            : spdlog::level::err);
}

Log::Capture::Capture() {
    std::lock_guard<std::mutex> lock(State().Lock);
    State().Captures.push_back(this);
}

Log::Capture::~Capture() {
    std::lock_guard<std::mutex> lock(State().Lock);
    auto& caps = State().Captures;
    caps.erase(std::remove(caps.begin(), caps.end(), this), caps.end());
}

std::size_t Log::Capture::Count(std::string_view fragment) const {
    return static_cast<std::size_t>(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const Line& l) {
        return l.Text.find(fragment) != std::string::npos;
    }));
}

} // namespace zv
