#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv::sound {

// Writes mono 16-bit samples at SAMPLE_RATE through libsndfile: a PCM WAV, or an
// MP3 at a constant bit rate. False with `error` set when the file cannot be made.
bool WriteWav(const std::string& file, const std::vector<std::int16_t>& pcm, std::string* error);
bool WriteMp3(const std::string& file, const std::vector<std::int16_t>& pcm, std::string* error);

} // namespace zv::sound
