/*
 * Drives the audio manager frame by frame through the fixture and reads the result back from its
 * sources. Sounds asked for with Play, Play2D or PlayUnitHitSound wait in a queue, and each frame
 * starts at most one of them on a free pooled source, which is held until the clip's length over
 * its pitch has passed in game time. One-shots go round the queue and sound on the manager's own
 * source. Pitch is made exact by swapping the global random generator for a fixed one, which has
 * to be taken out again after the test.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/frame/AudioManager.h"
#include "game/frame/AudioSourceComponent.h"
#include "tests/game/frame/FrameCoreFixture.h"

namespace {

using Clip = std::shared_ptr<zv::AudioClip>;

// A silent clip of the given length.
Clip MakeClip(const std::string& name, float seconds) {
    // At 100 samples a second and one channel a clip stays small: 60 s is 6000 samples. The cast
    // cuts off any fraction of a sample.
    const int rate = 100;
    return zv::AudioClip::FromSamples(name, rate, 1,
                                      std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate)));
}

// Every float draw gives the same value, so a pitch can be set exactly.
class FixedDraw : public zv::Random {
public:
    // The value stands for the drawn offset, which the manager adds to a pitch of 1: -0.5 gives
    // pitch 0.5. The bounds passed to Range are ignored, so a test must choose a value that its
    // own spread allows.
    explicit FixedDraw(float value) : m_Value(value) {}
    float Range(float, float) override { return m_Value; }

private:
    float m_Value;
};

class AudioManagerTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        zv::GameObject* templ = zv::GameObject::Create("SourceTemplate");
        auto* source = templ->AddComponent<AudioSourceComponent>();
        source->Source.SetVolume(0.8f);
        m_Manager = zv::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        // The template must be set before the first frame, because that frame starts the manager
        // and fills the pool from it.
        m_Manager->Template = source;
        Frame(); // starts the manager: the pool is made
    }
    void TearDown() override {
        // The tests that install a FixedDraw keep it on their own stack, so by now it is gone and
        // the global pointer to it must not outlive the test.
        zv::Random::SetGlobal(nullptr);
        AudioManager::ClearInstance();
        FrameCoreTest::TearDown();
    }

    // The pooled sources playing right now.
    std::vector<AudioSourceComponent*> Playing() const {
        std::vector<AudioSourceComponent*> out;
        zv::Transform& t = m_Manager->GetTransform();
        // Pooled sources are the manager's child objects. The result follows child order, not the
        // order in which the sounds were started, so callers with several sounds tell them apart
        // by clip name.
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            auto* s = t.GetChild(i)->Owner().GetComponent<AudioSourceComponent>();
            if (s && s->Source.IsPlaying()) out.push_back(s);
        }
        return out;
    }

    AudioManager* m_Manager = nullptr;
};

TEST_F(AudioManagerTest, PoolOfFifteenSourcesMadeFromTheTemplate) {
    EXPECT_EQ(AudioManager::Instance(), m_Manager);
    EXPECT_EQ(m_Manager->FreeSources(), AudioManager::POOLED_SOURCES);
    zv::Transform& t = m_Manager->GetTransform();
    // The literal 15 pins the pool size itself; the check against POOLED_SOURCES alone would
    // follow any change of the constant.
    ASSERT_EQ(t.ChildCount(), 15u);
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        auto* s = t.GetChild(i)->Owner().GetComponent<AudioSourceComponent>();
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->Source.Volume(), 0.8f);
        EXPECT_FALSE(s->Source.Loop());
    }
    // The source for one-shots sits on the manager's own object, outside the pool, so it counts
    // neither as a child nor as free.
    ASSERT_NE(m_Manager->OwnSource(), nullptr);
    EXPECT_EQ(&m_Manager->OwnSource()->Owner(), &m_Manager->Owner());
}

TEST_F(AudioManagerTest, FortyRequestsStartOnePerFrameAndTheQueueDropsPastItsCap) {
    const Clip longClip = MakeClip("long", 60);
    for (int i = 0; i < 40; ++i)
        m_Manager->Play2D(longClip, 0, 0, false);
    // No frame has run yet, so nothing has left the queue: of 40 unforced requests those past the
    // cap are dropped, not kept for later.
    EXPECT_EQ(m_Manager->WaitingSounds(), AudioManager::MAX_SOUNDS);
    m_Manager->Play2D(longClip, 0, 0, true); // forced past the cap
    EXPECT_EQ(m_Manager->WaitingSounds(), 33);
    m_Manager->Play2D(nullptr, 0, 0, true); // no clip, nothing to queue
    EXPECT_EQ(m_Manager->WaitingSounds(), 33);

    std::vector<int> playing;
    // One start per frame gives 1, 2, 3 and so on up to 15. Frames 16 and 17 find no free source
    // and start nothing, and the 60 s clips are long enough that none ends meanwhile.
    for (int f = 0; f < 17; ++f) {
        Frame();
        playing.push_back(static_cast<int>(Playing().size()));
    }
    EXPECT_EQ(playing, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15}));
    EXPECT_EQ(m_Manager->FreeSources(), 0);
    // The 18 sounds left over stay queued, the forced one included; having no free source does not
    // drop a request.
    EXPECT_EQ(m_Manager->WaitingSounds(), 33 - 15); // waiting for a source to come back
}

TEST_F(AudioManagerTest, ClipHoldsItsSourceForItsLengthOverItsPitchInGameTime) {
    FixedDraw draw(-0.5f);
    zv::Random::SetGlobal(&draw);
    // The spread of 0.5 allows the fixed draw of -0.5, so the pitch is 1 - 0.5 = 0.5 and the
    // one-second clip holds its source for 1 / 0.5 = 2 s.
    m_Manager->Play2D(MakeClip("one second", 1), 0, 0.5f, false);
    Frame(0.25f); // starts, at pitch 0.5
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Playing()[0]->Source.Pitch(), 0.5f);
    EXPECT_EQ(m_Manager->FreeSources(), 14);

    // Game time standing still holds the source, however long.
    zv::Time::SetTimeScale(0);
    // Forty frames of 0.25 s are 10 s of unscaled time, five times the hold, so a timer that
    // ignored the time scale would have freed the source here.
    Frames(40, 0.25f);
    EXPECT_EQ(m_Manager->FreeSources(), 14);
    zv::Time::SetTimeScale(1);

    // The starting frame's own 0.25 s counts too: 0.25 + 6 * 0.25 = 1.75 s, still short of 2 s.
    Frames(6, 0.25f); // 1.75 s of game time since the start
    EXPECT_EQ(m_Manager->FreeSources(), 14);
    Frame(0.25f); // 2 s
    EXPECT_EQ(m_Manager->FreeSources(), 15);
}

TEST_F(AudioManagerTest, PitchAtOrBelowZeroIsRaisedToTheFloor) {
    FixedDraw draw(-2.0f); // a spread of 2 around 1 reaches -1
    zv::Random::SetGlobal(&draw);
    m_Manager->Play2D(MakeClip("short", 0.1f), 0, 2.0f, false);
    Frame(0.5f);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Playing()[0]->Source.Pitch(), AudioManager::MIN_PITCH);
    // With the starting frame this makes 4 * 0.5 = 2 s, just the time the floored pitch needs.
    // Without the floor, a length divided by -1 would give no usable time.
    Frames(3, 0.5f); // 0.1 s / 0.05 = 2 s
    EXPECT_EQ(m_Manager->FreeSources(), 15);
}

TEST_F(AudioManagerTest, RequestSetsVolumeAndPlacement) {
    m_Manager->Play(MakeClip("here", 5), {30, -40}, -0.25f, 0, false);
    // Each request gets its own frame, since only one queued sound starts per frame.
    Frame();
    m_Manager->Play2D(MakeClip("flat", 5), 0.1f, 0, false);
    Frame();
    const auto playing = Playing();
    ASSERT_EQ(playing.size(), 2u);
    const AudioSourceComponent* placed =
        playing[0]->Source.Clip()->Name() == "here" ? playing[0] : playing[1];
    const AudioSourceComponent* flat = placed == playing[0] ? playing[1] : playing[0];

    // The volume argument is an offset from 1, not from the template's 0.8: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(placed->Source.Volume(), 0.75f);
    EXPECT_FLOAT_EQ(placed->Source.SpatialBlend(), 1.0f);
    // The 2D point gets z = 0, and both the audio source and its object's transform must be moved
    // there.
    EXPECT_EQ(placed->Source.Position(), (zv::Vec3{30, -40, 0}));
    EXPECT_EQ(placed->GetTransform().Position(), (zv::Vec3{30, -40, 0}));
    EXPECT_FLOAT_EQ(flat->Source.SpatialBlend(), 0.0f);
    EXPECT_FLOAT_EQ(flat->Source.Pitch(), 1.0f);
}

TEST_F(AudioManagerTest, HitSoundPicksItsClipByKind) {
    // With a single clip in each list the pick is certain, whatever the random generator draws.
    m_Manager->crit_sounds = {MakeClip("crit", 5)};
    m_Manager->hurt_sounds = {MakeClip("hurt", 5)};
    m_Manager->player_hurt_sounds = {MakeClip("player hurt", 5)};
    m_Manager->burn_sounds = {MakeClip("burn", 5)};
    m_Manager->dodge_sounds = {MakeClip("dodge", 5)};
    const Clip custom = MakeClip("custom", 5);

    struct Case {
        UnitHitSoundType type;
        bool isPlayer;
        const char* clip;
    };
    // The player flag matters for HURT, which has a list of its own for the player; the BURN row
    // sets it too, to show that burns stay with their one list.
    const Case cases[] = {
        {UnitHitSoundType::CRIT, false, "crit"},       {UnitHitSoundType::HURT, false, "hurt"},
        {UnitHitSoundType::HURT, true, "player hurt"}, {UnitHitSoundType::BURN, true, "burn"},
        {UnitHitSoundType::DODGE, false, "dodge"},     {UnitHitSoundType::CUSTOM, false, "custom"},
    };
    for (const Case& c : cases) {
        m_Manager->PlayUnitHitSound(c.type, {1, 2}, 0, 0, false, custom, c.isPlayer);
        Frame();
        std::vector<std::string> names;
        for (auto* s : Playing())
            names.push_back(s->Source.Clip()->Name());
        // The 5 s clips from earlier rounds are still playing, so the check looks for exactly one
        // source with this round's clip rather than for a single playing source.
        EXPECT_EQ(std::count(names.begin(), names.end(), c.clip), 1) << c.clip;
    }
    EXPECT_EQ(Playing().size(), 6u);
}

TEST_F(AudioManagerTest, AnEmptyHitSoundListSaysSoOnceAndPlaysNothing) {
    m_Manager->hurt_sounds = {MakeClip("hurt", 5)};
    zv::Log::Capture log;
    // Ten requests meet an empty list, five of each kind, yet only two lines are logged: the
    // notice is given once per list, not once per request.
    for (int i = 0; i < 5; ++i) {
        m_Manager->PlayUnitHitSound(UnitHitSoundType::CRIT, {1, 2}, 0, 0, false, nullptr, false);
        m_Manager->PlayUnitHitSound(UnitHitSoundType::BURN, {1, 2}, 0, 0, false, nullptr, false);
        m_Manager->PlayUnitHitSound(UnitHitSoundType::HURT, {1, 2}, 0, 0, false, nullptr, false);
    }
    EXPECT_EQ(log.Count("crit_sounds"), 1u);
    EXPECT_EQ(log.Count("burn_sounds"), 1u);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(m_Manager->WaitingSounds(), 5); // only the hurts
}

TEST_F(AudioManagerTest, OneShotsPlayAtOnceEvenWithTheQueueFull) {
    const Clip longClip = MakeClip("long", 60);
    for (int i = 0; i < 40; ++i)
        m_Manager->Play2D(longClip, 0, 0, false);
    m_Manager->BuySound = MakeClip("buy", 1);
    m_Manager->PlayBuyOnShot(0.5f);
    // No frame has run since the request, so the sound can't have come through the queue, which is
    // still full.
    EXPECT_TRUE(m_Manager->OwnSource()->Source.IsPlaying());
    EXPECT_EQ(m_Manager->WaitingSounds(), AudioManager::MAX_SOUNDS);
}

} // namespace

// Every hit asks for the manager: a scene without one answers nothing, and a manager made
// later, in the same frame or after the scene's end, is found.
TEST_F(FrameCoreTest, AManagerMadeAfterAMissIsFound) {
    // No frame runs in this test, so the manager must be found before it has been started.
    AudioManager::ClearInstance();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    // The second miss makes sure that a remembered empty answer doesn't hide the manager created
    // next.
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    auto* manager = zv::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), manager);
    // Clearing forgets the stored pointer but leaves the object in the scene, so the next call has
    // to look it up afresh.
    AudioManager::ClearInstance();
    EXPECT_EQ(AudioManager::Instance(), manager);
    AudioManager::ClearInstance();
}
