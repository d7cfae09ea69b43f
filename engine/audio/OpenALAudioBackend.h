#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace zv {

// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip,
// uploaded on the clip's first play. Positional voices fall off as
// 1 / distance beyond REFERENCE_DISTANCE world units.
class OpenALAudioBackend final : public AudioBackend {
public:
    static constexpr float REFERENCE_DISTANCE = 200.0f;

    // Opens the named output device (empty: the system default). Null when no
    // device or context can be had.
    static std::unique_ptr<OpenALAudioBackend> Open(const std::string& deviceName);
    ~OpenALAudioBackend() override;

    const char* Name() const override { return "openal"; }
    const std::string& DeviceName() const { return m_DeviceName; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, float fromSeconds) override;
    void Apply(int voice, const VoiceSettings& settings) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;
    float Time(int voice) const override;
    void SetListener(Vec3 position) override;
    void Update(float dt) override;
    void ReleaseClip(const AudioClip& clip) override;

private:
    OpenALAudioBackend() = default;
    unsigned BufferFor(const AudioClip& clip);
    int StateOf(int voice) const;
    unsigned SourceOf(int voice) const;

    struct Voice {
        unsigned Source = 0; // 0: free slot
        const AudioClip* Clip = nullptr;
    };
    ALCdevice_struct* m_Device = nullptr;
    ALCcontext_struct* m_Context = nullptr;
    std::string m_DeviceName;
    std::vector<Voice> m_Voices;
    std::unordered_map<const AudioClip*, unsigned> m_Buffers;
};

} // namespace zv
