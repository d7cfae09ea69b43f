#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace zv {

// Plays nothing but keeps the books of a real device: a voice's position
// advances by dt x pitch on each Update, a clip of length L ends after L / pitch
// seconds (or wraps when looping). Headless runs and tests use it.
class SilentAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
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
    void SetListener(Vec3) override {}
    void Update(float dt) override;
    void ReleaseClip(const AudioClip& clip) override;

private:
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        bool Used = false;
        const AudioClip* Clip = nullptr;
        double Length = 0;
        double Time = 0; // double, so long sessions of 1/60 s steps stay exact enough
        float Pitch = 1;
        bool Loop = false;
        State St = State::Stopped;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;

    std::vector<Voice> m_Voices;
};

} // namespace zv
