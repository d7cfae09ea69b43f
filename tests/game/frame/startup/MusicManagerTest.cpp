/*
 * Sends match states to a MusicManager and checks which track plays, how its volume fades, and
 * when it stops or moves on. Silent clips stand in for music, and a scripted random source fixes
 * where each rotation begins, so the order of tracks can be predicted. Make adds the component,
 * gives it the clips and runs one frame so that it listens before the first state is sent. After
 * that the tests alternate states with stretches of simulated time, because fades and follow-on
 * tracks advance with the frames.
 */
#include "game/frame/startup/MusicManager.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "game/frame/AudioSourceComponent.h"
#include "game/frame/EventHelper.h"
#include "tests/game/frame/startup/StartupWorld.h"

namespace {

constexpr MatchState PLAYING = static_cast<MatchState>(1);
constexpr MatchState PAUSE = static_cast<MatchState>(2);
constexpr MatchState SHOPING = static_cast<MatchState>(3);
constexpr MatchState FINISH = static_cast<MatchState>(4);

// Hands out the integer draws a test scripts, in order.
class ScriptedDraws : public zv::Random {
public:
    std::deque<int> Ints;
    // An empty script gives the lowest value. A scripted value at or above the limit is cut to the
    // last allowed one, but nothing raises a value that lies below the minimum.
    int Range(int minInclusive, int maxExclusive) override {
        if (Ints.empty()) return minInclusive;
        int v = Ints.front();
        Ints.pop_front();
        return v < maxExclusive ? v : maxExclusive - 1;
    }
};

std::shared_ptr<zv::AudioClip> Silence(std::string name, float seconds) {
    // One thousand mono samples make a second, so the 2 s track is 2000 zeros; a low rate keeps
    // the clips small.
    constexpr int RATE = 1000;
    return zv::AudioClip::FromSamples(std::move(name), RATE, 1,
                                      std::vector<std::int16_t>(static_cast<std::size_t>(seconds * RATE), 0));
}

class Music : public StartupWorld {
protected:
    void SetUp() override {
        StartupWorld::SetUp();
        zv::Random::SetGlobal(&draws);
        tracks = {Silence("Track0", 60), Silence("Track1", 2), Silence("Track2", 60)};
    }
    void TearDown() override {
        MusicManager::SetBGMPathsSource({});
        // The global source points at a member of this fixture and must be dropped before that
        // member is destroyed.
        zv::Random::SetGlobal(nullptr);
        zv::Content::Reset();
        StartupWorld::TearDown();
    }
    MusicManager* Make() {
        auto* music = zv::GameObject::Create("MusicManager")->AddComponent<MusicManager>();
        music->MusicTracks = tracks;
        Frame(); // started: listening to the match state
        return music;
    }
    static void State(MatchState s, bool fromPause = false) {
        EventHelper::DispatchMatchStateChange(s, fromPause);
    }
    std::string Current(const MusicManager& m) const {
        auto clip = m.CurrentTrack();
        return clip ? clip->Name() : "";
    }
    static zv::AudioSource& Src(MusicManager& m) { return m.audioSource->Source; }
    // Counts 60 frames to a second and rounds to the nearest whole frame, so 0.25 s is 15 frames.
    static void RunSeconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    ScriptedDraws draws;
    std::vector<std::shared_ptr<zv::AudioClip>> tracks;
};

TEST_F(Music, RotationStartsAtTheDrawnTrackAndRedrawsWhenSpent) {
    // Draw 7 starts the first rotation at index 1, which plays 1, 2, 0. The fourth wave finds it
    // spent and draws 2, which plays 2, 0, 1.
    draws.Ints = {7, 2};
    MusicManager* music = Make();
    std::vector<std::string> played;
    for (int wave = 0; wave < 6; ++wave) {
        State(PLAYING);
        played.push_back(Current(*music));
        State(SHOPING);
        RunSeconds(0.6f);
        EXPECT_FALSE(Src(*music).IsPlaying()) << "the rest phase stops the music";
    }
    // 7 mod 3 = 1, then a new rotation from 2 mod 3.
    EXPECT_EQ(played, (std::vector<std::string>{"Track1", "Track2", "Track0", "Track2", "Track0", "Track1"}));
}

TEST_F(Music, StartFadesInAndAFinishedTrackIsFollowedAfterItsGap) {
    draws.Ints = {1}; // Track1 (2 s) first
    MusicManager* music = Make();
    State(PLAYING);
    EXPECT_EQ(Current(*music), "Track1");
    EXPECT_FLOAT_EQ(Src(*music).Volume(), MusicManager::FADE_IN_FROM);
    RunSeconds(0.5f);
    // Halfway through the one-second fade the volume is halfway between 0.35 and 0.7, which is
    // 0.525.
    EXPECT_NEAR(Src(*music).Volume(), 0.525f, 0.01f); // linear towards 0.7 over 1 s
    RunSeconds(1.9f);                                 // 2.4 s in: the gap after the track
    EXPECT_EQ(Current(*music), "Track1");
    // The 2 s track is over, but at 2.4 s it is still the current one. By 2.6 s the next has
    // begun, so the gap ends between those two points.
    RunSeconds(0.2f);
    EXPECT_EQ(Current(*music), "Track2");
    EXPECT_TRUE(Src(*music).IsPlaying());
}

TEST_F(Music, PauseAndResumeKeepTheTrackWhereItWas) {
    draws.Ints = {0};
    MusicManager* music = Make();
    State(PLAYING);
    RunSeconds(3);

    // A quick pause and resume: the running fade-out is dropped, the music plays on.
    zv::Time::SetTimeScale(0);
    State(PAUSE);
    // Shorter than the fade-out, so the track has not been paused yet when play resumes.
    RunSeconds(0.2f);
    zv::Time::SetTimeScale(1);
    // The true flag marks a return from pause and keeps the current track; a plain PLAYING would
    // advance the rotation.
    State(PLAYING, true);
    EXPECT_EQ(Current(*music), "Track0");
    RunSeconds(1);
    EXPECT_TRUE(Src(*music).IsPlaying());
    EXPECT_NEAR(Src(*music).Volume(), MusicManager::FADE_IN_TO, 1e-3f);

    // A long pause: the fade runs on real time while the game stands still, then the
    // track pauses and later goes on from the same point.
    zv::Time::SetTimeScale(0);
    State(PAUSE);
    RunSeconds(MusicManager::FADE_OUT_SECONDS + 0.1f);
    EXPECT_FALSE(Src(*music).IsPlaying());
    const float heldAt = Src(*music).Time();
    RunSeconds(2);
    EXPECT_FLOAT_EQ(Src(*music).Time(), heldAt);
    zv::Time::SetTimeScale(1);
    State(PLAYING, true);
    EXPECT_EQ(Current(*music), "Track0");
    EXPECT_TRUE(Src(*music).IsPlaying());
    // Resuming after a completed pause fades in again from the starting volume, although the
    // position in the track is kept.
    EXPECT_FLOAT_EQ(Src(*music).Volume(), MusicManager::FADE_IN_FROM);
    RunSeconds(0.5f);
    EXPECT_NEAR(Src(*music).Time(), heldAt + 0.5f, 0.05f);
}

TEST_F(Music, RestPhaseAndEndCancelTheNextTrack) {
    draws.Ints = {1};
    MusicManager* music = Make();
    State(PLAYING);
    State(SHOPING);
    RunSeconds(0.25f);
    EXPECT_TRUE(Src(*music).IsPlaying()); // still fading out
    RunSeconds(0.3f);
    EXPECT_FALSE(Src(*music).IsPlaying());
    RunSeconds(3); // past the 2 s track and its gap: nothing starts by itself
    EXPECT_FALSE(Src(*music).IsPlaying());

    State(PLAYING);
    // The end of the match stops the music without a fade: the check follows with no frame in
    // between.
    State(FINISH);
    EXPECT_FALSE(Src(*music).IsPlaying());
    // Longer than the 60 s track just started plus its gap, so a follow-on track left pending
    // would be heard by now.
    RunSeconds(70);
    EXPECT_FALSE(Src(*music).IsPlaying());
}

TEST_F(Music, TracksComeFromTheRunsPathsAndMissingOnesAreSkipped) {
    zv::Content::RegisterLoader<zv::AudioClip>(
        [this](std::string_view path) -> std::shared_ptr<zv::AudioClip> {
            if (path == "Music/A") return tracks[0];
            if (path == "Music/B") return tracks[2];
            return nullptr;
        });
    MusicManager::SetBGMPathsSource([] {
        return std::vector<std::string>{"Music/A", "Music/Missing", "Music/B"};
    });
    zv::Log::Capture log;
    // Two clips remain, Track0 and Track2. Draw 1 plays Track2 and then Track0; the rotation is
    // spent, and draw 0 begins the next one with Track0 again.
    draws.Ints = {1, 0};
    MusicManager* music = Make();
    // The list built from the paths replaces the three clips that Make assigned, and the path that
    // failed to load leaves no empty slot.
    ASSERT_EQ(music->MusicTracks.size(), 2u);
    EXPECT_TRUE(log.Contains("Music/Missing"));
    std::vector<std::string> played;
    for (int i = 0; i < 3; ++i) {
        State(PLAYING);
        played.push_back(Current(*music));
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Track2", "Track0", "Track0"}));
}

TEST_F(Music, WithoutTracksNothingPlays) {
    // Emptied before Make copies the list, so each state change has to cope with having no track
    // to choose.
    tracks.clear();
    MusicManager* music = Make();
    State(PLAYING);
    State(PAUSE);
    State(PLAYING, true);
    State(SHOPING);
    State(FINISH);
    RunSeconds(1);
    EXPECT_FALSE(Src(*music).IsPlaying());
    EXPECT_EQ(music->CurrentTrack(), nullptr);
}

} // namespace
