#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sound/SoundBuffer.h"

namespace zv::sound {

// One generated sound: its content path (no extension: effects are written as
// path + ".wav", music as path + ".mp3"), who plays it, and how it is made.
struct SoundEntry {
    std::string path;
    std::string playedBy;
    bool music = false;
    // Renders the finished, normalised sound from a source seeded by the path.
    std::function<SoundBuffer(SoundRng&)> make;
};

// Every sound the game ships, effects first, in README order.
const std::vector<SoundEntry>& SoundCatalogue();
const SoundEntry* FindSound(std::string_view path);

// The sound as 16-bit mono samples: the same bytes on every call.
std::vector<std::int16_t> SynthesisePcm(const SoundEntry& entry);

// File name of an entry below the content folder ("Sounds/UI/Click.wav").
std::string SoundFileName(const SoundEntry& entry);

// The text of Sounds/README.md: every file and what plays it.
std::string CatalogueReadme();

// Filled by the recipe sources.
void AddEffectRecipes(std::vector<SoundEntry>& out);
void AddMusicTracks(std::vector<SoundEntry>& out);

} // namespace zv::sound
