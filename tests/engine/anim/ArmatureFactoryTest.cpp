/*
 * Checks how skeleton and atlas data are loaded, cached by name and built into armatures that a
 * shared clock moves forward. A loader working from memory counts its reads, so a cache hit shows
 * as a read that did not happen. Loading has to come before building, since BuildArmature finds
 * its data by the cache name alone. A built armature joins the factory's clock, and it leaves when
 * it is destroyed, when the factory is cleared or when another clock takes it.
 */
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/ArmatureFactory.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace zv {
namespace {

constexpr const char* SKELETON = R"({"armatures": [
  {"name": "First", "bones": [{"name": "root", "x": 200}], "animations": [{"name": "Sprite", "frames": 24, "playTimes": 0}]},
  {"name": "Second", "bones": [{"name": "root"}], "animations": [{"name": "Idle", "frames": 12}]}]})";

// Serves texts from memory and counts the reads, so caching shows.
struct Files {
    std::map<std::string, std::string, std::less<>> Texts;
    std::map<std::string, int, std::less<>> Reads;
    ArmatureFactory::TextLoader Loader() {
        return [this](std::string_view path) -> std::optional<std::string> {
            // Counted before the lookup, so a read of a missing path counts too.
            ++Reads[std::string(path)];
            // The std::less<> comparator lets find take the string_view as it is, while the
            // operator[] above needs a real string as its key.
            auto it = Texts.find(path);
            if (it == Texts.end()) return std::nullopt;
            return it->second;
        };
    }
};

class ArmatureFactoryTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_Files.Texts["SkeletonData/Portal/Portal_ske"] = SKELETON;
        m_Files.Texts["SkeletonData/Portal/Portal_tex"] = R"({"image": "Portal_tex.png", "regions": []})";
        m_Factory.SetTextLoader(m_Files.Loader());
    }
    // The loader given to the factory points into m_Files. Declared first, it is destroyed last
    // and so outlives the factory.
    Files m_Files;
    ArmatureFactory m_Factory;
};

TEST_F(ArmatureFactoryTest, DataIsCachedByNameUntilClearAndReadAgainAfterIt) {
    auto a = m_Factory.LoadSkeletonData("SkeletonData/Portal/Portal_ske", "Portal", 0.01f);
    auto b = m_Factory.LoadSkeletonData("SkeletonData/Portal/Portal_ske", "Portal", 0.01f);
    auto ui = m_Factory.LoadSkeletonData("SkeletonData/Portal/Portal_ske", "Portal_UI", 0.01f);
    auto atlas = m_Factory.LoadAtlasData("SkeletonData/Portal/Portal_tex", "Portal", 1.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, ui); // a second cache name is a second copy
    // The first and third loads read the text; the second, with the same cache name, was answered
    // from the cache.
    EXPECT_EQ(m_Files.Reads["SkeletonData/Portal/Portal_ske"], 2);
    // The authored x of 200 times the load scale 0.01.
    EXPECT_FLOAT_EQ(a->Armatures[0].Bones[0].X, 2.0f);
    EXPECT_EQ(m_Factory.SkeletonDataOf("Portal"), a);
    EXPECT_EQ(m_Factory.AtlasDataOf("Portal"), atlas);

    auto armature = m_Factory.BuildArmature("Portal");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(m_Factory.Clock().Count(), 1u);

    m_Factory.Clear();
    EXPECT_EQ(m_Factory.SkeletonDataOf("Portal"), nullptr);
    EXPECT_EQ(m_Factory.AtlasDataOf("Portal"), nullptr);
    EXPECT_EQ(m_Factory.Clock().Count(), 0u);
    EXPECT_FALSE(m_Factory.Clock().Contains(armature.get()));
    // An armature built before the clear keeps its data and still plays.
    EXPECT_TRUE(armature->Play("Sprite"));
    // No longer on a clock, the armature has to be updated by hand.
    armature->Update(0.5f);
    EXPECT_FLOAT_EQ(armature->CurrentTime(), 0.5f);

    auto again = m_Factory.LoadSkeletonData("SkeletonData/Portal/Portal_ske", "Portal", 0.01f);
    ASSERT_NE(again, nullptr);
    // The armature still keeps the old data alive, so a different pointer means newly parsed data
    // and not a reused address.
    EXPECT_NE(again, a);
    EXPECT_EQ(m_Files.Reads["SkeletonData/Portal/Portal_ske"], 3);
}

TEST_F(ArmatureFactoryTest, BuildsTheFirstOrTheNamedArmatureAndRefusesWhatIsMissing) {
    m_Factory.LoadSkeletonData("SkeletonData/Portal/Portal_ske", "Portal", 1.0f);
    auto first = m_Factory.BuildArmature("Portal");
    auto second = m_Factory.BuildArmature("Portal", "Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Name(), "First");
    EXPECT_EQ(second->Name(), "Second");
    EXPECT_EQ(first->Atlas(), nullptr); // no atlas under that name: timing only

    Log::Capture cap;
    EXPECT_EQ(m_Factory.BuildArmature("Portal", "Third"), nullptr);
    EXPECT_TRUE(cap.Contains("holds no armature Third"));
    EXPECT_EQ(m_Factory.BuildArmature("Nothing"), nullptr);
    EXPECT_TRUE(cap.Contains("No skeleton data cached as Nothing"));
    EXPECT_EQ(m_Factory.LoadSkeletonData("SkeletonData/Gone/Gone_ske", "Gone", 1.0f), nullptr);
    EXPECT_TRUE(cap.Contains("Skeleton data not found: SkeletonData/Gone/Gone_ske"));
    EXPECT_EQ(m_Factory.LoadAtlasData("SkeletonData/Gone/Gone_tex", "Gone", 1.0f), nullptr);
    EXPECT_TRUE(cap.Contains("Atlas data not found: SkeletonData/Gone/Gone_tex"));
    // A failed load caches nothing: once the file is there, the next load finds it.
    m_Files.Texts["SkeletonData/Gone/Gone_ske"] = SKELETON;
    EXPECT_NE(m_Factory.LoadSkeletonData("SkeletonData/Gone/Gone_ske", "Gone", 1.0f), nullptr);
}

TEST_F(ArmatureFactoryTest, ClockAdvancesEachArmatureOnceAndCopesWithDestructionDuringAPass) {
    m_Factory.LoadSkeletonData("SkeletonData/Portal/Portal_ske", "Portal", 1.0f);
    std::vector<std::unique_ptr<Armature>> armatures;
    for (int i = 0; i < 4; ++i) {
        // Building puts the armature on the factory's clock, so the pass below visits them in this
        // order.
        armatures.push_back(m_Factory.BuildArmature("Portal", "Second"));
        armatures.back()->Play("Idle", 1);
    }
    // The first to complete destroys a later one and builds a new one, mid-pass.
    std::vector<int> completed;
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because every listener needs its own. Idle has no frame
        // events here, so whatever arrives is the completion and the type needs no check.
        armatures[static_cast<std::size_t>(i)]->Events().Add([&, i](const ArmatureEvent&) {
            completed.push_back(i);
            if (i == 0) {
                armatures[2].reset();
                // Growing the vector may move the unique_ptrs but not the armatures they own, so
                // plain pointers to the armatures stay good during the pass.
                armatures.push_back(m_Factory.BuildArmature("Portal", "Second"));
                armatures.back()->Play("Idle", 1);
            }
        });
    }
    m_Factory.Clock().AdvanceTime(0.5f); // Idle lasts 0.5 s
    // Armature 2 was destroyed before its turn and must not be heard from, and the new one has no
    // listener.
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 3}));
    // Four at the start, less one destroyed, plus one built. Armatures that have completed stay on
    // the clock.
    EXPECT_EQ(m_Factory.Clock().Count(), 4u);
    EXPECT_FLOAT_EQ(armatures[4]->CurrentTime(), 0.0f); // joined after the pass began
    m_Factory.Clock().AdvanceTime(0.25f);
    EXPECT_FLOAT_EQ(armatures[4]->CurrentTime(), 0.25f);
    EXPECT_DOUBLE_EQ(m_Factory.Clock().Time(), 0.75);

    // Moving an armature to another clock takes it off the first.
    AnimationClock other;
    other.Add(armatures[4].get());
    EXPECT_EQ(m_Factory.Clock().Count(), 3u);
    EXPECT_TRUE(other.Contains(armatures[4].get()));
}

} // namespace
} // namespace zv
