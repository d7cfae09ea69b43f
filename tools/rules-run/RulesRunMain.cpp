// rules-run --seed N --character 1001 --difficulty 0 --waves 20 [--resume-after W] [--store FILE]
// Plays a run of the rules alone over the game's content and prints one JSON line per wave.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "tools/rules-run/RulesRun.h"

namespace {

// Bounds both --waves and --resume-after. The usage text spells the number out, so a change here
// needs one there.
constexpr long long MAX_WAVES = 1000;

constexpr const char* USAGE =
    "usage: rules-run [--seed N] [--character CARD] [--difficulty D] [--waves W] [--resume-after W]\n"
    "                 [--store FILE] [--content DIR]\n"
    "Plays a run of the rules alone over the game's content, every monster killed and every coin\n"
    "collected, and prints one JSON line per wave. Warnings and errors go to stderr.\n"
    "  --seed N          the run's seed, 0 to 18446744073709551615 (default 1)\n"
    "  --character CARD  the character's card number (default 1001)\n"
    "  --difficulty D    the difficulty's index in the content (default 0)\n"
    "  --waves W         waves to play, 1 to 1000 (default 20)\n"
    "  --resume-after W  after wave W, throw the run away and resume it from its stored snapshot\n"
    "                    (0, the default: never)\n"
    "  --store FILE      the settings store to keep the snapshot in; its folder must exist\n"
    "                    (default: a temporary file, removed afterwards)\n"
    "  --content DIR     the content folder (default: the source tree's)\n"
    "  --help, -h        prints this text\n";

// Returns 2 so that main can return the result directly: a command line that cannot be used exits
// with 2, while a failed load or run exits with 1.
int Usage(const std::string& why) {
    std::fprintf(stderr, "rules-run: %s\n%s", why.c_str(), USAGE);
    return 2;
}

// A whole decimal number in [lo, hi], nothing around it.
bool ParseNumber(const char* text, long long lo, long long hi, long long& out) {
    // strtoll would skip a leading space and accept a plus sign, so " 5" and "+5" are refused
    // here. A minus sign passes and is left to the range check.
    if (!*text || *text == ' ' || *text == '+') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    // errno catches numbers too large for a long long, which strtoll would return as its limit,
    // and the end test refuses trailing text such as "12x". out is written even when the result is
    // false, so callers use it only after a true.
    return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}

bool ParseSeed(const char* text, std::uint64_t& out) {
    // strtoull takes "-1" for the largest value; a seed is never negative.
    if (!*text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || !end || *end != '\0') return false;
    out = v;
    return true;
}

} // namespace

// Checks the whole command line before any content is loaded. Standard output carries the JSON
// lines, or the usage text for --help; errors go to stderr.
int main(int argc, char** argv) {
    RulesRun::Options options;
    std::string content = std::string(ZV_SOURCE_DIR) + "/content";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options are handled from left to right, so a mistake before --help is reported first.
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        // Tested before the value is looked for, so a misspelt last option is called unknown
        // rather than lacking a value.
        const bool known = arg == "--store" || arg == "--content" || arg == "--seed" ||
                           arg == "--character" || arg == "--difficulty" || arg == "--waves" ||
                           arg == "--resume-after";
        if (!known) return Usage(fmt::format("unknown option {}", arg));
        if (i + 1 >= argc) return Usage(fmt::format("{} takes a value", arg));
        // The next argument is taken as the value even when it looks like an option: in "--seed
        // --waves", ParseSeed is handed "--waves" and refuses it.
        const char* value = argv[++i];
        long long n = 0;
        if (arg == "--store") {
            options.Store = value;
        } else if (arg == "--content") {
            content = value;
        } else if (arg == "--seed") {
            if (!ParseSeed(value, options.Seed))
                return Usage("--seed is a whole number from 0 to 18446744073709551615");
        } else if (arg == "--character") {
            if (!ParseNumber(value, 0, INT_MAX, n))
                return Usage(fmt::format("--character is from 0 to {}", INT_MAX));
            options.Character = static_cast<int>(n);
        } else if (arg == "--difficulty") {
            if (!ParseNumber(value, 0, INT_MAX, n))
                return Usage(fmt::format("--difficulty is from 0 to {}", INT_MAX));
            options.Difficulty = static_cast<int>(n);
        } else if (arg == "--waves") {
            if (!ParseNumber(value, 1, MAX_WAVES, n))
                return Usage(fmt::format("--waves is from 1 to {}", MAX_WAVES));
            options.Waves = static_cast<int>(n);
        } else if (arg == "--resume-after") {
            if (!ParseNumber(value, 0, MAX_WAVES, n))
                return Usage(fmt::format("--resume-after is from 0 to {}", MAX_WAVES));
            options.ResumeAfter = static_cast<int>(n);
        }
    }
    // The store makes the file, never a folder the user did not ask for.
    if (!options.Store.empty()) {
        const std::filesystem::path folder = options.Store.parent_path();
        std::error_code ec;
        // A bare file name has no parent path and goes to the current folder, so there is nothing
        // to check. With the error_code, an unreadable path counts as missing instead of throwing.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::fprintf(stderr, "rules-run: the store's folder %s does not exist\n",
                         folder.string().c_str());
            return 1;
        }
    }

    // The output is the JSON lines; what the rules and the content report reaches stderr when it
    // is a warning or an error.
    zv::Log::SetConsoleLevel(zv::LogLevel::Warning);
    // Runs after the console level is set, so what loading reports is already filtered.
    if (std::string error = RulesRun::LoadContent(content); !error.empty()) {
        std::fprintf(stderr, "rules-run: %s\n", error.c_str());
        return 1;
    }
    std::string broken;
    {
        // The inner scope ends the run before UnloadContent: the destructor clears the
        // participant, closes the store and removes a temporary file while the databases its cards
        // come from are still there.
        RulesRun run(options);
        std::vector<RulesRun::WaveLine> lines;
        broken = run.Run(lines);
        // The finished waves are printed even when a later one broke; the reason follows on stderr
        // once the content is unloaded.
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
