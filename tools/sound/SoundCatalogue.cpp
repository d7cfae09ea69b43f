#include "tools/sound/SoundCatalogue.h"

namespace zv::sound {

const std::vector<SoundEntry>& SoundCatalogue() {
    static const std::vector<SoundEntry> catalogue = [] {
        std::vector<SoundEntry> all;
        AddEffectRecipes(all);
        AddMusicTracks(all);
        return all;
    }();
    return catalogue;
}

const SoundEntry* FindSound(std::string_view path) {
    for (const SoundEntry& entry : SoundCatalogue()) {
        if (entry.path == path) {
            return &entry;
        }
    }
    return nullptr;
}

std::vector<std::int16_t> SynthesisePcm(const SoundEntry& entry) {
    SoundRng rng = SoundRng::ForPath(entry.path);
    return entry.make(rng).ToPcm16();
}

std::string SoundFileName(const SoundEntry& entry) {
    return entry.path + (entry.music ? ".mp3" : ".wav");
}

std::string CatalogueReadme() {
    std::string text =
        "# Sounds and music\n\n"
        "Synthesised from code by tools/sound (`zv_sound content`); do not edit by hand, change the\n"
        "generator and run it again. Effects are mono 44.1 kHz 16-bit WAV, music is mono MP3 that loops\n"
        "without a seam. Paths are content paths: the game names a sound without its extension\n"
        "(\"Sounds/UI/Click\"). Where a list of clips is played, one is drawn at random each time.\n\n"
        "| file | what plays it |\n|---|---|\n";
    for (const SoundEntry& entry : SoundCatalogue()) {
        text += "| " + SoundFileName(entry) + " | " + entry.playedBy + " |\n";
    }
    return text;
}

} // namespace zv::sound
