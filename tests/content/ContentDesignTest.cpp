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
#include "game/rules/content/GameData.h"
#include "game/rules/effects/EffectKinds.h"
#include "game/rules/items/ItemService.h"
#include "tools/rules-run/RulesRun.h"

namespace {

class ContentDesignTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::SetConsole(false);
        ASSERT_EQ(RulesRun::LoadContent(std::filesystem::path(ZV_SOURCE_DIR) / "content"), "");
        Data = SignletonsDataBase<GameData>::Instance();
    }
    void TearDown() override { RulesRun::UnloadContent(); }

    template <class T> void Kinds(const std::vector<std::unique_ptr<T>>& cards, std::set<std::string>& used) {
        for (const auto& card : cards) {
            if (!card) continue;
            std::vector<const Effect*> effects(card->Effects.begin(), card->Effects.end());
            for (const UpgradeData* level : card->UpgradeDatas)
                if (level) effects.insert(effects.end(), level->Effects.begin(), level->Effects.end());
            for (const Effect* e : effects)
                if (e)
                    if (const auto* kind = zv::KindRegistry<Effect>::Find(typeid(*e)))
                        used.insert(kind->Name);
        }
    }

    GameData* Data = nullptr;
};

} // namespace

TEST_F(ContentDesignTest, EveryEffectKindIsOnSomeCard) {
    const char* kinds[] = {
        "NullEffect",
        "ExplodingEffect",
        "BurningEffect",
        "SlowInZoneEffect",
        "ProjectilesOnHitEffect",
        "GainStatEveryKilledEnemiesEffect",
        "WeaponStackEffect",
        "ItemExplodingEffect",
        "ProjectileEffect",
        "AlienEyesEffect",
        "StatEffect",
        "StatWithMaxEffect",
        "ConvertStatEffect",
        "ChanceStatDamageEffect",
        "GainStatForEveryStatEffect",
        "ClassBonusEffect",
        "StructureEffect",
        "TurretEffect",
        "StartingItemEffect",
        "StatGainsModificationEffect",
        "ReplaceEffect",
        "TierEffect",
        "RemoveSpeedEffect",
        "HpCapEffect",
        "HealingEffect",
        "BurnChanceEffect",
        "PacifistEffect",
        "MixEffect",
        "WeaponBonusEffect",
    };
    std::set<std::string> used;
    Kinds(Data->AllCharacter, used);
    Kinds(Data->AllWeapon, used);
    Kinds(Data->AllProp, used);
    Kinds(Data->AllLevelUpCards, used);
    Kinds(Data->AllDifficulty, used);
    for (const char* kind : kinds) {
        EXPECT_NE(zv::KindRegistry<Effect>::Find(kind), nullptr) << kind << " is no effect kind";
        EXPECT_TRUE(used.count(kind)) << "no card uses " << kind;
    }
}

TEST_F(ContentDesignTest, EveryWeaponClassHasTwoWeapons) {
    std::map<CardType, std::set<std::string>> names;
    for (const auto& w : Data->AllWeapon)
        if (w)
            for (const CardType type : w->CardTypes)
                names[type].insert(w->ItemName);
    for (int type = static_cast<int>(CardType::Primitive); type <= static_cast<int>(CardType::Medieval);
         ++type)
        EXPECT_GE(names[static_cast<CardType>(type)].size(), 2u) << "class " << type;
}

// From wave 13 only level-up cards of tier 2 and up are recommended, so every weapon names some
// of those, and its lists name only cards that exist.
TEST_F(ContentDesignTest, RecommendationsSpanTheTiers) {
    std::map<std::string, int> levelUpTier;
    for (const auto& c : Data->AllLevelUpCards)
        if (c) levelUpTier[std::to_string(c->CardNumber)] = c->Level();
    for (const auto& w : Data->AllWeapon) {
        if (!w) continue;
        std::set<int> tiers;
        for (const std::string& number : w->RecommendLevelUps) {
            ASSERT_TRUE(levelUpTier.count(number)) << w->CardNumber << " recommends no card " << number;
            tiers.insert(levelUpTier[number]);
        }
        EXPECT_EQ(tiers, (std::set<int>{1, 2, 3, 4})) << "weapon " << w->CardNumber;
    }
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
