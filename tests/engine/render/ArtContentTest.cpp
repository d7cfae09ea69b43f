// The generated art under content/ as the game will load it: every armature builds with
// the animations and frame events the units rely on, and the sprite list names every file.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteImage.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;

namespace zv {
namespace {

const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";

class ArtContentTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Content::SetRoot(CONTENT);
    }

    // Loads the skeleton, then the atlas, under one shared name, then has the factory join the two
    // by it. "Player" reads "SkeletonData/Player/Player_ske" and "SkeletonData/Player/Player_tex".
    // Either load failing yields null, so callers must check the result before using it.
    std::unique_ptr<Armature> Build(const std::string& name) {
        const std::string base = "SkeletonData/" + name + "/" + name;
        if (!m_Factory.LoadSkeletonData(base + "_ske", name, 0.01f)) return nullptr;
        if (!m_Factory.LoadAtlasData(base + "_tex", name, 1.0f)) return nullptr;
        return m_Factory.BuildArmature(name);
    }
    // The names of the events one play of the animation sends, in order.
    static std::vector<std::string> EventsOf(Armature& a, const char* animation) {
        std::vector<std::string> names;
        // The callback writes into the local list by reference, so the subscription has to be
        // removed before this method returns.
        auto sub = a.Events().Add([&](const ArmatureEvent& e) { names.emplace_back(e.Name); });
        EXPECT_TRUE(a.Play(animation, 1)) << animation;
        // The cap of 600 steps at a sixtieth of a second allows ten seconds of play. An animation
        // that doesn't complete then ends the loop and fails the caller's comparison instead of
        // hanging the test.
        for (int i = 0; i < 600 && !a.IsCompleted(); ++i)
            a.Update(1.0f / 60);
        a.Events().Remove(sub);
        return names;
    }
    ArmatureFactory m_Factory;
};

TEST_F(ArtContentTest, EveryUnitArmatureAttacksAndDiesWithItsFrameEvents) {
    std::vector<std::string> units;
    for (const auto& entry : fs::directory_iterator(CONTENT / "SkeletonData")) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match at the start alone, which makes it a prefix test:
        // "Monster_Imp" passes, a name with "Monster_" further in does not.
        if (name.rfind("Monster_", 0) == 0 || name.rfind("Boss_", 0) == 0 || name == "Player")
            units.push_back(name);
    }
    // Without a minimum count, a folder with no matching entries would let the loop below pass
    // without checking anything.
    ASSERT_GE(units.size(), 16u) << "a dozen monsters, three bosses and the players";
    for (const std::string& name : units) {
        SCOPED_TRACE(name);
        auto a = Build(name);
        ASSERT_NE(a, nullptr);
        for (const char* anim : {"Idle", "Walk", "Shoot", "Die"})
            EXPECT_TRUE(a->HasAnimation(anim)) << anim;
        // The whole list is compared, so an extra, missing or reordered event fails as well.
        EXPECT_EQ(EventsOf(*a, "Shoot"), (std::vector<std::string>{"StartShoot", "Shoot", "complete"}));
        const auto death = EventsOf(*a, "Die");
        // The next check indexes size() - 2, which would wrap round on an unsigned size below two.
        ASSERT_GE(death.size(), 2u);
        // The event is the last but one, and its spelling is matched letter for letter, so the art
        // and this string must change together.
        EXPECT_EQ(death[death.size() - 2], "DeathAniamtionFinished");
        // Every shown slot finds its picture on the sheet, inside the sheet.
        std::vector<ArmatureQuad> quads;
        // The armature has just played "Die" to its end, so the quads come from that final pose,
        // one for each slot.
        a->BuildQuads(quads);
        EXPECT_EQ(quads.size(), a->SlotCount());
        const AtlasData& atlas = *a->Atlas();
        for (const AtlasRegion& r : atlas.Regions) {
            EXPECT_LE(r.Pixels.x + r.Pixels.w, float(atlas.Width)) << r.Name;
            EXPECT_LE(r.Pixels.y + r.Pixels.h, float(atlas.Height)) << r.Name;
        }
        EXPECT_NE(SpriteImage::Load(atlas.ImagePath), nullptr) << atlas.ImagePath;
    }
}

TEST_F(ArtContentTest, PlayerBodyShowsEachCharacterThenEachRestPhaseKeeper) {
    auto a = Build("Player");
    ASSERT_NE(a, nullptr);
    for (const char* anim : {"Walk2", "Failed", "Win_02_Hand", "Start_02_Hand", "End_Hand", "End_02_Hand"})
        EXPECT_TRUE(a->HasAnimation(anim)) << anim;
    // Six characters, then the two rest-phase keepers, who land with "Npc_Start".
    EXPECT_TRUE(a->SetSlotDisplayIndex("Body", 7));
    // Display indices count from 0: six characters take 0 to 5 and the two keepers 6 and 7, which
    // makes 8 the first index to be refused.
    EXPECT_FALSE(a->SetSlotDisplayIndex("Body", 8));
    auto keepers = Build("Character_001");
    ASSERT_NE(keepers, nullptr);
    EXPECT_TRUE(keepers->HasAnimation("Idle") && keepers->HasAnimation("Npc_Start"));
    EXPECT_TRUE(keepers->SetSlotDisplayIndex("Body", 7));
    for (const char* npc : {"Npc_Shop", "Npc_LevelUp"}) {
        auto n = Build(npc);
        ASSERT_NE(n, nullptr) << npc;
        EXPECT_TRUE(n->HasAnimation("Idle") && n->HasAnimation("Npc_Start")) << npc;
    }
    // The keepers' tip mark and the portal loop their "Sprite".
    for (const char* loop : {"GanTanHao", "Portal"}) {
        auto l = Build(loop);
        ASSERT_NE(l, nullptr) << loop;
        EXPECT_TRUE(l->HasAnimation("Sprite")) << loop;
    }
}

TEST_F(ArtContentTest, SpriteListNamesEveryPicture) {
    std::ifstream in(CONTENT / "sprites" / "README.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    // The count is checked after the loop, so a nearly empty sprites folder can't pass.
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CONTENT / "sprites")) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        // The path is taken from the content root and written with forward slashes, since the same
        // text has to match the list and serve as the load path.
        const std::string rel = fs::relative(entry.path(), CONTENT).generic_string();
        // The bars on both sides make the match a whole table cell, so a path that is merely part
        // of a longer one doesn't count.
        EXPECT_NE(text.str().find("| " + rel + " |"), std::string::npos) << rel << " is not in the list";
        EXPECT_NE(SpriteImage::Load(rel), nullptr) << rel;
    }
    EXPECT_GE(pictures, 50);
}

} // namespace
} // namespace zv
