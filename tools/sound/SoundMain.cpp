// `zv_sound <content folder>`: writes every effect as <path>.wav and every music track
// as <path>.mp3 below the folder, then Sounds/README.md. Exit code 1 on any failure.
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "tools/sound/SoundCatalogue.h"
#include "tools/sound/SoundWriter.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace zv::sound;
    if (argc != 2) {
        zv::Log::Error("usage: zv_sound <content folder>");
        return 1;
    }
    const fs::path root = argv[1];
    std::uintmax_t total = 0;
    // Each entry is seeded from its own path, so the order of this loop has no effect on the
    // samples. The first failure ends the run: files already written stay, and the README is not
    // rewritten.
    for (const SoundEntry& entry : SoundCatalogue()) {
        const fs::path file = root / SoundFileName(entry);
        std::error_code ec;
        // The error code overload does not throw; if the folder is absent, the writer below fails
        // to open its file and reports that.
        fs::create_directories(file.parent_path(), ec);
        const std::vector<std::int16_t> pcm = SynthesisePcm(entry);
        std::string error;
        const bool written =
            entry.music ? WriteMp3(file.string(), pcm, &error) : WriteWav(file.string(), pcm, &error);
        if (!written) {
            zv::Log::ErrorF("zv_sound: {} could not be written: {}", file.string(), error);
            return 1;
        }
        const std::uintmax_t size = fs::file_size(file, ec);
        total += size;
        zv::Log::InfoF("zv_sound: {} ({:.2f} s, {} bytes)", file.string(),
                       static_cast<double>(pcm.size()) / SAMPLE_RATE, size);
    }
    // The stream does not create the Sounds folder, so it must exist by now.
    std::ofstream readme(root / "Sounds" / "README.md", std::ios::binary | std::ios::trunc);
    readme << CatalogueReadme();
    // Catches a failed open too, since inserting into an unopened stream leaves it in a failed
    // state.
    if (!readme) {
        zv::Log::Error("zv_sound: Sounds/README.md could not be written");
        return 1;
    }
    zv::Log::InfoF("zv_sound: {} sounds, {} bytes", SoundCatalogue().size(), total);
    return 0;
}
