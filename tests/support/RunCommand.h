#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zv_test {

struct CommandResult {
    int Code = -1;
    std::string Out; // stdout and stderr, as a terminal shows them
};

// Runs a shell command line to its end and keeps what it printed on both streams.
inline CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    const std::string line = command + " 2>&1";
    std::FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.Out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace zv_test
