#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace zv {

// How a voice sounds. Relative voices sit at the listener (plain stereo);
// others at Position in world units.
struct VoiceSettings {
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool Relative = true;
    Vec3 Position{};
};

// Where sound goes: a set of voices, each playing one clip at a time. Voice ids
// are small integers; -1 means none. A voice keeps its clip by reference, so the
// caller holds the clip for as long as the voice may play it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    virtual int CreateVoice() = 0; // -1 when the device has no voice left
    virtual void DestroyVoice(int voice) = 0;

    // Starts the clip from `fromSeconds` (0 = its start), replacing what played.
    virtual void Play(int voice, const AudioClip& clip, float fromSeconds) = 0;
    virtual void Apply(int voice, const VoiceSettings& settings) = 0;
    virtual void Pause(int voice) = 0;           // keeps the play position
    virtual void Resume(int voice) = 0;          // a paused voice plays on from where it stood
    virtual void Stop(int voice) = 0;            // back to the start
    virtual bool IsPlaying(int voice) const = 0; // sounding: not paused, stopped or ended
    virtual bool IsPaused(int voice) const = 0;
    virtual float Time(int voice) const = 0; // seconds into the clip

    virtual void SetListener(Vec3 position) = 0;
    // Once per frame with the frame's unscaled time.
    virtual void Update(float dt) = 0;
    // The clip is going away: no voice may keep it and device copies are freed.
    virtual void ReleaseClip(const AudioClip& clip) = 0;
};

} // namespace zv
