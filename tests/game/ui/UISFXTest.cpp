/*
 * Plays interface sounds through one shared audio source and steps the audio clock by hand to see
 * what still sounds. Click and Close take over the source's clip and start it afresh, while Other
 * lays its clip on top and leaves the source's clip as it was. The tests tell the two apart by
 * clip lengths and by when playing stops.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/AudioSourceComponent.h"
#include "game/ui/UISFX.h"
#include "tests/support/EngineTest.h"

namespace {

// A silent mono clip at 100 samples a second, so 0.3 s is 30 samples.
std::shared_ptr<zv::AudioClip> Clip(float seconds) {
    return zv::AudioClip::FromSamples("clip", 100, 1, std::vector<std::int16_t>(std::size_t(seconds * 100)));
}

class UISFXTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_Sfx = zv::GameObject::Create("UISFX")->AddComponent<UISFX>();
        m_Sfx->ClickSound = Clip(0.3f);
        m_Sfx->CloseSound = Clip(0.6f);
    }
    zv::AudioSource& Source() { return m_Sfx->Source()->Source; }
    UISFX* m_Sfx = nullptr;
};

TEST_F(UISFXTest, ASecondClickRestartsTheClick) {
    m_Sfx->PlayrAudio(UISFXType::Click, nullptr);
    zv::Audio::Update(0.2f);
    m_Sfx->PlayrAudio(UISFXType::Click, nullptr);
    EXPECT_EQ(Source().Clip(), m_Sfx->ClickSound);
    EXPECT_NEAR(Source().Time(), 0, 0.01f) << "from its start again";
    zv::Audio::Update(0.2f);
    EXPECT_TRUE(Source().IsPlaying()) << "0.4 s after the first: only the restart still sounds";
    // The restarted 0.3 s click is now 0.35 s old.
    zv::Audio::Update(0.15f);
    EXPECT_FALSE(Source().IsPlaying()) << "the first click was cut off, not left to overlap";

    // The close sound takes the source over the same way.
    m_Sfx->PlayrAudio(UISFXType::Click, nullptr);
    m_Sfx->PlayrAudio(UISFXType::Close, nullptr);
    EXPECT_EQ(Source().Clip(), m_Sfx->CloseSound);
}

TEST_F(UISFXTest, OtherClipsOverlapAndLeaveTheSourceClipAlone) {
    m_Sfx->PlayrAudio(UISFXType::Click, nullptr);
    // Silences the click, so that what plays below comes from the Other clips.
    Source().Stop();
    m_Sfx->PlayrAudio(UISFXType::Other, Clip(1.0f));
    zv::Audio::Update(0.5f);
    // Starts at 0.5 s and ends at 0.7 s; the checks fall at 0.8 s and 1.1 s, either side of the
    // long clip's end.
    m_Sfx->PlayrAudio(UISFXType::Other, Clip(0.2f));
    zv::Audio::Update(0.3f);
    EXPECT_TRUE(Source().IsPlaying()) << "the long clip sounds on past the end of the short one";
    EXPECT_EQ(Source().Clip(), m_Sfx->ClickSound);
    zv::Audio::Update(0.3f);
    EXPECT_FALSE(Source().IsPlaying());
}

} // namespace
