#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tweens.h"

namespace zv {
class AudioClip;
}
class AudioSourceComponent;
enum class MatchState : int;

// The battle music of the game scene: the run's tracks play one after another in a
// rotation that starts at a random track, and follow the match state (fade in when play
// starts, fade out and pause with the game, resume, stop for the rest phase and the end).
class MusicManager : public zv::Component {
public:
    static constexpr float FADE_IN_FROM = 0.35f;
    static constexpr float FADE_IN_TO = 0.7f;
    static constexpr float FADE_IN_SECONDS = 1.0f;
    static constexpr float FADE_OUT_SECONDS = 0.5f;
    // Silence between a track's end and the next one.
    static constexpr float TRACK_GAP = 0.5f;
    static constexpr const char* TRACK_FINISHED = "OnTrackFinished";

    MusicManager();

    // The music source (the object's own when none is set).
    AudioSourceComponent* audioSource = nullptr;
    // The run's tracks; replaced at start by the clips of the run's music paths.
    std::vector<std::shared_ptr<zv::AudioClip>> MusicTracks;

    // The music paths of the run (its difficulty's map), read at start. The run's rules sit
    // above the frame, so whoever wires the game scene sets it. Empty to remove.
    static void SetBGMPathsSource(std::function<std::vector<std::string>()> source);

    void MatchStatChange(MatchState state, bool is_continue);
    // Starts the next track of the rotation; nothing without tracks.
    void PlayMusic();
    void OnTrackFinished();

    const std::deque<std::shared_ptr<zv::AudioClip>>& ShuffledTracks() const { return m_ShuffledTracks; }
    std::shared_ptr<zv::AudioClip> CurrentTrack() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FadeVolume(float from, float to, float seconds, bool realTime, bool linear,
                    std::function<void()> done);
    void KillFade();

    std::deque<std::shared_ptr<zv::AudioClip>> m_ShuffledTracks;
    zv::Subscription m_Listening;
    zv::Tween m_VolumeTween;
};
