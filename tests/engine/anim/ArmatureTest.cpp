/*
 * Plays a fixture skeleton and checks its events, timing, slots and computed pose, then feeds
 * broken and scaled texts straight to the data parsers. Time reaches an armature either through
 * its own Update or through the factory's clock; both send the frame events passed on the way,
 * then a completion once the wanted passes are done. The pose is worked out when bones or quads
 * are asked for, so the drawing tests update first and then read. Listeners may start another
 * animation or destroy the armature, and what was left of the old animation must then stay silent.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/ArmatureFactory.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "tests/support/EngineTest.h"

namespace zv {
namespace {

class ArmatureTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Content::SetRoot(std::string(ZV_TEST_DIR) + "/fixtures");
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use m_Hero
        // without a null check.
        ASSERT_NE(m_Factory.LoadSkeletonData("SkeletonData/Hero/Hero_ske", "Hero", 1.0f), nullptr);
        ASSERT_NE(m_Factory.LoadAtlasData("SkeletonData/Hero/Hero_tex", "Hero", 1.0f), nullptr);
        m_Hero = m_Factory.BuildArmature("Hero");
        ASSERT_NE(m_Hero, nullptr);
        // Each entry reads "type animation name", such as "frameEvent Shoot StartShoot". A
        // completion carries the name "complete", which gives "complete Shoot complete". This
        // listener is added first, so it logs an event before a test's own listener reacts to it.
        m_Hero->Events().Add([this](const ArmatureEvent& e) {
            m_Log.push_back(std::string(ArmatureEventTypeName(e.Type)) + " " + std::string(e.Animation) +
                            " " + std::string(e.Name));
        });
    }
    // Steps in frames, as a game would, so events arrive over many updates. The small tolerance
    // keeps a sum that rounds to just under the wanted time from adding one more frame.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds - 1e-6f; t += dt)
            m_Hero->Update(dt);
    }

    ArmatureFactory m_Factory;
    // Declared after m_Factory and so destroyed before it, while the clock it has to leave still
    // exists.
    std::unique_ptr<Armature> m_Hero;
    std::vector<std::string> m_Log;
};

TEST_F(ArmatureTest, LoadsAnimationsDurationsAndSlotsFromTheFixture) {
    EXPECT_EQ(m_Hero->Name(), "Hero"); // the first armature of the data
    ASSERT_EQ(m_Hero->AnimationCount(), 3u);
    EXPECT_EQ(m_Hero->AnimationName(2), "Die");
    EXPECT_TRUE(m_Hero->HasAnimation("Shoot"));
    // Names are matched with their case.
    EXPECT_FALSE(m_Hero->HasAnimation("shoot"));
    EXPECT_FLOAT_EQ(m_Hero->Duration("Shoot"), 0.8f); // 8 frames at 10 per second
    EXPECT_FLOAT_EQ(m_Hero->Duration("Die"), 1.2f);
    // An unknown animation has length 0 and is not an error.
    EXPECT_EQ(m_Hero->Duration("Missing"), 0.0f);
    EXPECT_EQ(m_Hero->LastAnimationName(), "");
    EXPECT_FALSE(m_Hero->IsPlaying());
    EXPECT_EQ(m_Hero->SlotCount(), 3u);
    EXPECT_EQ(m_Hero->FindSlot("Arm"), 2);
    EXPECT_EQ(m_Hero->SlotDisplayIndex("Body"), 0);
    // The image path comes out under the folder of the atlas data, not as a bare file name.
    EXPECT_EQ(m_Factory.AtlasDataOf("Hero")->ImagePath, "SkeletonData/Hero/Hero_tex.png");
}

TEST_F(ArmatureTest, PlayCountsDecideWhenCompleteArrives) {
    // A play count of -1 takes the count authored in the data, 0 repeats for ever and a positive
    // number is the number of passes.
    struct Case {
        const char* Animation;
        int PlayTimes;
        int ExpectedShoots; // frame events "Shoot" seen in 5 s
        bool Completes;
    };
    const Case cases[] = {
        {"Shoot", -1, 1, true}, // authored count: once
        {"Shoot", 3, 3, true},
        {"Shoot", 0, 6, false}, // for ever: 5 s / 0.8 s = 6 passes, never complete
        {"Idle", -1, 0, false}, // authored 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Animation << " x" << c.PlayTimes);
        m_Log.clear();
        // The same armature serves all rows: Play starts afresh even when the last row is still
        // looping, and the log is cleared so that only this row's events are counted.
        ASSERT_TRUE(m_Hero->Play(c.Animation, c.PlayTimes));
        Run(5.0f);
        int shoots = 0, completes = 0;
        for (const auto& l : m_Log) {
            shoots += l == "frameEvent Shoot Shoot";
            completes += l == "complete Shoot complete" || l == "complete Idle complete";
        }
        // For the endless row, six passes take 4.8 s. The seventh is only 0.2 s in when the run
        // stops, too early for its Shoot event, so the count is 6.
        EXPECT_EQ(shoots, c.ExpectedShoots);
        EXPECT_EQ(completes, c.Completes ? 1 : 0);
        EXPECT_EQ(m_Hero->IsCompleted(), c.Completes);
        EXPECT_EQ(m_Hero->IsPlaying(), !c.Completes);
        EXPECT_EQ(m_Hero->LastAnimationName(), c.Animation);
    }
    // A refused Play leaves the current animation alone, so the name is still that of the last
    // row.
    EXPECT_FALSE(m_Hero->Play("Missing"));
    EXPECT_EQ(m_Hero->LastAnimationName(), "Idle");
}

TEST_F(ArmatureTest, EventsArriveInOrderAlsoAfterTheOwnerIsDead) {
    // A unit is marked dead when its death starts; the death's frame events must still reach it.
    struct Owner {
        bool Dead = false;
        std::vector<std::string> Heard;
    } owner;
    m_Hero->Events().Add([&](const ArmatureEvent& e) {
        owner.Heard.push_back((owner.Dead ? "dead:" : "alive:") + std::string(e.Name));
    });
    m_Hero->Play("Shoot", 1);
    // Long enough for StartShoot but not for the Shoot event, which is therefore still due when
    // Die takes over.
    Run(0.3f);
    owner.Dead = true;
    m_Hero->Play("Die", 1);
    Run(2.0f);
    // The armature knows nothing of the Dead flag and goes on sending; the prefix only records
    // what the owner's state was on arrival.
    EXPECT_EQ(owner.Heard, (std::vector<std::string>{"alive:StartShoot", "dead:DeactivateBurningSpread",
                                                     "dead:DeathAniamtionFinished", "dead:complete"}));
    // The Shoot pass cut short by Play("Die") never sends its remaining events.
    EXPECT_EQ(m_Log, (std::vector<std::string>{
                         "frameEvent Shoot StartShoot", "frameEvent Die DeactivateBurningSpread",
                         "frameEvent Die DeathAniamtionFinished", "complete Die complete"}));
}

TEST_F(ArmatureTest, OneLongFrameDeliversEveryPassInOrder) {
    m_Hero->Play("Shoot", 2);
    // Two passes need 1.6 s of the 10. Each pass sends its own frame events, the completion comes
    // once after the last, and the remaining 8.4 s send nothing.
    m_Hero->Update(10.0f);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"frameEvent Shoot StartShoot", "frameEvent Shoot Shoot",
                                               "frameEvent Shoot StartShoot", "frameEvent Shoot Shoot",
                                               "complete Shoot complete"}));
    EXPECT_EQ(m_Hero->CompletedPasses(), 2);
}

TEST_F(ArmatureTest, ListenersMayPlayAnotherAnimationOrDestroyTheArmature) {
    // A monster goes back to Idle when its attack completes.
    m_Hero->Events().Add([&](const ArmatureEvent& e) {
        // Play is called here from inside the armature's own event. Idle is authored to repeat, so
        // the armature is still playing at the end of the run.
        if (e.Type == ArmatureEventType::Complete) m_Hero->Play("Idle");
    });
    m_Hero->Play("Shoot", 1);
    Run(1.0f);
    EXPECT_EQ(m_Hero->LastAnimationName(), "Idle");
    EXPECT_TRUE(m_Hero->IsPlaying());

    m_Hero->Events().Add([&](const ArmatureEvent& e) {
        // This destroys the armature while its Update is still running. Die's later events and its
        // completion must not follow, or the listener above would use an empty m_Hero.
        if (e.Name == "DeactivateBurningSpread") m_Hero.reset();
    });
    m_Hero->Play("Die", 1);
    m_Hero->Update(5.0f);
    EXPECT_EQ(m_Hero, nullptr);
    EXPECT_EQ(m_Log.back(), "frameEvent Die DeactivateBurningSpread");
    // Destruction alone takes the armature off the clock.
    EXPECT_EQ(m_Factory.Clock().Count(), 0u);
}

TEST_F(ArmatureTest, TimeScaleOfTheArmatureAndOfItsClockMultiply) {
    struct Case {
        float ArmatureScale;
        float ClockScale;
        int FramesToComplete; // Shoot lasts 0.8 s; frames of 0.1 s
    };
    // Scales 2 and 2 turn a 0.1 s frame into 0.4 s, so 0.8 s takes 2 frames; 0.5 gives 0.05 s and
    // 16 frames. An expected -1 means it never completes, as with a negative armature scale or a
    // stopped clock.
    const Case cases[] = {{1, 1, 8}, {2, 1, 4}, {2, 2, 2}, {0.5f, 1, 16}, {-1, 1, -1}, {1, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ArmatureScale << " x " << c.ClockScale);
        m_Hero->SetTimeScale(c.ArmatureScale);
        m_Factory.Clock().SetTimeScale(c.ClockScale);
        m_Hero->Play("Shoot", 1);
        int frames = 0;
        // The limit of 40 frames ends the rows that never complete and is well above the longest
        // real one, 16.
        while (!m_Hero->IsCompleted() && frames < 40) {
            m_Factory.Clock().AdvanceTime(0.1f);
            ++frames;
        }
        EXPECT_EQ(m_Hero->IsCompleted() ? frames : -1, c.FramesToComplete);
    }
}

TEST_F(ArmatureTest, SlotDisplayIndexBySlotName) {
    EXPECT_TRUE(m_Hero->SetSlotDisplayIndex("Body", 2));
    EXPECT_EQ(m_Hero->SlotDisplayIndex("Body"), 2);
    EXPECT_TRUE(m_Hero->SetSlotDisplayIndex("Body", -1)); // hidden
    EXPECT_EQ(m_Hero->SlotDisplayIndex("Body"), -1);
    EXPECT_FALSE(m_Hero->SetSlotDisplayIndex("Body", 3)); // only three displays
    EXPECT_FALSE(m_Hero->SetSlotDisplayIndex("Head", 0));
    // The refused calls changed nothing, so Body is still hidden.
    EXPECT_EQ(m_Hero->SlotDisplayIndex("Body"), -1);
    // An unknown slot also answers -1, so this value alone does not tell a hidden slot from a
    // missing one.
    EXPECT_EQ(m_Hero->SlotDisplayIndex("Head"), -1);

    // What is drawn: the chosen display's region, unless the animation keys that slot.
    m_Hero->SetSlotDisplayIndex("Body", 2);
    std::vector<ArmatureQuad> quads;
    m_Hero->BuildQuads(quads);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].Source, (Rect{40, 0, 20, 40}));
    m_Hero->Play("Die", 1);
    // 0.7 s is frame 7 at 10 frames per second, past the key at frame 6.
    m_Hero->Update(0.7f); // the Die animation shows display 1 from frame 6
    m_Hero->BuildQuads(quads);
    // The same vector is passed again and index 1 holds the new region, so BuildQuads replaces the
    // old contents and does not append.
    EXPECT_EQ(quads[1].Source, (Rect{20, 0, 20, 40}));
    // The animation's key overrides only what is drawn; the chosen index is kept.
    EXPECT_EQ(m_Hero->SlotDisplayIndex("Body"), 2);
}

TEST_F(ArmatureTest, PoseFollowsTheBoneHierarchyWhenDrawingAsks) {
    auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };
    // Rest pose: body at (0, 50); arm 20 to its right, turned 90 degrees; its image 10 along the arm.
    std::vector<ArmatureQuad> quads;
    m_Hero->BuildQuads(quads);
    ASSERT_EQ(quads.size(), 3u);
    // Body: pivot at the bottom centre of a 20 x 40 image.
    EXPECT_TRUE(near(quads[1].Corners[0], {-10, 90}));
    EXPECT_TRUE(near(quads[1].Corners[2], {10, 50}));
    // Arm: centre at (20, 60), the 16 x 8 image stands upright after the turn.
    const Vec2 centre = (quads[2].Corners[0] + quads[2].Corners[2]) * 0.5f;
    EXPECT_TRUE(near(centre, {20, 60}));
    EXPECT_NEAR(Vec2::Distance(quads[2].Corners[0], quads[2].Corners[3]), 8.0f, 1e-3f);
    // Corners 0 and 1 span the 16 long side. Equal x values show that the turn made it vertical.
    EXPECT_NEAR(quads[2].Corners[0].x - quads[2].Corners[1].x, 0.0f, 1e-3f);
    EXPECT_EQ(quads[2].Tint, (Color{1, 0.5f, 0.5f, 1}));

    // Idle lifts the body 10 at frame 5, halfway 5 at frame 2.5; children follow.
    m_Hero->Play("Idle");
    m_Hero->Update(0.25f);
    // No quads were built since the update, so BoneWorld itself must bring the pose up to date.
    // 0.25 s is frame 2.5, which lifts the body from 50 to 55.
    EXPECT_TRUE(near(m_Hero->BoneWorld()[1].Apply({0, 0}), {0, 55}));
    EXPECT_TRUE(near(m_Hero->BoneWorld()[2].Apply({0, 0}), {20, 55}));
    // Die fades the body out over its length.
    m_Hero->Play("Die", 1);
    m_Hero->Update(0.6f);
    m_Hero->BuildQuads(quads);
    // 0.6 s is half of the 1.2 s animation, so half of the alpha is left.
    EXPECT_NEAR(quads[1].Tint.a, 0.5f, 1e-4f);
}

TEST_F(ArmatureTest, SlotMaterialParametersAreKeptPerSlot) {
    const int hint = MaterialParams::PropertyId("_hint_range");
    EXPECT_EQ(hint, MaterialParams::PropertyId("_hint_range"));
    EXPECT_NE(hint, MaterialParams::PropertyId("_lineColor"));
    // One registry of names: an id means the same parameter to a slot and to a sprite.
    EXPECT_EQ(hint, Material::FlashId());
    EXPECT_EQ(MaterialParams::PropertyId("_lineColor"), Material::LineColorId());
    // The count is cast to int because an unsigned index could never drop below 0 and end the
    // loop.
    for (int i = static_cast<int>(m_Hero->SlotCount()) - 1; i >= 0; --i) {
        m_Hero->SlotMaterial(i).Material = "Flash";
        m_Hero->SlotMaterial(i).SetFloat(hint, 0.1f * static_cast<float>(i));
    }
    m_Hero->SlotMaterial(0).SetColor("_lineColor", Color{1, 0, 0, 1});
    // Written by id and read by name: slot 2 got 0.1 * 2.
    EXPECT_FLOAT_EQ(m_Hero->SlotMaterial(2).GetFloat("_hint_range"), 0.2f);
    EXPECT_EQ(m_Hero->SlotMaterial(0).GetColor("_lineColor"), (Color{1, 0, 0, 1}));
    // Slot 1 never had this colour set, so the fallback comes back and nothing leaks over from
    // slot 0.
    EXPECT_EQ(m_Hero->SlotMaterial(1).GetColor("_lineColor", Color::Clear()), Color::Clear());
    EXPECT_EQ(m_Hero->SlotMaterial(0).GetFloat("_lineColor", -1.0f), -1.0f); // a colour, not a float
    m_Hero->SlotMaterial(1).SetFloat(hint, 0.0f);
    // Setting the same id again replaces its value, and the GetColor above added no entry, so one
    // remains.
    EXPECT_EQ(m_Hero->SlotMaterial(1).Entries().size(), 1u);
}

TEST(SkeletonDataTest, MalformedSkeletonAndAtlasDataAreRefusedWithALogLine) {
    struct Case {
        const char* Name;
        const char* Json;
        const char* Line;
    };
    const Case cases[] = {
        {"not json", "[", "not valid JSON"},
        {"no armatures", R"({"name": "x"})", "lists no armatures"},
        {"zero frame rate", R"({"frameRate": 0, "armatures": []})", "frame rate"},
        {"no bones", R"({"armatures": [{"name": "a", "bones": []}]})", "has no bones"},
        {"parent after child",
         R"({"armatures": [{"name": "a", "bones": [{"name": "c", "parent": "p"}, {"name": "p"}]}]})",
         "not listed before it"},
        {"slot on missing bone",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "q"}]}]})",
         "missing bone \"q\""},
        {"key of wrong size",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}], "animations": [{"name": "A", "frames": 4,
          "bones": {"r": {"translate": [[0, 1]]}}}]}]})",
         "translate key must be a list of 3 numbers"},
        {"timeline on missing bone",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}], "animations": [{"name": "A",
          "bones": {"q": {}}}]}]})",
         "moves a missing bone"},
        {"bad event",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}], "animations": [{"name": "A", "events": [["x", 1]]}]}]})",
         "must be [frame, \"name\"]"},
        {"animation twice",
         R"({"armatures": [{"name": "a", "bones": [{"name": "r"}], "animations": [{"name": "A"}, {"name": "A"}]}]})",
         "defined twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Log::Capture cap;
        // The zero frame rate row also has an empty armature list, yet the frame rate must still
        // be reported.
        EXPECT_EQ(SkeletonData::FromText(c.Json, "x_ske", 1.0f), nullptr);
        // On failure, the last captured line is printed to show what was logged instead.
        EXPECT_TRUE(cap.Contains(c.Line)) << (cap.Lines().empty() ? "" : cap.Lines().back().Text);
    }
    Log::Capture cap;
    EXPECT_EQ(AtlasData::FromText(R"({"regions": []})", "x_tex", 1, ""), nullptr);
    EXPECT_TRUE(cap.Contains("names no sheet image"));
    EXPECT_EQ(
        AtlasData::FromText(R"({"image": "a.png", "regions": [{"name": "r", "w": -1}]})", "x_tex", 1, ""),
        nullptr);
    EXPECT_TRUE(cap.Contains("negative size"));
}

TEST(SkeletonDataTest, LoadScaleMultipliesLengthsButNotTimesOrAngles) {
    // The rotate and translate keys start with a frame number, and so do events. At 20 frames per
    // second, frame 4 becomes 0.2 s and 10 frames last 0.5 s, whatever the load scale.
    auto data = SkeletonData::FromText(R"({"frameRate": 20, "armatures": [{"name": "a",
        "bones": [{"name": "r", "x": 100, "y": -300, "rotation": 45}],
        "animations": [{"name": "A", "frames": 10, "bones": {"r": {"translate": [[4, 50, 0]], "rotate": [[0, 30]]}},
                        "events": [[99, "late"]]}]}]})",
                                       "a_ske", 0.01f);
    ASSERT_NE(data, nullptr);
    const ArmatureData& a = data->Armatures[0];
    EXPECT_FLOAT_EQ(a.Bones[0].X, 1.0f);
    EXPECT_FLOAT_EQ(a.Bones[0].Y, -3.0f);
    EXPECT_FLOAT_EQ(a.Bones[0].Rotation, 45.0f);
    EXPECT_FLOAT_EQ(a.Animations[0].Duration, 0.5f);
    EXPECT_FLOAT_EQ(a.Animations[0].Bones[0].Translate[0].Time, 0.2f);
    // The authored 50 times 0.01; a key's offset is scaled just like a bone's position.
    EXPECT_FLOAT_EQ(a.Animations[0].Bones[0].Translate[0].X, 0.5f);
    EXPECT_FLOAT_EQ(a.Animations[0].Bones[0].Rotate[0].Value, 30.0f);
    // An event authored past the end fires at the end.
    EXPECT_FLOAT_EQ(a.Animations[0].Events[0].Time, 0.5f);
}

} // namespace
} // namespace zv
