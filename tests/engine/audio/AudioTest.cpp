/*
 * Checks how clips are found, decoded and played. The fixture writes sine tones into a folder of
 * its own, makes that the content root and starts the silent backend, where the position moves
 * only through Audio::Update, so the tests decide how much time passes. The OpenAL tests switch
 * over with a second Init while sources and clips live on. Backend, content root and clip cache
 * are shared by the whole process, so TearDown clears them.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using zv::Audio;
using zv::AudioBackendKind;
using zv::AudioClip;
using zv::AudioSource;

// OpenAL Soft reads its driver list once, at its first call: the null driver
// gives the tests a real OpenAL device without a sound card.
const bool g_NullAudioDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// Writes a sine tone with libsndfile; the value of frame i is recorded so a
// decode can be checked against it.
void WriteTone(const fs::path& file, double seconds, int rate, int channels, int format) {
    fs::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    // A failed ASSERT leaves only this helper. The calling test goes on and then fails for want of
    // the file.
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    // Seconds times rate: 0.25 s at 8000 Hz gives 2000 frames. A frame holds one sample for each
    // channel, so the buffer below is frames * channels long.
    auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<short> samples(static_cast<std::size_t>(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Channels are interleaved, and all of them get the same value. A step of 0.05 radians
            // a frame makes one wave about 126 frames long.
            samples[static_cast<std::size_t>(i * channels + c)] =
                static_cast<short>(8000 * std::sin(0.05 * static_cast<double>(i)));
        }
    }
    // This call counts frames, not samples, so the channel count must not be multiplied in.
    sf_writef_short(out, samples.data(), frames);
    sf_close(out);
}

// libsndfile needs both halves when writing: the container and the encoding inside it.
constexpr int WAV = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int MP3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

class AudioTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // setenv was told not to overwrite, so a driver list already in the environment stays in
        // force. This only checks that the call worked.
        ASSERT_TRUE(g_NullAudioDriver);
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's folders.
        m_Root =
            fs::temp_directory_path() / ("zv_audio_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Root);
        WriteTone(m_Root / "Sounds/Beep.wav", 1.0, 8000, 1, WAV);
        WriteTone(m_Root / "Sounds/Short.wav", 0.25, 8000, 1, WAV);
        Audio::SetContentRoot(m_Root.string());
        Audio::Init(AudioBackendKind::Silent);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Clips are cached by content path, and tests reuse paths for different files: Music/Track
        // is stereo in one test and mono in another, so a clip left over would give wrong results.
        AudioClip::ClearCache();
        Audio::Shutdown();
        fs::remove_all(m_Root);
    }
    // Frames of the main loop with a fixed frame time.
    static void Advance(int frames, float dt) {
        // The tests pass 0.125, which a float holds exactly, so the steps add up without rounding
        // and a clip ends on the very frame expected.
        for (int i = 0; i < frames; ++i)
            Audio::Update(dt);
    }
    fs::path m_Root;
};

TEST_F(AudioTest, ClipsLoadByContentPathWhateverTheExtension) {
    WriteTone(m_Root / "Music/Track.mp3", 0.5, 44100, 2, MP3);
    // Two files share one name but not one length, so the length tells which was loaded: 1 s for
    // the .wav, 0.5 s for the .mp3.
    WriteTone(m_Root / "Sounds/Both.wav", 1.0, 8000, 1, WAV);
    WriteTone(m_Root / "Sounds/Both.mp3", 0.5, 44100, 1, MP3);
    struct Case {
        const char* Path;
        float Length; // < 0: no clip
    };
    // An extension in the path does not bind the loader: Beep.mp3 finds Beep.wav, and Track.wav
    // finds Track.mp3.
    const Case cases[] = {
        {"Sounds/Beep", 1.0f},     {"Sounds/Beep.wav", 1.0f},
        {"Sounds/Beep.mp3", 1.0f}, {"Music/Track.wav", 0.5f},
        {"Music/Track", 0.5f},     {"Sounds/Both", 1.0f}, // .wav is tried first
        {"Sounds/Missing", -1.0f}, {"", -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        auto clip = AudioClip::Load(c.Path);
        if (c.Length < 0) {
            EXPECT_EQ(clip, nullptr);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        // 0.01 s is 441 frames at 44100 Hz, which leaves room for an MP3 that does not end exactly
        // where the written tone did.
        EXPECT_NEAR(clip->Length(), c.Length, 0.01f);
    }
    // Compares pointers: both spellings must lead to the same clip object, not to two decoded
    // copies.
    EXPECT_EQ(AudioClip::Load("Sounds/Beep"), AudioClip::Load("Sounds/Beep.mp3"));
    EXPECT_EQ(AudioClip::Load("Music/Track")->Channels(), 2);
}

TEST_F(AudioTest, PathsOutsideTheRootAndUnreadableFilesGiveNothing) {
    std::ofstream(m_Root / "Sounds/Text.wav") << "not a sound at all";
    // The file really exists next to the root, so a null result comes from the path being refused,
    // not from a missing file.
    WriteTone(m_Root.parent_path() / "zv_outside.wav", 0.1, 8000, 1, WAV);
    zv::Log::Capture capture;
    for (const char* path : {"Sounds/Text", "../zv_outside", "Sounds/../../zv_outside", "/tmp/zv_outside"}) {
        EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
    }
    // Four paths, four lines: each failure is logged exactly once.
    EXPECT_EQ(capture.Lines().size(), 4u);
    // It lies outside m_Root, so TearDown would not remove it.
    fs::remove(m_Root.parent_path() / "zv_outside.wav");
}

TEST_F(AudioTest, SamplesDecodeToWhatWasWritten) {
    WriteTone(m_Root / "Music/Track.mp3", 0.5, 44100, 1, MP3);
    auto wav = AudioClip::Load("Sounds/Beep");
    ASSERT_NE(wav, nullptr);
    const auto& samples = wav->Samples();
    ASSERT_EQ(samples.size(), 8000u);
    EXPECT_EQ(samples[0], 0);
    // Frame 31 is close to the top of the first wave: 8000 * sin(1.55) is cut to 7998. PCM is
    // lossless, so the match must be exact.
    EXPECT_EQ(samples[31], static_cast<short>(8000 * std::sin(0.05 * 31)));

    auto mp3 = AudioClip::Load("Music/Track");
    ASSERT_NE(mp3, nullptr);
    // 0.5 s at 44100 Hz is 22050 samples. The bound is lower because the MP3 codec need not return
    // exactly that many.
    ASSERT_GT(mp3->Samples().size(), 20000u);
    short peak = 0;
    for (short s : mp3->Samples())
        peak = std::max<short>(peak, static_cast<short>(std::abs(s)));
    EXPECT_GT(peak, 6000); // the tone survives the lossy round trip
}

TEST_F(AudioTest, SilentPlaybackAdvancesWithPitch) {
    AudioSource source;
    source.SetClip(AudioClip::Load("Sounds/Beep"));
    source.SetPitch(0.5f);
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    Advance(8, 0.125f); // 1 s of game time
    EXPECT_TRUE(source.IsPlaying());
    // The position is game time multiplied by pitch: 8 * 0.125 s * 0.5 = 0.5 s.
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
    Advance(7, 0.125f); // 1.875 s
    EXPECT_TRUE(source.IsPlaying());
    Advance(1, 0.125f); // 2 s: a 1 s clip at pitch 0.5 has played out
    EXPECT_FALSE(source.IsPlaying());
    // A clip that has played out goes back to position 0 instead of staying at its end.
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioTest, PauseHoldsThePositionStopRewindsLoopWraps) {
    AudioSource source;
    source.SetClip(AudioClip::Load("Sounds/Beep"));
    source.Play();
    Advance(3, 0.125f);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // 5 s, five times the clip's length, so a pause that let any time through would be noticed.
    // The position stays at 3 * 0.125 = 0.375 s.
    Advance(40, 0.125f);
    EXPECT_FLOAT_EQ(source.Time(), 0.375f);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    Advance(1, 0.125f);
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
    source.UnPause(); // nothing was paused
    EXPECT_FALSE(source.IsPlaying());

    source.SetLoop(true);
    source.Play();
    // 1.25 s of a 1 s loop: the position wraps and keeps the remainder, 0.25 s.
    Advance(10, 0.125f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.25f);
    source.Play(); // from the start again
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioTest, OneShotPlaysBesideTheClipWithoutReplacingIt) {
    auto beep = AudioClip::Load("Sounds/Beep");
    auto shot = AudioClip::Load("Sounds/Short");
    AudioSource source;
    source.SetClip(beep);

    source.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source.Clip(), beep);
    EXPECT_TRUE(source.IsPlaying()); // the one-shot sounds
    EXPECT_EQ(source.Time(), 0.0f);  // the clip itself has not started
    // 0.25 s is the whole length of the short clip, so the source falls silent on the second step.
    Advance(2, 0.125f);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    Advance(2, 0.125f);
    source.PlayOneShot(shot);
    // At this point the clip stands at 0.25 s. The four steps while paused add nothing and the one
    // after UnPause adds 0.125, which makes 0.375.
    source.Pause();
    Advance(4, 0.125f);
    source.UnPause();
    Advance(1, 0.125f);
    EXPECT_FLOAT_EQ(source.Time(), 0.375f); // the one-shot left the clip's position alone
    source.Stop();
    EXPECT_FALSE(source.IsPlaying()); // Stop silences the one-shots too
    // A null clip is accepted and starts nothing.
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, OpenALFallsBackToSilentWhenNoDeviceOpens) {
    AudioSource source; // made before the switch: it must carry on
    source.SetClip(AudioClip::Load("Sounds/Beep"));
    zv::Log::Capture capture;
    // Init returns the backend that is really in use, not the one asked for, so a caller can tell
    // that it fell back.
    EXPECT_EQ(Audio::Init(AudioBackendKind::OpenAL, "zervane-no-such-device"), AudioBackendKind::Silent);
    EXPECT_EQ(Audio::Kind(), AudioBackendKind::Silent);
    EXPECT_TRUE(capture.Contains("no output device \"zervane-no-such-device\""));
    source.Play();
    Advance(4, 0.125f);
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
}

TEST_F(AudioTest, OpenALPlaysOnTheDefaultDevice) {
    zv::Log::Capture capture;
    ASSERT_EQ(Audio::Init(AudioBackendKind::OpenAL), AudioBackendKind::OpenAL);
    EXPECT_TRUE(capture.Contains("Audio: playing on"));
    auto beep = AudioClip::Load("Sounds/Beep");
    AudioSource source;
    source.SetClip(beep);
    source.SetSpatialBlend(1.0f);
    source.SetPosition({300, 0, 0});
    source.SetLoop(true); // keeps the test free of the device's real-time pace
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // The device ran for an unknown stretch of real time before the pause, so the position is
    // compared with itself and not with a fixed number.
    float held = source.Time();
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // the device mixes in real time
    EXPECT_FLOAT_EQ(source.Time(), held);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(AudioClip::Load("Sounds/Short"));
    EXPECT_EQ(source.Clip(), beep);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);

    // The first device took the samples; a new one must get them again.
    ASSERT_EQ(Audio::Init(AudioBackendKind::OpenAL), AudioBackendKind::OpenAL);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The clip still gives all 8000 samples after it has been played on two devices.
    EXPECT_EQ(beep->Samples().size(), 8000u);
}

} // namespace
