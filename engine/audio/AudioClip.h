#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Assets.h"

namespace zv {

// A sound: its length and, decoded on first need, 16-bit interleaved samples.
// Clips loaded from content are shared and cached by path.
class AudioClip : public SoundAsset {
public:
    // Loads the clip at a content path under the content root: "Sounds/Hit"
    // tries "Sounds/Hit.wav", then "Sounds/Hit.mp3"; a ".wav" or ".mp3" already on
    // the path plays no part. The same path gives the same clip. Null when no file
    // is there, it cannot be read as sound, or the path leaves the content root.
    // Cost: a hash lookup once cached; the first load opens the file and reads its
    // header only.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

    // A clip from samples made in code (generated sounds, tests). 1 or 2 channels.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);

    // Forgets every cached clip; clips still held elsewhere stay valid.
    static void ClearCache();
    // Registers the content loaders of SoundAsset and AudioClip (Load), so Content::Load
    // finds sounds by path. The composition root calls it once.
    static void RegisterContentLoaders();
    // The clip behind a sound asset, or nullptr.
    static AudioClip* Of(SoundAsset* asset) { return dynamic_cast<AudioClip*>(asset); }

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip() override;

    const std::string& Name() const { return m_Name; }
    // Length in seconds at pitch 1.
    float Length() const {
        return m_SampleRate > 0 ? static_cast<float>(static_cast<double>(m_Frames) / m_SampleRate) : 0.0f;
    }
    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }
    std::int64_t Frames() const { return m_Frames; }

    // The samples, decoding the file the first time. Empty when decoding failed.
    const std::vector<std::int16_t>& Samples() const;
    // Lets a backend that copied the samples to the device free them; a file clip
    // decodes again if asked later.
    void ReleaseSamples() const;

    // Opens a sound file directly (no cache, no content root).
    static std::shared_ptr<AudioClip> LoadFile(const std::string& filePath, std::string name);

private:
    AudioClip() = default;

    std::string m_Name;
    std::string m_FilePath; // empty for clips made from samples
    int m_SampleRate = 0;
    int m_Channels = 0;
    std::int64_t m_Frames = 0;
    mutable std::vector<std::int16_t> m_Samples;
    mutable bool m_Decoded = false;
};

} // namespace zv
