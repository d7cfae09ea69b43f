// The arena's authored content: every map the difficulties name has a usable spawn-zone
// outline, and every monster template the monster entries name builds a monster that walks,
// touches, is hurt and plays the four animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonGeometry.h"
#include "game/arena/EntityBirth.h"
#include "game/arena/HitBox.h"
#include "game/arena/HurtBox.h"
#include "game/arena/MonsterController.h"
#include "game/arena/MovementBehavior.h"
#include "game/arena/Pivot.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/monsters/MonsterKinds.h"
#include "game/frame/ExtensionsStatic.h"
#include "tests/game/arena/GameContentTest.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class ArenaContent : public arena::test::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        // Templates name their component class as text, so the monster classes have to be
        // registered before any template is built.
        MonsterKinds::RegisterAll();
    }
    void TearDown() override {
        GameContentTest::TearDown();
        // The spawn area is a static pointer. Clearing it keeps a later test from reaching an
        // object that belonged to this one.
        ExtensionsStatic::SetSpawnArea(nullptr);
    }

    static Json Database(const char* name) {
        std::optional<Json> doc = zv::Content::LoadJson(std::string("Singletons/") + name);
        // EXPECT rather than ASSERT, since GoogleTest's fatal checks return from the function
        // without a value and so work only in void functions.
        EXPECT_TRUE(doc) << name;
        return doc ? *doc : Json::object();
    }

    // Registers the template at path, creates one object from it and returns its T. The result is
    // null when the object could not be made or has no such component, so callers assert on it
    // before use.
    template <class T> static T* Build(const char* path) {
        EXPECT_TRUE(UnitTemplate::RegisterFromContent(path)) << path;
        zv::GameObject* obj = zv::Prefabs::Instantiate(path);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
};

} // namespace

TEST_F(ArenaContent, EveryDifficultyMapHasASpawnZoneAroundItsCentre) {
    // A set, so a map shared by several difficulties is loaded and sampled once.
    std::set<std::string> maps;
    // Kept in a named variable because the loop holds references into it. Looping straight over
    // Database("GameData")["AllDifficulty"] would leave them pointing into a destroyed temporary.
    const Json data = Database("GameData");
    for (const Json& d : data["AllDifficulty"])
        maps.insert(d["DifficultyMapInfor"]["MapAssetName"].get<std::string>());
    // With no maps the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(maps.empty());
    zv::Log::Capture log;
    for (const std::string& path : maps) {
        std::optional<Json> doc = zv::Content::LoadJson(path);
        ASSERT_TRUE(doc) << path;
        auto* zone = zv::GameObject::Create("SpawnZone")->AddComponent<SpawnZone>();
        ASSERT_TRUE(zone->LoadOutline((*doc)["SpawnZone"], path)) << path;
        ASSERT_TRUE(zv::PolygonGeometry::Contains(zone->Points(), zone->Center())) << path;
        // Room for a group 300 away from a player standing anywhere, 64 from the border.
        EXPECT_GE(zone->DepthOf(zone->Center()), 600) << path;
        // Random points cannot prove the rule, so 200 are drawn per map. Each was asked to lie 64
        // from the edge, and 63 is accepted to leave a unit for rounding.
        for (int i = 0; i < 200; ++i) {
            const zv::Vec2 p = zone->GetRandomPointDistanceEdge(64);
            EXPECT_GE(zone->DepthOf(p), 63) << path;
        }
    }
    // One capture spans all the maps, so a single warning from any outline fails the test.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(ArenaContent, EveryMonsterTemplateBuildsAWalkingTouchingMonster) {
    std::set<std::string> paths;
    // Monsters, bosses and elites alike.
    const Json data = Database("GameData");
    for (const Json& m : data["AllMonsters"])
        paths.insert(m["Settings"]["TemplatePath"].get<std::string>());
    // Counts distinct template paths, not monster entries, so entries sharing a template do not
    // help to reach 19.
    ASSERT_GE(paths.size(), 19u);
    zv::Log::Capture log;
    for (const std::string& path : paths) {
        ASSERT_TRUE(UnitTemplate::RegisterFromContent(path)) << path;
        zv::GameObject* obj = zv::Prefabs::Instantiate(path);
        // The null checks that guard a later dereference are ASSERTs; the others are EXPECTs, so
        // one run reports as many gaps in a template as possible.
        ASSERT_NE(obj, nullptr) << path;
        auto* monster = obj->GetComponent<MonsterController>();
        ASSERT_NE(monster, nullptr) << path;
        EXPECT_NE(monster->m_CurrentMoveMentBehavior, nullptr) << path;
        ASSERT_NE(monster->m_HitBox, nullptr) << path;
        // Collisions are decided by layer, so a hit box on another layer would meet the wrong
        // things even though the component is there.
        EXPECT_EQ(monster->m_HitBox->Owner().Layer(), zv::Physics2D::NameToLayer("Enemy_Weapon")) << path;
        EXPECT_NE(monster->m_HurtBox.Get(), nullptr) << path;
        ASSERT_NE(monster->SkeletonAniamtion, nullptr) << path;
        // Every template needs all four names, whether or not the monster shoots. The animation
        // name is added to the message because the path alone would not tell which one is missing.
        for (const char* anim : {"Idle", "Walk", "Shoot", "Die"})
            EXPECT_TRUE(monster->SkeletonAniamtion->HasAnimation(anim)) << path << " " << anim;
    }
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().Text;
}

TEST_F(ArenaContent, CrowdedMonstersMeetOnlyBodyToBodyAndZoneToBodyWhileShotsStillFindTheirHurtBoxes) {
    // The game's own table, with two crabs and a buffer standing in one another.
    const std::optional<std::string> layers = zv::Content::LoadText("Layers.json");
    // Loaded before any unit is built, and the && keeps a missing file from being dereferenced.
    ASSERT_TRUE(layers && zv::Physics2D::LoadLayers(*layers));
    auto* a = Build<MonsterController>("Prefabs/Monsters/Monster_Crab");
    auto* buffer = Build<ENEMY::Buffer>("Prefabs/Monsters/Monster_Jelly");
    // Build has already registered the crab template, so a second crab needs only another
    // instance.
    zv::GameObject* second = zv::Prefabs::Instantiate("Prefabs/Monsters/Monster_Crab");
    auto* b = second ? second->GetComponent<MonsterController>() : nullptr;
    ASSERT_TRUE(a && b && buffer && a->m_HurtBox && b->m_HurtBox);
    // The crabs stand 20 apart, and the buffer is 25 from the first and about 32 from the second
    // (the root of 20 x 20 + 25 x 25). All three pairs must overlap to give the three contacts
    // expected below.
    a->GetTransform().SetPosition({0, 0, 0});
    b->GetTransform().SetPosition({20, 0, 0});
    buffer->GetTransform().SetPosition({0, 25, 0});

    std::set<zv::Collider2D*> shot;
    // Stands in for a shot: a circle of radius 8 at the origin, on the player projectiles' layer.
    // It ends 12 short of the second crab's position and 17 short of the buffer's, so it finds
    // them by the extent of their hurt boxes.
    const zv::ColliderId query = zv::Physics2D::World().AddQueryCircle(
        {0, 0}, 8, {.Layer = zv::Physics2D::NameToLayer("Player_Projectiles")});
    // Installed before the step, since the step is what reports the overlaps. Only the Enter phase
    // is kept, and the set ignores repeats.
    zv::Physics2D::World().SetTriggerHandler(query, [&](const zv::TriggerEvent& e) {
        if (e.Phase == zv::TriggerPhase::Enter) shot.insert(zv::Physics2D::ColliderOf(e.Other));
    });
    zv::Physics2D::Step(1.0f / 60.0f);

    // Three bodies pushing one another; the hurt and touch boxes pair with nothing of the
    // crowd, and the zone, a query trigger, lists both crabs' bodies and not its own.
    EXPECT_EQ(zv::Physics2D::World().Stats().Contacts, 3);
    // Together with the search below this means exactly the two crabs: both are found and there is
    // no room for a third entry, such as the buffer itself.
    EXPECT_EQ(buffer->m_EnemiesInZone.size(), 2u);
    for (MonsterController* crab : {a, b})
        EXPECT_NE(std::find(buffer->m_EnemiesInZone.begin(), buffer->m_EnemiesInZone.end(), crab),
                  buffer->m_EnemiesInZone.end());
    EXPECT_TRUE(shot.count(a->m_HurtBox->Collider()));
    EXPECT_TRUE(shot.count(b->m_HurtBox->Collider()));
    EXPECT_TRUE(shot.count(buffer->m_HurtBox->Collider()));
}

TEST_F(ArenaContent, EveryMonsterKindHasAMonsterOfTheContentSet) {
    // Collects the class names while checking them, so the content is tested in both directions:
    // each template names a registered class, and each listed kind is used by some monster.
    std::set<std::string> used;
    const Json data = Database("GameData");
    for (const Json& m : data["AllMonsters"]) {
        const std::string path = m["Settings"]["TemplatePath"].get<std::string>();
        std::optional<Json> doc = zv::Content::LoadJson(path);
        ASSERT_TRUE(doc) << path;
        // A template without a "class" key gives an empty name here instead of throwing, and the
        // next check reports it with its path.
        const std::string cls = doc->value("class", "");
        EXPECT_TRUE(UnitTemplate::HasClass(cls)) << path << " " << cls;
        used.insert(cls);
    }
    // These are the names as written in the templates, so Buffer stands without its namespace. A
    // new kind has to be added by hand to be covered.
    for (const char* kind :
         {"Fly", "Pursuer", "SpawnerEnemy", "TentacleEnemy", "SlasherEgg", "CorruptedTree", "HealerEnemy",
          "LampreyEnemy", "Buffer", "RhinoBoss", "MonkBoss", "InvokeBoss", "Predator"})
        EXPECT_TRUE(used.count(kind)) << kind;
}

TEST_F(ArenaContent, TheKindsCarryTheirSoundsAndRings) {
    zv::Log::Capture log;
    // Asking for the concrete type also tests the template's class: with another component on the
    // object, Build returns null and the assertion below fails.
    auto* pursuer = Build<Pursuer>("Prefabs/Monsters/Monster_Imp");
    auto* healer = Build<HealerEnemy>("Prefabs/Monsters/Monster_Ghost");
    auto* buffer = Build<ENEMY::Buffer>("Prefabs/Monsters/Monster_Jelly");
    ASSERT_TRUE(pursuer && healer && buffer);
    EXPECT_TRUE(pursuer->SpeedBoostSound);
    EXPECT_TRUE(healer->HealSound);
    EXPECT_TRUE(buffer->BoostSound);
    for (const char* path : {"Prefabs/Bosses/Boss_Brute", "Prefabs/Bosses/Boss_SlimeKing",
                             "Prefabs/Bosses/Boss_VoidEye", "Prefabs/Elites/Elite_ImpLord"}) {
        auto* boss = Build<Boss>(path);
        ASSERT_NE(boss, nullptr) << path;
        EXPECT_TRUE(boss->ChangeStateSound) << path;
        // No frame has run since the object was made, so the states must be in place once
        // Instantiate returns.
        EXPECT_FALSE(boss->m_BossStates.empty()) << path;
    }
    auto* tree = Build<CorruptedTree>("Prefabs/Monsters/Monster_Cactus");
    // The same template was built above as a Boss. Getting a Predator from it as well shows that
    // both lookups work on one template.
    auto* eye = Build<Predator>("Prefabs/Bosses/Boss_VoidEye");
    ASSERT_TRUE(tree && eye && tree->m_Pivot && eye->m_Pivot);
    EXPECT_EQ(tree->m_Pivot->Projectiles.size(), 3u);
    EXPECT_EQ(eye->m_Pivot->Projectiles.size(), 4u);
    EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().Text;
}

TEST_F(ArenaContent, TheBirthMarkerTemplateHasItsSpriteAndSounds) {
    std::optional<Json> doc = zv::Content::LoadJson("Prefabs/EntityBirth");
    ASSERT_TRUE(doc);
    // The audio root is global, so the old value is kept and put back by the last line. In between
    // it points at the real content folder, where the marker's sounds are looked up.
    const std::string audioRoot = zv::Audio::ContentRoot();
    zv::Audio::SetContentRoot((fs::path(ZV_SOURCE_DIR) / "content").string());
    zv::Log::Capture log;
    // Registered through EntityBirth itself rather than UnitTemplate, and instantiated by the
    // returned id instead of by path.
    const zv::PrefabId id = EntityBirth::RegisterTemplate("Prefabs/EntityBirth", *doc);
    zv::GameObject* obj = zv::Prefabs::Instantiate(id);
    ASSERT_NE(obj, nullptr);
    auto* marker = obj->GetComponent<EntityBirth>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->spriteRenderer);
    EXPECT_TRUE(marker->BirthBeiginSound);
    EXPECT_TRUE(marker->BirthEndSound);
    EXPECT_EQ(log.Lines().size(), 0u);
    zv::Audio::SetContentRoot(audioRoot);
}
