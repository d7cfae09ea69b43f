// The content's projectile and blast templates: every one the weapons, effects and monster
// attacks name exists and builds a shot (or the blast) with its hit box on the query path,
// its sprite and, for the blast, its sounds and smoke, without a log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/HitBox.h"
#include "game/arena/projectiles/EnemyProjectile.h"
#include "game/arena/projectiles/PlayerExplosion.h"
#include "game/arena/projectiles/PlayerProjectile.h"
#include "game/arena/projectiles/ProjectileTemplate.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "tests/game/arena/GameContentTest.h"

namespace {

namespace fs = std::filesystem;

class ProjectileContent : public arena::test::GameContentTest {
protected:
    static fs::path Root() { return arena::test::GAME_CONTENT; }

    // Every projectile template path named anywhere in the databases and unit templates.
    static std::set<std::string> NamedTemplates() {
        std::set<std::string> paths;
        const std::regex named("\"(Prefabs/Projectiles/[A-Za-z_]+)\"");
        for (const fs::path& dir : {Root() / "Singletons", Root() / "Prefabs"})
            for (const auto& f : fs::recursive_directory_iterator(dir)) {
                if (f.path().extension() != ".json") continue;
                std::ifstream in(f.path());
                std::stringstream text;
                text << in.rdbuf();
                const std::string s = text.str();
                for (std::sregex_iterator it(s.begin(), s.end(), named), end; it != end; ++it)
                    paths.insert((*it)[1].str());
            }
        return paths;
    }

private:
};

TEST_F(ProjectileContent, EveryNamedTemplateBuildsAShotOnTheQueryPathWithItsSprite) {
    std::set<std::string> named = NamedTemplates();
    // The blast has its own test below.
    ASSERT_EQ(named.erase("Prefabs/Projectiles/PlayerExplosion"), 1u);
    // The five weapon shots and the three monster shots at least.
    ASSERT_GE(named.size(), 8u);
    zv::Log::Capture log;
    for (const std::string& path : named) {
        SCOPED_TRACE(path);
        const zv::PrefabId id = ProjectileTemplate::Ensure(path);
        ASSERT_TRUE(id);
        zv::GameObject* obj = zv::Prefabs::Instantiate(id);
        ASSERT_NE(obj, nullptr);
        auto* shot = obj->GetComponent<Projectile>();
        ASSERT_NE(shot, nullptr);
        HitBox* box = shot->GetHitBox();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->Collider(), nullptr);
        EXPECT_TRUE(box->Collider()->UsesQuery());
        EXPECT_NE(obj->GetComponent<zv::SpriteRenderer>(), nullptr);
        // Monster shots hurt the players, player shots the monsters.
        const bool monsterShot = dynamic_cast<EnemyProjectile*>(shot) != nullptr;
        EXPECT_TRUE(monsterShot || dynamic_cast<PlayerProjectile*>(shot));
        EXPECT_EQ(obj->Layer(),
                  zv::Physics2D::NameToLayer(monsterShot ? "Enemy_Projectiles" : "Player_Projectiles"));
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
}

TEST_F(ProjectileContent, TheBlastHasItsSoundsSmokeAndAHitBoxThatWaitsForItsStart) {
    zv::Log::Capture log;
    const zv::PrefabId id = ProjectileTemplate::Ensure("Prefabs/Projectiles/PlayerExplosion");
    ASSERT_TRUE(id);
    zv::GameObject* obj = zv::Prefabs::Instantiate(id);
    ASSERT_NE(obj, nullptr);
    auto* blast = obj->GetComponent<PlayerExplosion>();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->ExplosionSounds.size(), 3u);
    EXPECT_NE(blast->m_ExplosionSmoke.Get(), nullptr);
    ASSERT_NE(blast->m_HitBox.Get(), nullptr);
    EXPECT_TRUE(blast->m_HitBox->ColliderIsDisabled());
    EXPECT_GT(blast->BaseRadius(), 0);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
}

TEST_F(ProjectileContent, ThePoolMadeFromItsSettingsHasTheDefaultShotAndTheBlast) {
    zv::Log::Capture log;
    ProjectilesPool* pool = ProjectilesPool::Create();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->DefaulPlayerProjectile, zv::Prefabs::Find("Prefabs/Projectiles/Bullet"));
    EXPECT_EQ(pool->DefaultExploionTemplate, zv::Prefabs::Find("Prefabs/Projectiles/PlayerExplosion"));
    EXPECT_TRUE(pool->DefaulPlayerProjectile && pool->DefaultExploionTemplate);
    EXPECT_NE(pool->DequeueExplosion(), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
}

} // namespace
