#pragma once
#include <array>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace zv {

// A player of one clip, with extra one-shot clips layered on top. Volume,
// pitch, position, spatial blend and pause apply to the one-shots too; the
// loop flag and the clip are the source's own. Not copyable: the audio
// service keeps track of live sources.
class AudioSource {
public:
    static constexpr int MAX_ONE_SHOTS = 4; // a fifth one-shot cuts the one that started first

    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // A new clip stops the old one.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return m_Clip; }

    float Volume() const { return m_Volume; }
    void SetVolume(float volume); // 0..1
    float Pitch() const { return m_Pitch; }
    void SetPitch(float pitch); // playback speed; 0.5 plays a 1 s clip in 2 s. Negative reads as 0.
    // 0 = plain stereo at the listener, 1 = fully at Position(); values between
    // move the sound part of the way from the listener towards Position().
    float SpatialBlend() const { return m_SpatialBlend; }
    void SetSpatialBlend(float blend);
    Vec3 Position() const { return m_Position; }
    void SetPosition(Vec3 position);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop);

    // The clip from its start (also when paused or playing). Nothing without a clip.
    void Play();
    // Holds the clip and the one-shots where they are.
    void Pause();
    // Plays on from where Pause held them.
    void UnPause();
    // Silences the clip and the one-shots; the next Play starts over.
    void Stop();
    // The clip or a one-shot is sounding (not paused, not ended).
    bool IsPlaying() const;
    // Seconds into the clip; 0 when it is not playing or paused.
    float Time() const;

    // Plays `clip` once at Volume() x volumeScale, without replacing Clip().
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

private:
    friend class Audio;
    struct OneShot {
        int Voice = -1;
        std::shared_ptr<AudioClip> Clip;
        float VolumeScale = 1;
        std::uint64_t Order = 0;
    };
    bool EnsureVoice(int& voice);
    void ApplyTo(int voice, float volumeScale, bool loop) const;
    void ApplyAll() const;
    void DropVoices(); // the backend went away
    void DestroyVoices();

    std::shared_ptr<AudioClip> m_Clip;
    float m_Volume = 1;
    float m_Pitch = 1;
    float m_SpatialBlend = 0;
    Vec3 m_Position{};
    bool m_Loop = false;
    int m_Voice = -1;
    std::array<OneShot, MAX_ONE_SHOTS> m_OneShots{};
    std::uint64_t m_OneShotCounter = 0;
};

} // namespace zv
