// The authored loot: the pickup template and the pictures of every kind load from the game's
// content, with the sounds the template names.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/loot/PickupItem.h"
#include "game/flow/loot/PickupLoot.h"
#include "game/flow/loot/WaveLoot.h"
#include "game/rules/items/ItemService.h"
#include "tests/game/arena/GameContentTest.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

// Checks the authored loot content against what the loot code expects of it. SetUp installs the
// game's layers, points the content root at the real game data and builds the ItemService from its
// JSON; the tests then load WaveLoot's settings and instantiate the templates these name. Nothing
// is dropped or picked up here.
class LootContent : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The layers come first because the pickup template is later checked against the layer
        // named Pickup.
        ASSERT_TRUE(arena::test::InstallGameLayers());
        zv::Content::SetRoot(arena::test::GAME_CONTENT);
        const std::optional<std::string> items = zv::Content::LoadText("Singletons/ItemService.json");
        ASSERT_TRUE(items);
        ItemService::SetInstance(ItemService::FromText(*items, "Singletons/ItemService"));
        ASSERT_NE(ItemService::Instance(), nullptr);
    }
    void TearDown() override {
        // The service is a global instance, so it is cleared before the engine goes down and does
        // not leak into the next test.
        ItemService::SetInstance(nullptr);
        EngineTest::TearDown();
    }
};

} // namespace

TEST_F(LootContent, EveryPickupKindHasItsPictureAndTheTemplateItsSounds) {
    WaveLoot loot;
    ASSERT_TRUE(loot.LoadSettings());
    EXPECT_EQ(loot.GoldSprites.size(), 3u);
    // Three coin pictures plus the five single ones below make eight to load.
    std::vector<std::string> pictures = loot.GoldSprites;
    for (const std::string* p : {&loot.ConsumableSprite, &loot.DiamondSprite, &loot.FruitSprite,
                                 &loot.BoxSprite, &loot.LegendaryBoxSprite})
        pictures.push_back(*p);
    for (const std::string& p : pictures)
        EXPECT_NE(zv::SpriteImage::Load(p), nullptr) << p;

    zv::GameObject* obj = zv::Prefabs::Instantiate(loot.PickTemplate);
    ASSERT_NE(obj, nullptr);
    auto* pickup = obj->GetComponent<PickupLoot>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(obj->Layer(), zv::Physics2D::NameToLayer("Pickup"));
    ASSERT_TRUE(pickup->Collider2D);
    EXPECT_TRUE(pickup->Collider2D->IsTrigger());
    // The collider starts switched off: a pickup must not be touchable until its push-out has
    // ended.
    EXPECT_FALSE(pickup->Collider2D->Enabled());
    EXPECT_TRUE(pickup->spriteRenderer);
    EXPECT_NE(pickup->BoxPickClip, nullptr);
    EXPECT_EQ(pickup->GoldPickClip.size(), 3u);
    EXPECT_EQ(pickup->FruitPickClips.size(), 2u);
}

// Both pickup templates draw on a sorting layer the game has, and say nothing about it.
TEST_F(LootContent, ThePickupTemplatesDrawOnAKnownSortingLayer) {
    // The capture has to start before the settings and templates load, or a warning given while
    // loading would be missed.
    zv::Log::Capture log;
    WaveLoot settings;
    ASSERT_TRUE(settings.LoadSettings());
    zv::GameObject* loot = zv::Prefabs::Instantiate(settings.PickTemplate);
    ASSERT_NE(loot, nullptr);
    // The box on the ground has its own template, named by the ItemService rather than by the loot
    // settings, which is why SetUp needs that service.
    zv::GameObject* box =
        zv::Prefabs::Instantiate(PickupItem::LoadTemplate(ItemService::Instance()->PickupItem));
    ASSERT_NE(box, nullptr);
    for (zv::GameObject* obj : {loot, box}) {
        // The renderer may sit on a child object, so the search covers the children too.
        const auto* sprite = obj->GetComponentInChildren<zv::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << obj->Name();
        EXPECT_GE(zv::SortingLayers::Find(sprite->SortingLayerName()), 0) << sprite->SortingLayerName();
    }
    // An unknown layer would also be reported in the log, so both templates must leave it without
    // a single mention.
    EXPECT_EQ(log.Count("sorting layer"), 0u);
}
