/*
 * Turns the command line into an Options and applies it to the engine's services. ParseOptions
 * only fills the struct and logs, and main runs it first, so a bad command line ends the program
 * before a service is touched. WireServices comes later, from WireGame, and hands the content root
 * and the network variable on to the engine. ApplyNetworkSetting sits between the environment and
 * the network check's override.
 */
#include "game/main/Composition.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/net/Network.h"
#include "engine/render/SpriteImage.h"

bool ParseOptions(int argc, const char* const* argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Steps i onto the value, so the loop does not read it again as an option. At the end of
        // the line it yields nullptr and leaves i alone.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            out.Help = true;
        } else if (arg == "--headless") {
            out.Headless = true;
        } else if (arg == "--frames") {
            const char* v = value();
            std::string_view text = v ? v : "";
            // A missing value is parsed as empty text, which from_chars refuses. Comparing end
            // with the end of the text refuses trailing characters: "12x" parses as 12 but stops
            // early. Frames is written directly, so after a failure out may hold part of the input
            // and should not be used.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out.Frames);
            if (!v || ec != std::errc() || end != text.data() + text.size() || out.Frames < 1) {
                zv::Log::Error("--frames needs a whole number of frames, at least 1");
                return false;
            }
            // Frames alone cannot tell a given 60 from the default 60. PlayHeadless needs the
            // difference: without --frames it uses its own, much larger cap.
            out.FramesGiven = true;
        } else if (arg == "--play" || arg == "--waves") {
            const char* v = value();
            std::string_view text = v ? v : "";
            const bool play = arg == "--play";
            std::uint64_t number = 0;
            // The unsigned type makes from_chars refuse a minus sign. The limit of 1000 holds for
            // --waves only and keeps the later cast to int in range, while a seed may use all 64
            // bits.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (!v || ec != std::errc() || end != text.data() + text.size() || (!play && number > 1000)) {
                zv::Log::ErrorF("{} needs a whole number{}", arg,
                                play ? " (the seed)" : " of waves, at most 1000");
                return false;
            }
            if (play) {
                out.Play = true;
                out.Seed = number;
            } else {
                out.Waves = static_cast<int>(number);
            }
        } else if (arg == "--report" || arg == "--shots") {
            const char* v = value();
            // Empty text is refused as well, because an empty Report or Shots means that the
            // option was not given.
            if (!v || !*v) {
                zv::Log::ErrorF("{} needs a {}", arg, arg == "--report" ? "file name" : "folder");
                return false;
            }
            (arg == "--report" ? out.Report : out.Shots) = v;
        } else if (arg == "--die-once") {
            out.DieOnce = true;
        } else if (arg == "--png") {
            const char* v = value();
            if (!v) {
                zv::Log::Error("--png needs a file name");
                return false;
            }
            out.Png = v;
        } else if (arg == "--content") {
            const char* v = value();
            if (!v) {
                zv::Log::Error("--content needs a folder");
                return false;
            }
            out.ContentRoot = v;
        } else if (arg == "--ad-script") {
            const char* v = value();
            if (!v) {
                zv::Log::Error("--ad-script needs a file name");
                return false;
            }
            out.AdScript = v;
        } else {
            zv::Log::ErrorF("Unknown option: {}", arg);
            return false;
        }
    }
    // Checked after the loop so that the order of the options does not matter: "--waves 5 --play
    // 7" passes. "--waves 0" passes even without --play, as it equals the default.
    if (!out.Play && (out.Waves > 0 || !out.Report.empty() || !out.Shots.empty() || out.DieOnce)) {
        zv::Log::Error("--waves, --report, --shots and --die-once belong to --play");
        return false;
    }
    return true;
}

bool ApplyNetworkSetting(const char* value) {
    const std::string_view v = value ? value : "";
    // An empty variable counts as an unset one.
    if (v.empty()) {
        zv::Network::SetReachableOverride(std::nullopt);
        return true;
    }
    if (v == "up" || v == "down") {
        zv::Network::SetReachableOverride(v == "up");
        return true;
    }
    // Clears the override before reporting, so a value set earlier cannot outlive a bad one.
    zv::Network::SetReachableOverride(std::nullopt);
    zv::Log::ErrorF("{} should be up or down, not \"{}\"; the device's own network check answers",
                    NETWORK_VARIABLE, v);
    return false;
}

void WireServices(const Options& options) {
    zv::Content::SetRoot(options.ContentRoot);
    zv::SpriteImage::RegisterContentLoaders();
    zv::AudioClip::RegisterContentLoaders();
    // The result is dropped on purpose of the flow: a bad value is logged and start-up goes on.
    // MakePlayer forces the answer to up when the variable is unset, and has to run after this
    // call, which would clear that override.
    ApplyNetworkSetting(std::getenv(NETWORK_VARIABLE));
}
