#pragma once
#include <cstdint>
#include <string>

// The composition root: what the command line says and the wiring of the engine's
// services that every run of the game needs, whatever its driver.
struct Options {
    bool Help = false;
    bool Headless = false;
    int Frames = 60;
    std::string Png;
    std::string ContentRoot = "content";
    std::string AdScript; // empty: the content's default
    bool FramesGiven = false;
    // The player script (--play SEED): the game played through the pointer and the keys.
    bool Play = false;
    std::uint64_t Seed = 0;
    int Waves = 0;      // --waves: waves to play before the script stops (0: the whole run)
    std::string Report; // --report: the script's JSON lines
    std::string Shots;  // --shots: the folder for its pictures of fixed points
    // --die-once: the character dies on purpose, is revived and plays on.
    bool DieOnce = false;
};

// Reads the command line; false, with a log line, on an option it cannot use.
bool ParseOptions(int argc, const char* const* argv, Options& out);

// The variable that decides what the network check answers: "up" or "down" force the answer
// (scripted checks of the game on machines with or without a network), unset leaves the
// device's own check.
inline constexpr const char* NETWORK_VARIABLE = "ZV_NETWORK";

// Applies a value of NETWORK_VARIABLE (nullptr when unset); false, with a log line, for a
// value it cannot use, which leaves the device's own check.
bool ApplyNetworkSetting(const char* value);

// Points the one content root (pictures, sounds, texts and records alike) at the options'
// folder, registers the render and audio loaders with the content service and applies the
// network variable.
void WireServices(const Options& options);
