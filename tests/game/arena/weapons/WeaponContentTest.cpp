// The game's weapon and structure templates build from the authored content: every weapon
// card of the content set gets its picture and a hit box fitted to it, every structure kind
// its parts.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/HitBox.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/structures/LandMine.h"
#include "game/arena/structures/StructureTemplate.h"
#include "game/arena/structures/Turret.h"
#include "game/arena/structures/WanderingBot.h"
#include "game/arena/weapons/MeleeWeapon.h"
#include "game/arena/weapons/RangeWeapon.h"
#include "game/arena/weapons/WeaponTemplate.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "tests/game/arena/GameContentTest.h"

namespace {

namespace fs = std::filesystem;

using WeaponContent = arena::test::GameContentTest;

// Builds weapons and structures from the shipped content, without a running fight, and checks that
// their parts are in place. The weapon test reads the game data, makes a card with matching stats
// for each entry and enables a weapon of the fitting template with it. The structure test does the
// same for a fixed list of kinds, without cards. Templates must be ensured before anything is
// instantiated from them.
TEST_F(WeaponContent, EveryWeaponCardShowsItsPictureWithAHitBoxFittedToIt) {
    const zv::PrefabId melee = WeaponTemplate::Ensure("Prefabs/Weapons/MeleeWeapon");
    const zv::PrefabId ranged = WeaponTemplate::Ensure("Prefabs/Weapons/RangedWeapon");
    ASSERT_TRUE(melee && ranged);
    std::optional<nlohmann::ordered_json> data = zv::Content::LoadJson("Singletons/GameData");
    ASSERT_TRUE(data);
    // Without this count, an empty or shortened weapon list would run through the loop and pass
    // unnoticed.
    int checked = 0;
    for (const auto& entry : (*data)["AllWeapon"]) {
        WeaponCard card;
        // A key missing from the entry falls back to the default given here, so the lookup itself
        // does not throw. A missing picture path then shows up at the image check.
        card.ItemName = entry.value("ItemName", "");
        card.AttackType = static_cast<AttackType>(entry.value("AttackType", 0));
        card.InGameSpritePath = entry.value("InGameSpritePath", "");
        // Depends on the attack type set above. The answer picks both the stats class and the
        // template, which have to agree.
        const bool shoots = card.IsRangedWeapon();
        if (shoots)
            card.Stats = std::make_unique<RangedWeaponStats>();
        else
            card.Stats = std::make_unique<MeleeWeaponStats>();
        SCOPED_TRACE(card.ItemName);
        zv::GameObject* obj = zv::Prefabs::Instantiate(shoots ? ranged : melee);
        auto* w = obj->GetComponent<WeaponBase>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dynamic_cast<RangeWeapon*>(w) != nullptr, shoots);
        w->WeaponEnable(nullptr, &card);
        const zv::SpriteRenderer* sprite = w->weaponSprite.Get();
        ASSERT_TRUE(sprite && sprite->Image()) << card.InGameSpritePath;
        const zv::Vec2 px = sprite->SpriteSize();
        const zv::Vec2 box = w->BoxCollider->Size();
        // The box is a fixed share of the picture's size. For a picture of 100 by 40, a ranged
        // weapon gets 20 by 3 and a melee weapon 30 by 10.
        EXPECT_FLOAT_EQ(box.x, (shoots ? 0.2f : 0.3f) * px.x);
        EXPECT_FLOAT_EQ(box.y, (shoots ? 0.075f : 0.25f) * px.y);
        EXPECT_TRUE(w->Hitbox && w->Hitbox->ColliderIsDisabled()) << "off until an attack";
        EXPECT_TRUE(w->OnRangeTrigger && w->Muzzle && w->ShootingBehavior);
        // The weapon was enabled with the address of a card that lives only for this pass of the
        // loop, so it is destroyed at once, before the card goes.
        zv::GameObject::DestroyImmediate(obj);
        ++checked;
    }
    EXPECT_GE(checked, 80);
}

TEST_F(WeaponContent, EveryStructureKindBuildsItsParts) {
    for (const char* kind : {"Turret", "FlameTurret", "Garden", "WanderingBot", "LandMine"}) {
        SCOPED_TRACE(kind);
        const std::string path = std::string("Prefabs/Structures/") + kind;
        ASSERT_TRUE(StructureTemplate::Ensure(path));
        zv::GameObject* obj = zv::Prefabs::Instantiate(path);
        auto* s = obj->GetComponent<Structure>();
        ASSERT_NE(s, nullptr);
        EXPECT_NE(obj->GetComponentInChildren<TriggerRelay>(true), nullptr);
        const zv::SpriteRenderer* body = obj->GetComponentInChildren<zv::SpriteRenderer>(true);
        EXPECT_TRUE(body && body->Image());
        // The mine is the one kind here that is not a Turret. The flame turret, the garden and the
        // wandering bot all pass the Turret cast below.
        if (auto* mine = dynamic_cast<LandMine*>(s)) {
            EXPECT_EQ(mine->PressedSounds.size(), 2u);
        } else {
            EXPECT_NE(dynamic_cast<Turret*>(s), nullptr);
        }
        // A separate check and not a further else, because a wandering bot is a Turret too and has
        // already gone through that branch.
        if (auto* bot = dynamic_cast<WanderingBot*>(s)) {
            EXPECT_NE(bot->SlowSound, nullptr);
        }
        zv::GameObject::DestroyImmediate(obj);
    }
}

} // namespace
