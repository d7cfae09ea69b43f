#pragma once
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
};

// Reads the command line; false, with a log line, on an option it cannot use.
bool ParseOptions(int argc, const char* const* argv, Options& out);

// Points the one content root (pictures, sounds, texts and records alike) at the options'
// folder and registers the render and audio loaders with the content service.
void WireServices(const Options& options);
