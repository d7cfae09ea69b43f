/*
 * Checks that a button with a click sound component plays the clip of its kind through the shared
 * UISFX object. Each test builds its own UISFX with a short click and a long close clip, so that
 * letting audio time pass tells which one was started. Presses go through the real button, while
 * the pitch test calls UISFX directly with a random source that returns a set value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "game/frame/AudioSourceComponent.h"
#include "game/ui/ButtonClickSound.h"
#include "game/ui/UISFX.h"
#include "tests/support/EngineTest.h"

namespace {

// Zero-filled mono samples at 100 a second, so the length in seconds is exact: 0.2 gives 20
// samples.
std::shared_ptr<zv::AudioClip> MakeClip(float seconds) {
    return zv::AudioClip::FromSamples("clip", 100, 1,
                                      std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 100)));
}

// Ignores the bounds it is asked for and returns the set value, which lets a test place a draw at
// either end of the range.
class FixedDraw : public zv::Random {
public:
    explicit FixedDraw(float value) : m_Value(value) {}
    float Range(float, float) override { return m_Value; }

private:
    float m_Value;
};

class ButtonClickSoundTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_Sfx = zv::GameObject::Create("UISFX")->AddComponent<UISFX>();
        m_Sfx->ClickSound = MakeClip(0.2f);
        m_Sfx->CloseSound = MakeClip(1.0f);
        m_Canvas = zv::UiCanvas::Create("Canvas");
    }

    zv::Button* MakeButton(UISFXType type) {
        zv::Button* b = zv::UiDefaultControls::CreateButton(&m_Canvas->GetTransform(), "Button", "OK");
        b->Owner().AddComponent<ButtonClickSound>()->iSFXType = type;
        // Starts the component just added, so that it is ready before the test presses the button.
        zv::RunStartPass();
        return b;
    }
    bool Sounding() const { return m_Sfx->Source()->Source.IsPlaying(); }

    UISFX* m_Sfx = nullptr;
    zv::UiCanvas* m_Canvas = nullptr;
};

TEST_F(ButtonClickSoundTest, ClickPlaysTheSoundOfTheButtonsKind) {
    struct Case {
        UISFXType type;
        bool sounding;       // right after the click
        bool soundingAt0_5s; // the close sound is the long one
    };
    const Case cases[] = {
        {UISFXType::Click, true, false},
        {UISFXType::Close, true, true},
        {UISFXType::Other, false, false}, // a button passes no clip of its own
    };
    for (const Case& c : cases) {
        // The 1 second close sound is still playing when its case ends at 0.5 seconds; without the
        // stop, the silent case after it would read as sounding.
        m_Sfx->Source()->Source.Stop();
        MakeButton(c.type)->Press();
        EXPECT_EQ(Sounding(), c.sounding) << int(c.type);
        zv::Audio::Update(0.5f);
        EXPECT_EQ(Sounding(), c.soundingAt0_5s) << int(c.type);
    }
    EXPECT_EQ(UISFX::Instance(), m_Sfx);
}

TEST_F(ButtonClickSoundTest, PitchVariesByAtMostATenth) {
    for (float draw : {-0.1f, 0.1f}) {
        FixedDraw fixed(draw);
        zv::Random::SetGlobal(&fixed);
        m_Sfx->PlayrAudio(UISFXType::Other, MakeClip(0.3f));
        // The draw is added to a pitch of 1, giving 0.9 and 1.1 at the ends.
        EXPECT_FLOAT_EQ(m_Sfx->Source()->Source.Pitch(), 1.0f + draw);
        EXPECT_TRUE(Sounding());
        // The global generator points at a local object, so it is put back before that object goes
        // out of scope.
        zv::Random::SetGlobal(nullptr);
    }
}

TEST_F(ButtonClickSoundTest, RemovedSoundLeavesTheButtonSilent) {
    zv::Button* b = MakeButton(UISFXType::Close);
    zv::GameObject::DestroyImmediate(b->Owner().GetComponent<ButtonClickSound>());
    int clicks = 0;
    // A listener of the test's own shows that the press still arrives, so the silence comes from
    // the missing component and not from a dead button.
    b->OnClick.Add([&] { ++clicks; });
    b->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Sounding());
}

} // namespace
