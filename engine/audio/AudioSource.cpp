/*
 * Holds a source's settings and pushes them to the voices it owns: one for its clip and one per
 * one-shot slot. Voices are created on first play and then reused, and an id of -1 means there is
 * none. Setters store the value first and then apply it to existing voices, so a voice created
 * later, even on another backend, starts with the current settings.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"

namespace zv {

AudioSource::AudioSource() {
    Audio::Register(this);
}

AudioSource::~AudioSource() {
    // Must come before the members are destroyed: voices refer to the clips without owning them.
    DestroyVoices();
    Audio::Unregister(this);
}

// Writes the new id into the caller's field. If the backend has no voice left the field stays -1,
// and the next play tries again.
bool AudioSource::EnsureVoice(int& voice) {
    if (voice < 0) voice = Audio::Backend().CreateVoice();
    return voice >= 0;
}

void AudioSource::ApplyTo(int voice, float volumeScale, bool loop) const {
    VoiceSettings s;
    s.Volume = m_Volume * volumeScale;
    s.Pitch = m_Pitch;
    s.Loop = loop;
    s.Relative = m_SpatialBlend <= 0;
    if (m_SpatialBlend >= 1) {
        s.Position = m_Position;
    } else {
        Vec3 ear = Audio::ListenerPosition();
        // With the ear at x = 0, the source at x = 100 and a blend of 0.25, the voice sits at x =
        // 25.
        s.Position = ear + (m_Position - ear) * m_SpatialBlend;
    }
    Audio::Backend().Apply(voice, s);
}

void AudioSource::ApplyAll() const {
    if (m_Voice >= 0) ApplyTo(m_Voice, 1.0f, m_Loop);
    for (const OneShot& shot : m_OneShots) {
        if (shot.Voice >= 0) ApplyTo(shot.Voice, shot.VolumeScale, false);
    }
}

// Only forgets the ids. Audio calls this just before it destroys the backend, which takes its
// voices with it.
void AudioSource::DropVoices() {
    m_Voice = -1;
    for (OneShot& shot : m_OneShots)
        shot.Voice = -1;
}

void AudioSource::DestroyVoices() {
    // DestroyVoice ignores -1, so unused slots need no check.
    Audio::DestroyVoice(m_Voice);
    for (OneShot& shot : m_OneShots)
        Audio::DestroyVoice(shot.Voice);
    DropVoices();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_Clip) return;
    // The voice still refers to the old clip, and the assignment below may destroy it, so it is
    // stopped first. The voice itself is kept for the next Play.
    if (m_Voice >= 0) Audio::Backend().Stop(m_Voice);
    m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyAll();
}

void AudioSource::SetPitch(float pitch) {
    m_Pitch = std::max(pitch, 0.0f);
    ApplyAll();
}

void AudioSource::SetSpatialBlend(float blend) {
    m_SpatialBlend = std::clamp(blend, 0.0f, 1.0f);
    ApplyAll();
}

void AudioSource::SetPosition(Vec3 position) {
    m_Position = position;
    // At blend 0 the voice stays at the listener. The stored position takes effect once
    // SetSpatialBlend raises the blend.
    if (m_SpatialBlend > 0) ApplyAll();
}

void AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    if (m_Voice >= 0) ApplyTo(m_Voice, 1.0f, m_Loop);
}

void AudioSource::Play() {
    if (!m_Clip || !EnsureVoice(m_Voice)) return;
    // Settings go in before playback starts, so a fresh voice is not heard with the backend's
    // defaults.
    ApplyTo(m_Voice, 1.0f, m_Loop);
    Audio::Backend().Play(m_Voice, *m_Clip, 0.0f);
}

void AudioSource::Pause() {
    AudioBackend& backend = Audio::Backend();
    if (m_Voice >= 0) backend.Pause(m_Voice);
    for (const OneShot& shot : m_OneShots) {
        if (shot.Voice >= 0) backend.Pause(shot.Voice);
    }
}

void AudioSource::UnPause() {
    AudioBackend& backend = Audio::Backend();
    if (m_Voice >= 0) backend.Resume(m_Voice);
    for (const OneShot& shot : m_OneShots) {
        if (shot.Voice >= 0) backend.Resume(shot.Voice);
    }
}

void AudioSource::Stop() {
    AudioBackend& backend = Audio::Backend();
    if (m_Voice >= 0) backend.Stop(m_Voice);
    for (const OneShot& shot : m_OneShots) {
        if (shot.Voice >= 0) backend.Stop(shot.Voice);
    }
}

bool AudioSource::IsPlaying() const {
    AudioBackend& backend = Audio::Backend();
    if (m_Voice >= 0 && backend.IsPlaying(m_Voice)) return true;
    return std::any_of(m_OneShots.begin(), m_OneShots.end(),
                       [&](const OneShot& shot) { return shot.Voice >= 0 && backend.IsPlaying(shot.Voice); });
}

float AudioSource::Time() const {
    return m_Voice >= 0 ? Audio::Backend().Time(m_Voice) : 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    AudioBackend& backend = Audio::Backend();
    OneShot* slot = nullptr;
    for (OneShot& shot : m_OneShots) {
        // A paused one-shot still holds its slot, since UnPause must be able to carry on with it.
        if (shot.Voice < 0 || (!backend.IsPlaying(shot.Voice) && !backend.IsPaused(shot.Voice))) {
            slot = &shot;
            break;
        }
    }
    if (!slot) {
        // All slots are busy, so the lowest Order, the earliest start, gives way: with 5, 6, 7 and
        // 8 the slot holding 5 is reused and becomes 9.
        slot = &*std::min_element(m_OneShots.begin(), m_OneShots.end(),
                                  [](const OneShot& a, const OneShot& b) { return a.Order < b.Order; });
    }
    if (!EnsureVoice(slot->Voice)) return;
    // This may destroy the slot's old clip while its voice still plays it; the clip's destructor
    // then makes the backend stop that voice.
    slot->Clip = std::move(clip);
    slot->VolumeScale = std::max(volumeScale, 0.0f);
    slot->Order = ++m_OneShotCounter;
    ApplyTo(slot->Voice, slot->VolumeScale, false);
    backend.Play(slot->Voice, *slot->Clip, 0.0f);
}

} // namespace zv
