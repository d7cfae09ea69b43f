/*
 * Plays the tracks in rotation and ties their volume to the match state. PlayMusic takes the next
 * clip from the queue, starts a fade-in and schedules OnTrackFinished by name, which calls
 * PlayMusic again and keeps the chain going. MatchStatChange starts, pauses, resumes or breaks
 * that chain. A single volume tween is shared by all fades, so a new one first kills the old, and
 * the delayed call must be cancelled wherever the music is meant to stay stopped.
 */
#include "game/frame/startup/MusicManager.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/frame/AudioSourceComponent.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"

namespace {
// The run flow owns the match state; the music only needs its values.
constexpr MatchState PLAYING = static_cast<MatchState>(1);
// MatchState is only forward-declared here, so the compiler cannot check these numbers against its
// enumerators; renumbering the enum means changing them too.
constexpr MatchState PAUSE = static_cast<MatchState>(2);
constexpr MatchState SHOPING = static_cast<MatchState>(3);
constexpr MatchState FINISH = static_cast<MatchState>(4);

std::function<std::vector<std::string>()>& PathsSource() {
    static std::function<std::vector<std::string>()> source;
    return source;
}
} // namespace

void MusicManager::SetBGMPathsSource(std::function<std::vector<std::string>()> source) {
    PathsSource() = std::move(source);
}

MusicManager::MusicManager() {
    // InvokeLater finds the method by this name, so the registration has to exist before PlayMusic
    // schedules the first call.
    RegisterMethod(TRACK_FINISHED, [this] { OnTrackFinished(); });
}

void MusicManager::Awake() {
    if (!audioSource) audioSource = Owner().GetComponent<AudioSourceComponent>();
    if (!audioSource) audioSource = Owner().AddComponent<AudioSourceComponent>();
    // The delayed call moves on to the next track; a looping source would start the same clip
    // again during the gap.
    audioSource->Source.SetLoop(false);
}

void MusicManager::Start() {
    // Subscribed ahead of the early returns below, so match states are followed even when the
    // tracks set beforehand are kept.
    m_Listening = EventHelper::onMatchStateChange.Add(
        [this](MatchState state, bool is_continue) { MatchStatChange(state, is_continue); });
    const auto& source = PathsSource();
    if (!source) return;
    std::vector<std::string> paths = source();
    if (paths.empty()) return;
    // A missing source or an empty path list leaves the preset tracks alone, but from here on they
    // are gone, even if no path loads a clip; PlayMusic then does nothing.
    MusicTracks.clear();
    for (const std::string& path : paths) {
        // A path that loads nothing is left out, so the rotation never lands on silence.
        if (auto clip = ExtensionsStatic::GetAssestWithPath<zv::AudioClip>(path, ".mp3", "BGMPaths"))
            MusicTracks.push_back(std::move(clip));
    }
}

void MusicManager::OnDestroy() {
    EventHelper::onMatchStateChange.Remove(m_Listening);
    KillFade();
    zv::DelayedCalls::CancelAll(this);
}

std::shared_ptr<zv::AudioClip> MusicManager::CurrentTrack() const {
    return audioSource ? audioSource->Source.Clip() : nullptr;
}

void MusicManager::KillFade() {
    zv::Tweens::Instance().Kill(m_VolumeTween);
    m_VolumeTween = {};
}

// Needs a non-null audioSource, which the callers check. The starting volume is set at once,
// without waiting for the tween's first step.
void MusicManager::FadeVolume(float from, float to, float seconds, bool realTime, bool linear,
                              std::function<void()> done) {
    KillFade();
    zv::AudioSource* src = &audioSource->Source;
    src->SetVolume(from);
    m_VolumeTween =
        zv::Tweens::Instance().FromTo<float>([src](float v) { src->SetVolume(v); }, from, to, seconds);
    m_VolumeTween.SetOwner(this).SetTimeMode(realTime ? zv::TimeMode::Real : zv::TimeMode::Scaled);
    if (linear) m_VolumeTween.SetEase(zv::Ease::Linear);
    if (done) m_VolumeTween.OnComplete(std::move(done));
}

void MusicManager::PlayMusic() {
    if (MusicTracks.empty() || !audioSource) return;
    if (m_ShuffledTracks.empty()) {
        const int n = static_cast<int>(MusicTracks.size());
        // With 3 tracks and a = 7 the queue becomes tracks 1, 2, 0. It is refilled once it is
        // empty, from a new random start, so a track can close one round and open the next.
        const int a = zv::Random::Global().Range(0, 100);
        for (int i = 0; i < n; ++i)
            m_ShuffledTracks.push_back(MusicTracks[static_cast<std::size_t>((a + i) % n)]);
    }
    std::shared_ptr<zv::AudioClip> track = std::move(m_ShuffledTracks.front());
    m_ShuffledTracks.pop_front();
    // Read before the clip is moved into the source, which leaves track empty.
    const float length = track ? track->Length() : 0.0f;
    audioSource->Source.SetClip(std::move(track));
    audioSource->Source.Play();
    FadeVolume(FADE_IN_FROM, FADE_IN_TO, FADE_IN_SECONDS, false, true, {});
    // When play restarts in mid-track, the old call is still pending and would cut the new track
    // short. A 120 s clip schedules its successor after 120.5 s.
    zv::DelayedCalls::Cancel(this, TRACK_FINISHED);
    zv::InvokeLater(this, TRACK_FINISHED, length + TRACK_GAP);
}

void MusicManager::OnTrackFinished() {
    PlayMusic();
}

void MusicManager::MatchStatChange(MatchState state, bool is_continue) {
    if (!audioSource) return;
    zv::AudioSource* src = &audioSource->Source;
    if (state == PLAYING) {
        if (!is_continue) {
            PlayMusic();
            return;
        }
        // The pause fade may still be running; it must not pause the track after this.
        KillFade();
        src->UnPause();
        FadeVolume(FADE_IN_FROM, FADE_IN_TO, FADE_IN_SECONDS, false, true, {});
    } else if (state == PAUSE) {
        // Starts from the current volume, so pausing during a fade-in causes no jump, and runs on
        // real time, so it completes even while scaled time stands still.
        FadeVolume(src->Volume(), 0.0f, FADE_OUT_SECONDS, true, false, [src] { src->Pause(); });
    } else if (state == SHOPING) {
        FadeVolume(src->Volume(), 0.0f, FADE_OUT_SECONDS, false, true, [src] { src->Stop(); });
        // Otherwise the pending call would start another track after the stop.
        zv::DelayedCalls::Cancel(this, TRACK_FINISHED);
    } else if (state == FINISH) {
        // The end stops the music at once, so a fade still running has nothing left to do and is
        // dropped.
        KillFade();
        src->Stop();
        zv::DelayedCalls::Cancel(this, TRACK_FINISHED);
    }
}
