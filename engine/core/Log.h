#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace zv {

enum class LogLevel { Info, Warning, Error };

// The one log sink of the process. Lines go to spdlog (stderr) and to every
// open Log::Capture, so tests can assert that a line was or was not written.
// Writing is safe from any thread (one line at a time); a capture's lines are read on
// the thread that owns it, once the threads writing to it are done.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A> static void InfoF(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void WarningF(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void ErrorF(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Console output on or off (tests and benchmarks turn it off; captures still see every line).
    static void SetConsole(bool on);
    // The least level the console shows (captures still see every line); Info by default.
    static void SetConsoleLevel(LogLevel lowest);

    struct Line {
        LogLevel Level;
        std::string Text;
    };

    // Records every line written while it is alive. Captures nest.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<Line>& Lines() const { return m_Lines; }
        // Lines whose text contains the fragment.
        std::size_t Count(std::string_view fragment) const;
        bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
        void Clear() { m_Lines.clear(); }

    private:
        friend class Log;
        std::vector<Line> m_Lines;
    };
};

} // namespace zv
