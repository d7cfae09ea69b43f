/*
 * Writes mono samples to a file through libsndfile. WriteWav and WriteMp3 only choose the format
 * and share one routine that opens, configures, writes and closes.
 */
#include "tools/sound/SoundWriter.h"

#include <sndfile.h>

#include "tools/sound/SoundBuffer.h"

namespace zv::sound {

namespace {

bool Write(const std::string& file, const std::vector<std::int16_t>& pcm, int format, bool mp3,
           std::string* error) {
    SF_INFO info{};
    info.samplerate = SAMPLE_RATE;
    info.channels = 1;
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    // There is no handle to ask after a failed open, so the library's general error text is used.
    // The caller may pass null for error.
    if (out == nullptr) {
        if (error != nullptr) {
            *error = sf_strerror(nullptr);
        }
        return false;
    }
    // The encoder settings have to be made before the first samples are written.
    if (mp3) {
        // Constant bit rate keeps the size predictable; 0.85 of the encoder's range
        // (about 80 kbit/s) is plenty for mono chiptune and keeps the tracks small.
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(out, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
        double level = 0.85;
        sf_command(out, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
    }
    // With one channel a frame is one sample.
    const auto frames = static_cast<sf_count_t>(pcm.size());
    const sf_count_t written = sf_writef_short(out, pcm.data(), frames);
    // Closed before the result is checked, so the handle is released on both paths, and an error
    // on closing also counts as failure.
    const int closed = sf_close(out);
    if (written != frames || closed != 0) {
        if (error != nullptr) {
            *error = "short write";
        }
        return false;
    }
    return true;
}

} // namespace

bool WriteWav(const std::string& file, const std::vector<std::int16_t>& pcm, std::string* error) {
    return Write(file, pcm, SF_FORMAT_WAV | SF_FORMAT_PCM_16, false, error);
}

bool WriteMp3(const std::string& file, const std::vector<std::int16_t>& pcm, std::string* error) {
    return Write(file, pcm, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, true, error);
}

} // namespace zv::sound
