/*
 * Makes no sound but keeps time as if it did, so sources see clips play, pause, loop and end. Play
 * records the clip's length, and Update moves each playing voice forward by the frame time and its
 * pitch. Time passes only through Update: without it a clip never ends.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace zv {

// Null for an id out of range and for a free slot, so calls with a stale id do nothing.
SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) {
    if (voice < 0 || voice >= static_cast<int>(m_Voices.size()) ||
        !m_Voices[static_cast<std::size_t>(voice)].Used)
        return nullptr;
    return &m_Voices[static_cast<std::size_t>(voice)];
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) const {
    // The cast lets both versions share one check; the other Find changes nothing.
    return const_cast<SilentAudioBackend*>(this)->Find(voice);
}

int SilentAudioBackend::CreateVoice() {
    for (std::size_t i = 0; i < m_Voices.size(); ++i) {
        if (!m_Voices[i].Used) {
            m_Voices[i] = Voice{};
            m_Voices[i].Used = true;
            return static_cast<int>(i);
        }
    }
    m_Voices.push_back(Voice{});
    m_Voices.back().Used = true;
    return static_cast<int>(m_Voices.size() - 1);
}

void SilentAudioBackend::DestroyVoice(int voice) {
    if (Voice* v = Find(voice)) *v = Voice{};
}

void SilentAudioBackend::Play(int voice, const AudioClip& clip, float fromSeconds) {
    Voice* v = Find(voice);
    if (!v) return;
    v->Clip = &clip;
    // Copied so that Update can run without touching the clip.
    v->Length = clip.Length();
    v->Time = std::clamp<double>(fromSeconds, 0.0, v->Length);
    v->St = State::Playing;
}

void SilentAudioBackend::Apply(int voice, const VoiceSettings& settings) {
    if (Voice* v = Find(voice)) {
        // Only pitch and loop affect timing; volume and position have nothing to act on here.
        v->Pitch = std::max(settings.Pitch, 0.0f);
        v->Loop = settings.Loop;
    }
}

void SilentAudioBackend::Pause(int voice) {
    Voice* v = Find(voice);
    if (v && v->St == State::Playing) v->St = State::Paused;
}

void SilentAudioBackend::Resume(int voice) {
    Voice* v = Find(voice);
    // Only a paused voice resumes, so one that has ended stays ended.
    if (v && v->St == State::Paused) v->St = State::Playing;
}

void SilentAudioBackend::Stop(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->St = State::Stopped;
    v->Time = 0;
}

bool SilentAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->St == State::Playing;
}

bool SilentAudioBackend::IsPaused(int voice) const {
    const Voice* v = Find(voice);
    return v && v->St == State::Paused;
}

float SilentAudioBackend::Time(int voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->Time) : 0.0f;
}

void SilentAudioBackend::Update(float dt) {
    if (dt <= 0) return;
    for (Voice& v : m_Voices) {
        if (!v.Used || v.St != State::Playing) continue;
        // At pitch 2 a frame of 0.5 s moves 1 s through the clip; at pitch 0 the voice stands
        // still.
        v.Time += static_cast<double>(dt) * v.Pitch;
        if (v.Time < v.Length) continue;
        // An empty clip cannot loop, since fmod by 0 is not a number, so it ends instead.
        if (v.Loop && v.Length > 0) {
            // Keeps the overshoot even across several rounds: 4.5 s into a 2 s clip becomes 0.5 s.
            v.Time = std::fmod(v.Time, v.Length);
        } else {
            v.St = State::Stopped;
            v.Time = 0;
        }
    }
}

void SilentAudioBackend::ReleaseClip(const AudioClip& clip) {
    for (Voice& v : m_Voices) {
        if (v.Used && v.Clip == &clip) {
            // The voice stays in use and can play another clip; only its pointer to the dying one
            // is cleared.
            v.Clip = nullptr;
            v.St = State::Stopped;
            v.Time = 0;
        }
    }
}

} // namespace zv
