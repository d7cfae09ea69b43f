/*
 * Checks how the program's start-up turns its command line and network variable into settings.
 * Arguments are parsed into Options, and wiring the services from those Options makes content,
 * audio and pictures loadable. Bad input is reported through a false return value, so the tests
 * check that value for both accepted and refused input.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/net/Network.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "game/main/Composition.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

using CompositionTest = zv::test::EngineTest;

// --content moves the one root every service reads: records, pictures and sounds come
// from the folder given, through the loaders the composition root registers.
TEST_F(CompositionTest, ContentOptionMovesEveryRootAndTheLoadersAreWired) {
    // Kept in a named string because argv below holds a bare pointer into it.
    const std::string content = (fs::path(ZV_SOURCE_DIR) / "content").string();
    const char* argv[] = {"zervane", "--headless", "--content", content.c_str()};
    Options options;
    ASSERT_TRUE(ParseOptions(4, argv, options));
    EXPECT_TRUE(options.Headless);
    WireServices(options);

    // Content, audio and renderer each report a root of their own, so each one is compared.
    EXPECT_EQ(zv::Content::Root(), fs::path(content));
    EXPECT_EQ(zv::Audio::ContentRoot(), content);
    EXPECT_EQ(zv::Renderer().ContentRoot(), content);

    // Loading one asset of each kind shows that its loader is registered: the picture is asked for
    // with its extension, the sound without.
    const auto picture = zv::Content::Load<zv::ImageAsset>("sprites/players/Player_Scout.png");
    ASSERT_NE(zv::SpriteImage::Of(picture.get()), nullptr);
    const auto sound = zv::Content::Load<zv::SoundAsset>("Sounds/Weapons/Pistol_1");
    ASSERT_NE(zv::AudioClip::Of(sound.get()), nullptr);
    EXPECT_GT(zv::AudioClip::Of(sound.get())->Length(), 0.0f);
}

// Scripted checks of the game force the network's answer; a value it cannot use is named and
// leaves the device's own check.
TEST_F(CompositionTest, TheNetworkVariableForcesTheAnswerOrIsRefused) {
    // The capture covers the whole test, so the counts below include every call made here.
    zv::Log::Capture log;
    ASSERT_TRUE(ApplyNetworkSetting("down"));
    EXPECT_FALSE(zv::Network::IsReachable());
    ASSERT_TRUE(ApplyNetworkSetting("up"));
    EXPECT_TRUE(zv::Network::IsReachable());
    ASSERT_TRUE(ApplyNetworkSetting("down"));
    // A refused word returns false and logs one line that quotes it.
    EXPECT_FALSE(ApplyNetworkSetting("yes"));
    EXPECT_EQ(log.Count("ZV_NETWORK should be up or down, not \"yes\""), 1u);
    // Null stands for a variable that is not set. It is accepted and logs nothing, so the count
    // below stays at one.
    EXPECT_TRUE(ApplyNetworkSetting(nullptr));
    EXPECT_EQ(log.Count("ZV_NETWORK"), 1u);
}

TEST_F(CompositionTest, AnOptionWithoutItsValueIsRefused) {
    for (const char* option :
         {"--content", "--png", "--frames", "--play", "--waves", "--report", "--shots"}) {
        SCOPED_TRACE(option);
        // The array ends right after the option and the count passed is 2, so the parser has no
        // further word to take as a value.
        const char* argv[] = {"zervane", option};
        Options options;
        EXPECT_FALSE(ParseOptions(2, argv, options));
    }
}

// The player script's options: a seed, and what belongs to it only with it.
TEST_F(CompositionTest, ThePlayerScriptsOptionsNeedItsSeed) {
    // Ten words including the program name, which is the count passed to the parser.
    const char* play[] = {"zervane",  "--play",  "7",       "--waves", "2",
                          "--report", "r.jsonl", "--shots", "shots",   "--die-once"};
    Options options;
    ASSERT_TRUE(ParseOptions(10, play, options));
    EXPECT_TRUE(options.Play);
    EXPECT_EQ(options.Seed, 7u);
    EXPECT_EQ(options.Waves, 2);
    EXPECT_EQ(options.Report, "r.jsonl");
    EXPECT_EQ(options.Shots, "shots");
    EXPECT_TRUE(options.DieOnce);
    // The seed must be a number, so a word in its place fails just as a missing seed does.
    const char* noSeed[] = {"zervane", "--play", "seven"};
    const char* alone[] = {"zervane", "--waves", "2"};
    Options refused;
    EXPECT_FALSE(ParseOptions(3, noSeed, refused));
    EXPECT_FALSE(ParseOptions(3, alone, refused));
    // The flag takes no value of its own, yet it is still refused without the seed.
    const char* dieAlone[] = {"zervane", "--die-once"};
    EXPECT_FALSE(ParseOptions(2, dieAlone, refused));
}

} // namespace
