/*
 * Makes clips of two kinds. A file clip reads only the header when loaded, decodes when Samples()
 * is first called and can drop its samples again, because the file can be read once more. A clip
 * made from samples has no file path and keeps its data for life. On destruction either kind tells
 * Audio, so the backend drops what it holds of it.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"

namespace zv {

namespace {
const EngineReset s_EngineReset{ResetRank::Services, [] { AudioClip::ClearCache(); }};
} // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    return Audio::LoadClip(path);
}

// Both registrations go through Load and so through one cache: asking for either type by the same
// path gives the same object.
void AudioClip::RegisterContentLoaders() {
    Content::RegisterLoader<SoundAsset>(
        [](std::string_view path) -> std::shared_ptr<SoundAsset> { return Load(path); });
    Content::RegisterLoader<AudioClip>([](std::string_view path) { return Load(path); });
}

void AudioClip::ClearCache() {
    Audio::ClearClipCache();
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
    if (sampleRate <= 0 || channels < 1 || channels > 2) {
        Log::ErrorF("Audio: clip {} has an unusable format ({} Hz, {} channels)", name, sampleRate, channels);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_Name = std::move(name);
    clip->m_SampleRate = sampleRate;
    clip->m_Channels = channels;
    // Whole frames only: 5 stereo samples make 2 frames, and the resize below cuts the fifth.
    clip->m_Frames = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
    samples.resize(static_cast<std::size_t>(clip->m_Frames * channels));
    clip->m_Samples = std::move(samples);
    clip->m_Decoded = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& filePath, std::string name) {
    SF_INFO info{};
    SNDFILE* file = sf_open(filePath.c_str(), SFM_READ, &info);
    // No log here; LoadClip reports the failure with the content path.
    if (!file) return nullptr;
    sf_close(file);
    if (info.samplerate <= 0 || info.channels < 1 || info.channels > 2 || info.frames < 0) {
        Log::ErrorF("Audio: {} has an unusable format ({} Hz, {} channels)", name, info.samplerate,
                    info.channels);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_Name = std::move(name);
    clip->m_FilePath = filePath;
    clip->m_SampleRate = info.samplerate;
    clip->m_Channels = info.channels;
    clip->m_Frames = info.frames;
    return clip;
}

// Backends know a clip by its address. Without this call a new clip at the same address could
// match the old one's buffer.
AudioClip::~AudioClip() {
    Audio::ForgetClip(*this);
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    if (m_Decoded || m_FilePath.empty()) return m_Samples;
    // Set before the file is opened, so a failed decode is logged once and not tried again on
    // every call.
    m_Decoded = true;
    SF_INFO info{};
    SNDFILE* file = sf_open(m_FilePath.c_str(), SFM_READ, &info);
    if (!file) {
        Log::ErrorF("Audio: {} could not be decoded: {}", m_Name, sf_strerror(nullptr));
        return m_Samples;
    }
    m_Samples.resize(static_cast<std::size_t>(m_Frames * m_Channels));
    sf_count_t read = sf_readf_short(file, m_Samples.data(), m_Frames);
    sf_close(file);
    if (read < 0) read = 0;
    // libsndfile counts frames here, not samples: 900 stereo frames read leave 1800 values, even
    // if the header promised more.
    m_Samples.resize(static_cast<std::size_t>(read * m_Channels));
    return m_Samples;
}

// Empties the very vector that Samples() returned by reference, so callers must be done with it.
// Clips without a file are left alone, as nothing could bring their samples back.
void AudioClip::ReleaseSamples() const {
    if (m_FilePath.empty()) return;
    m_Samples.clear();
    m_Samples.shrink_to_fit();
    m_Decoded = false;
}

} // namespace zv
