// rules-run --seed N --character 1001 --difficulty 0 --waves 20 [--resume-after W] [--store FILE]
// Plays a run of the rules alone over the game's content and prints one JSON line per wave.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "tools/rules-run/RulesRun.h"

namespace {

bool ParseInt(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && end != text && *end == '\0';
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "rules-run: %s\nusage: rules-run --seed N --character 1001 --difficulty 0 --waves 20 "
                 "[--resume-after W] [--store FILE] [--content DIR]\n",
                 why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    RulesRun::Options options;
    std::string content = std::string(ZV_SOURCE_DIR) + "/content";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return Usage("every option takes a value");
        const char* value = argv[++i];
        long long n = 0;
        if (arg == "--store") {
            options.Store = value;
        } else if (arg == "--content") {
            content = value;
        } else if (!ParseInt(value, n)) {
            return Usage("option values are whole numbers");
        } else if (arg == "--seed") {
            options.Seed = static_cast<std::uint64_t>(n);
        } else if (arg == "--character") {
            options.Character = static_cast<int>(n);
        } else if (arg == "--difficulty") {
            options.Difficulty = static_cast<int>(n);
        } else if (arg == "--waves") {
            if (n < 1 || n > 1000) return Usage("--waves is between 1 and 1000");
            options.Waves = static_cast<int>(n);
        } else if (arg == "--resume-after") {
            if (n < 0) return Usage("--resume-after is not negative");
            options.ResumeAfter = static_cast<int>(n);
        } else {
            return Usage("unknown option");
        }
    }

    // The rules log what they do; the output is the JSON lines only.
    zv::Log::SetConsole(false);
    if (std::string error = RulesRun::LoadContent(content); !error.empty()) {
        std::fprintf(stderr, "rules-run: %s\n", error.c_str());
        return 1;
    }
    std::string broken;
    {
        RulesRun run(options);
        std::vector<RulesRun::WaveLine> lines;
        broken = run.Run(lines);
        for (const RulesRun::WaveLine& line : lines)
            std::printf("%s\n", line.ToJson().c_str());
    }
    RulesRun::UnloadContent();
    if (!broken.empty()) {
        std::fprintf(stderr, "rules-run: %s\n", broken.c_str());
        return 1;
    }
    return 0;
}
