/*
 * Checks the committed sound files against the catalogue they are generated from. The fixture's
 * tests read the files through the engine's clip loader and through libsndfile, then compare the
 * folders and the README with the catalogue in both directions. The SoundSynthesis tests need no
 * audio system: they synthesise entries afresh, compare them with the committed samples, and check
 * how a wrapping buffer treats a tone that overruns it.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "tools/sound/SoundCatalogue.h"

namespace {

namespace fs = std::filesystem;
using namespace zv::sound;

const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";

// Samples of a sound file as libsndfile decodes them (MP3 included).
std::vector<short> ReadSamples(const fs::path& file, SF_INFO& info) {
    // libsndfile wants the format field zero before a file is opened for reading, so info is
    // cleared even if the caller left it uninitialised.
    info = SF_INFO{};
    SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
    // A file that can't be opened yields no samples, which the callers catch by their emptiness or
    // size assertions.
    if (in == nullptr) {
        return {};
    }
    // A frame holds one sample per channel: 100 stereo frames need 200 shorts.
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_short(in, samples.data(), info.frames);
    sf_close(in);
    // The read count is in frames and may fall short of what info promised. Cutting to it keeps
    // unread zeros out of the samples, and an error count below zero becomes an empty result.
    samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * info.channels));
    return samples;
}

int Peak(const std::vector<short>& samples) {
    int peak = 0;
    for (short s : samples) {
        // Taken as int, because the magnitude of -32768 is 32768, one more than a short holds.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

class SoundContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The content root has to be set before a test loads a clip, since entry paths are
        // relative to it. Clearing the cache makes each test load from disk rather than reuse an
        // earlier test's clip.
        zv::Audio::Init(zv::AudioBackendKind::Silent);
        zv::Audio::SetContentRoot(CONTENT.string());
        zv::AudioClip::ClearCache();
    }
    void TearDown() override {
        zv::AudioClip::ClearCache();
        zv::Audio::Shutdown();
    }
};

TEST_F(SoundContent, EverySoundLoadsByItsPathWithASaneLengthAndIsAudible) {
    for (const SoundEntry& entry : SoundCatalogue()) {
        SCOPED_TRACE(entry.path);
        // The catalogue path has no extension, so this also covers the loader finding the file by
        // its stem. ReadSamples below needs the full name from SoundFileName.
        const auto clip = zv::AudioClip::Load(entry.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), SAMPLE_RATE);
        if (entry.music) {
            EXPECT_GT(clip->Length(), 30.0f);
            EXPECT_LT(clip->Length(), 120.0f);
        } else {
            EXPECT_GT(clip->Length(), 0.03f);
            EXPECT_LT(clip->Length(), 3.0f);
        }

        SF_INFO info;
        const std::vector<short> samples = ReadSamples(CONTENT / SoundFileName(entry), info);
        // Must stop the test here: front() and back() below are undefined on an empty vector.
        ASSERT_FALSE(samples.empty());
        // Loud enough to be heard, never driven into full scale.
        EXPECT_GT(Peak(samples), 32767 / 5);
        // With the integer division above giving 6553, the accepted peaks run from 6554 to 32699.
        EXPECT_LT(Peak(samples), 32700);
        if (!entry.music) {
            // Starts and stops at rest, so an effect never clicks.
            EXPECT_LT(std::abs(samples.front()), 330);
            // 330 is about one percent of full scale.
            EXPECT_LT(std::abs(samples.back()), 330);
        }
    }
}

TEST_F(SoundContent, FoldersHoldOnlyCataloguedSoundsListedInTheReadme) {
    std::set<std::string> onDisk;
    std::uintmax_t bytes = 0;
    for (const char* folder : {"Sounds", "Music"}) {
        for (const auto& item : fs::recursive_directory_iterator(CONTENT / folder)) {
            if (!item.is_regular_file() || item.path().filename() == "README.md") {
                continue;
            }
            const std::string relative = fs::relative(item.path(), CONTENT).generic_string();
            // The lookup drops the extension, then the full names are compared, so a catalogued
            // stem with the wrong extension is reported too.
            const SoundEntry* entry = FindSound(fs::path(relative).replace_extension().generic_string());
            EXPECT_TRUE(entry != nullptr && SoundFileName(*entry) == relative)
                << relative << " is made by nothing";
            onDisk.insert(relative);
            bytes += item.file_size();
        }
    }
    // The other direction: the loop above finds stray files, this one finds entries without a
    // file.
    for (const SoundEntry& entry : SoundCatalogue()) {
        EXPECT_TRUE(onDisk.count(SoundFileName(entry)) == 1) << SoundFileName(entry) << " is missing";
    }
    // The limit is 6 MiB, or 6291456 bytes, for both folders together without their READMEs.
    EXPECT_LT(bytes, 6u * 1024u * 1024u);

    // Binary mode keeps line endings as stored, so the comparison is byte for byte.
    std::ifstream readme(CONTENT / "Sounds" / "README.md", std::ios::binary);
    std::stringstream text;
    text << readme.rdbuf();
    EXPECT_EQ(text.str(), CatalogueReadme()) << "README.md is stale: run zv_sound content";
}

TEST(SoundSynthesis, IsDeterministicAndVariantsDiffer) {
    const SoundEntry* first = FindSound("Sounds/Hits/Hurt_1");
    const SoundEntry* second = FindSound("Sounds/Hits/Hurt_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two calls in one process must agree, so no random state may carry over from one to the next.
    EXPECT_EQ(SynthesisePcm(*first), SynthesisePcm(*first));
    EXPECT_NE(SynthesisePcm(*first), SynthesisePcm(*second));
}

TEST(SoundSynthesis, CommittedEffectsAreWhatTheGeneratorMakesAndNoTwoAreTheSame) {
    std::set<std::vector<std::int16_t>> distinct;
    for (const SoundEntry& entry : SoundCatalogue()) {
        if (entry.music) {
            continue; // lossy: its decode cannot match sample for sample
        }
        SCOPED_TRACE(entry.path);
        SF_INFO info;
        const std::vector<short> committed = ReadSamples(CONTENT / SoundFileName(entry), info);
        const std::vector<std::int16_t> fresh = SynthesisePcm(entry);
        // insert reports false when an equal sample vector is already in the set.
        EXPECT_TRUE(distinct.insert(fresh).second) << "the same sound as another file";
        // Equal sizes are asserted first because the loop indexes both vectors by the same i.
        ASSERT_EQ(committed.size(), fresh.size()) << "stale: run zv_sound content";
        int worst = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            worst = std::max(worst, std::abs(committed[i] - fresh[i]));
        }
        // One step of rounding is allowed between optimisation levels.
        EXPECT_LE(worst, 1) << "stale: run zv_sound content";
    }
}

TEST(SoundSynthesis, WrappingBufferFoldsItsTailOntoItsStart) {
    // The tone runs from 0.9 s to 1.1 s: 0.1 s past the end of the one-second buffers, but wholly
    // inside the 1.2 s one, which serves as the reference.
    const Tone tone{.wave = Wave::Square, .at = 0.9f, .seconds = 0.2f, .startHz = 300.0f, .curve = 1.0f};
    SoundBuffer loop(1.0f, true);
    SoundBuffer open(1.0f, false);
    SoundBuffer longer(1.2f, false);
    // Equal seeds, one generator for each buffer, so all three Add calls draw the same random
    // numbers.
    SoundRng a(7), b(7), c(7);
    loop.Add(tone, a);
    open.Add(tone, b);
    longer.Add(tone, c);

    const int second = SAMPLE_RATE;
    const int tail = SAMPLE_RATE / 10;
    float loopStart = 0.0f, openStart = 0.0f;
    for (int i = 0; i < tail; ++i) {
        // Sample i of the loop must equal the reference at one second plus i. Nothing else sounds
        // at the loop's start, so the folded tail stands there alone.
        EXPECT_FLOAT_EQ(loop.Samples()[static_cast<std::size_t>(i)],
                        longer.Samples()[static_cast<std::size_t>(second + i)]);
        loopStart = std::max(loopStart, std::abs(loop.Samples()[static_cast<std::size_t>(i)]));
        openStart = std::max(openStart, std::abs(open.Samples()[static_cast<std::size_t>(i)]));
    }
    // Without this, two silent buffers would pass the comparison above.
    EXPECT_GT(loopStart, 0.1f);
    EXPECT_EQ(openStart, 0.0f); // an effect's overrun is dropped, not wrapped
}

} // namespace
