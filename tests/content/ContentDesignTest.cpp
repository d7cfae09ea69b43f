// What the authored content offers a player: every rule the game knows is on some card, every
// weapon class can be collected from two different weapons, and the weapons' recommendations
// still point somewhere in the late waves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/content/KindRegistry.h"
#include "engine/core/Log.h"
#include "game/rules/content/ContentCheck.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/EffectKinds.h"
#include "game/rules/items/ItemService.h"
#include "tests/tools/rules-run/RulesRunContent.h"
#include "tools/rules-run/RulesRun.h"

namespace {

using ContentDesignTest = RulesRunContent;

} // namespace

TEST_F(ContentDesignTest, TheGamesContentOffersEveryRule) {
    std::vector<ContentCheck::Fault> faults;
    ContentCheck::CheckDesign(*Data, faults);
    for (const ContentCheck::Fault& f : faults)
        ADD_FAILURE() << f.Text;
}

// A small content that plays, but leaves most rules unplayed: each shortfall is named.
TEST_F(ContentDesignTest, AContentThatLeavesRulesUnplayedIsNamed) {
    zv::GraphReport report;
    const std::shared_ptr<GameData> small = GameData::Read(R"({
        "WeaponEffects": [{"$kind": "BurningEffect"}],
        "AllWeapon": [{"CardNumber": 2011, "ItemName": "a", "CardTypes": [6, 7], "Effects": ["@WeaponEffects/0"],
                       "RecommendLevelUps": ["4011", "4099"]},
                      {"CardNumber": 2021, "ItemName": "b", "CardTypes": [6], "RecommendLevelUps": ["4011, 4012"]}],
        "AllLevelUpCards": [{"CardNumber": 4011, "LevelUpCardLevel": 1}, {"CardNumber": 4012, "LevelUpCardLevel": 2}]})",
                                                           "Small", report);
    ASSERT_NE(small, nullptr);
    std::vector<ContentCheck::Fault> faults;
    ContentCheck::CheckDesign(*small, faults);
    std::string text;
    for (const ContentCheck::Fault& f : faults)
        text += f.Text + "\n";
    const char* expected[] = {
        "no card uses the effect kind TurretEffect",
        "no card uses the effect kind MixEffect",
        "weapon class 7 has 1 weapons where its set bonus wants two",
        "weapon class 19 has 0 weapons",
        "GameData/AllWeapon/0 recommends 4099, no level-up card",
        "GameData/AllWeapon/0 recommends no level-up card past tier 1",
        "no item places the structure template Prefabs/Structures/LandMine",
    };
    for (const char* fragment : expected)
        EXPECT_NE(text.find(fragment), std::string::npos) << "missing: " << fragment << "\nin:\n" << text;
    // What the content does play is not named.
    EXPECT_EQ(text.find("kind BurningEffect"), std::string::npos) << text;
    EXPECT_EQ(text.find("weapon class 6 "), std::string::npos) << text;
    EXPECT_EQ(text.find("AllWeapon/1 recommends"), std::string::npos) << text;
}

// The shop's lock toggle shows whether an offer is locked, and a disabled weapon slot is told
// apart from both: three pictures, each a file of its own.
TEST_F(ContentDesignTest, LockUnlockAndDisabledSlotArePicturesOfTheirOwn) {
    const ItemService* items = ItemService::Instance();
    ASSERT_NE(items, nullptr);
    const std::string paths[] = {items->LockSprite, items->UnlockSprite, items->ForkSprite};
    std::set<std::string> pictures;
    for (const std::string& path : paths) {
        std::ifstream in(std::filesystem::path(ZV_SOURCE_DIR) / "content" / path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        pictures.insert(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    EXPECT_EQ(pictures.size(), 3u);
}
