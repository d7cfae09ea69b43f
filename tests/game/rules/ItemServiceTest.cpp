#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "game/rules/run/RunHooks.h"
#include "tests/game/rules/ItemsContent.h"

namespace {
using Nums = std::vector<int>;
} // namespace

TEST_F(ItemsContent, PoolsHoldTheUnlockedCardsOfEachTierAndKind) {
    // Locked items and tiers outside 1 to 4 never reach a pool.
    EXPECT_EQ(ItemsContent::Numbers(Service->GetPool(0, TierData::ITEMS)), (Nums{101, 102, 103, 104}));
    EXPECT_EQ(ItemsContent::Numbers(Service->GetPool(3, TierData::ITEMS)), (Nums{401, 402}));
    EXPECT_EQ(ItemsContent::Numbers(Service->GetPool(0, TierData::WEAPONS)), (Nums{11, 12, 13}));
    EXPECT_EQ(ItemsContent::Numbers(Service->GetPool(0, TierData::UPGRADES)), (Nums{501, 502}));
    EXPECT_EQ(ItemsContent::Numbers(Service->GetPool(0, TierData::ALL_ITEMS)),
              (Nums{101, 102, 103, 104, 11, 12, 13, 501, 502}));
    EXPECT_TRUE(Service->GetPool(0, TierData::CONSUMABLES).empty());
    EXPECT_TRUE(Service->GetPool(4, TierData::ITEMS).empty());
    EXPECT_TRUE(Service->GetPool(-1, TierData::ITEMS).empty());

    // Unlocking counts at the next reset; Live mode drops the banned card numbers.
    zv::Store::Instance().SetInt("it_locked_LOCK", 1);
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    Local->Reset(false);
    EXPECT_EQ(ItemsContent::Numbers(Service->GetPool(0, TierData::ITEMS)), (Nums{102, 103, 104, 150}));
    EXPECT_EQ(ItemsContent::Numbers(Service->GetPool(0, TierData::WEAPONS)), (Nums{11, 13}));
    EXPECT_EQ(ItemsContent::Numbers(Service->GetPool(0, TierData::UPGRADES)), (Nums{501}));
}

TEST_F(ItemsContent, TierRollComparesOneDrawWithCumulativeThresholds) {
    struct Case {
        int wave;
        int luck;
        float r;
        int tier;
    };
    // Wave 10 thresholds: 0.0069, 0.14, 0.54; with luck 50: 0.01035, 0.21, 0.6 (capped);
    // with luck -50 the growth is divided by 1.5.
    const Case cases[] = {
        {10, 0, 0.0068f, 3},  {10, 0, 0.0070f, 2},   {10, 0, 0.139f, 2},    {10, 0, 0.141f, 1},
        {10, 0, 0.539f, 1},   {10, 0, 0.541f, 0},    {10, 0, 1.0f, 0},      {10, 50, 0.0103f, 3},
        {10, 50, 0.0104f, 2}, {10, 50, 0.209f, 2},   {10, 50, 0.211f, 1},   {10, 50, 0.599f, 1},
        {10, 50, 0.601f, 0},  {10, -50, 0.0045f, 3}, {10, -50, 0.0047f, 2}, {10, -50, 0.361f, 0},
        {1, 0, 0.0f, 3},      {1, 0, 0.0001f, 0},    {50, 0, 0.0799f, 3},   {50, 0, 0.0801f, 2},
    };
    for (const Case& c : cases) {
        Local->Effects.SetInt(EffectKey::stat_luck, c.luck);
        Rand.Script({c.r});
        EXPECT_EQ(Service->GetTierFormWave(c.wave), c.tier)
            << "wave " << c.wave << " luck " << c.luck << " r " << c.r;
        EXPECT_EQ(Rand.Calls.size(), 1u);
    }
}

TEST_F(ItemsContent, CardRollDrawsInOrderAndALegendaryBoxForcesTheTopTier) {
    // Preference draw, tier draw (0.9: tier 1), wanted-tag draw, pick.
    Rand.Script({0.5f, 0.9f, 0.5f}, {1});
    CardBase* card = Service->ProcessItemBox(0, PickupType::LegendaryBox);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CardNumber, 402);
    EXPECT_EQ(Rand.Calls, (std::vector<std::string>{"f", "f", "f", "i 0 2"}));

    // A plain box keeps the rolled tier; a locked shop offer is not found in it again.
    Local->LockedShopItems[0] = ShopItem(Prop(101), 1, false);
    Rand.Script({0.5f, 0.9f, 0.5f}, {0});
    card = Service->ProcessItemBox(0, PickupType::Box);
    EXPECT_EQ(card->CardNumber, 102);
    EXPECT_EQ(Rand.IntCalls(), (std::vector<std::string>{"0 3"}));

    // Weapon rolls draw no wanted-tag draw.
    Rand.Script({0.5f, 0.9f});
    Service->GetRandItemFromWave(5, TierData::WEAPONS, {}, nullptr, PickupType::None);
    EXPECT_EQ(Rand.Calls, (std::vector<std::string>{"f", "f", "i 0 3"}));
}

TEST_F(ItemsContent, WeaponTierClampEndsInsideTheFourTiers) {
    struct Case {
        int minTier, maxTier;
        float tierDraw; // 0.9 rolls tier 0 at wave 5, 0 rolls tier 3
        int number;
    };
    const Case cases[] = {
        {0, 99, 0.9f, 11}, {0, 99, 0.0f, 41}, // defaults leave the roll
        {3, 99, 0.9f, 31}, {0, 2, 0.0f, 21},  // ordinary bounds
        {9, 99, 0.9f, 41}, {0, -2, 0.0f, 11}, // bounds outside the four tiers
        {4, 1, 0.9f, 41},                     // crossed: below the minimum takes the minimum,
        {4, 1, 0.0f, 11},                     // else above the maximum takes the maximum
    };
    for (const Case& c : cases) {
        Local->Effects.SetInt(EffectKey::min_weapon_tier, c.minTier);
        Local->Effects.SetInt(EffectKey::max_weapon_tier, c.maxTier);
        Rand.Script({0.9f, c.tierDraw});
        CardBase* card = Service->GetRandItemFromWave(5, TierData::WEAPONS, {}, nullptr, PickupType::None);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->CardNumber, c.number) << c.minTier << ".." << c.maxTier << " draw " << c.tierDraw;
    }
}

TEST_F(ItemsContent, WeaponPreferencesAndAttackKindBansShapeTheCandidates) {
    struct Case {
        const char* what;
        std::vector<int> owned;
        int gameWave;
        float pref;
        int noMelee, noRanged;
        std::vector<int> offered;
        // The candidates' count seen in the pick, and the card it yields at index 0.
        const char* pick;
        int first;
    };
    const std::vector<Case> cases = {
        {"no weapon owned", {}, 0, 0.1f, 0, 0, {}, "0 3", 11},
        {"owned weapon in the tier", {13}, 0, 0.1f, 0, 0, {}, "0 1", 13},
        {"owned weapon of another tier", {41}, 0, 0.1f, 0, 0, {}, "0 3", 11},
        {"shared class", {11}, 0, 0.3f, 0, 0, {}, "0 2", 11},
        {"shared class with the early bonus", {12}, 0, 0.52f, 0, 0, {}, "0 1", 12},
        {"no bonus from wave 8 on", {12}, 7, 0.52f, 0, 0, {}, "0 3", 11},
        {"offered cards are not repeated", {}, 0, 0.9f, 0, 0, {11}, "0 2", 12},
        {"no melee weapons", {}, 0, 0.9f, 1, 0, {}, "0 2", 11},
        {"no ranged weapons", {}, 0, 0.9f, 0, 1, {}, "0 1", 12},
        // Every candidate banned: the fallback keeps the offered melee weapon.
        {"fallback keeps the offered", {}, 0, 0.9f, 0, 1, {12}, "0 1", 12},
        // Everything banned: the tier's whole list.
        {"whole list last", {}, 0, 0.9f, 1, 1, {}, "0 3", 11},
    };
    for (const Case& c : cases) {
        Local->Reset(false);
        RunData::GameWave = c.gameWave;
        for (int n : c.owned)
            Local->AddWeapon(Weapon(n), false);
        Local->Effects.SetInt(EffectKey::no_melee_weapons, c.noMelee);
        Local->Effects.SetInt(EffectKey::no_ranged_weapons, c.noRanged);
        std::vector<ShopItem> offered;
        for (int n : c.offered)
            offered.emplace_back(Weapon(n), 1, false);
        Rand.Script({c.pref, 0.9f});
        CardBase* card =
            Service->GetRandItemFromWave(1, TierData::WEAPONS, offered, nullptr, PickupType::None);
        ASSERT_NE(card, nullptr) << c.what;
        EXPECT_EQ(Rand.IntCalls(), std::vector<std::string>{c.pick}) << c.what;
        EXPECT_EQ(card->CardNumber, c.first) << c.what;
    }
}

TEST_F(ItemsContent, UniqueAndLimitedItemsAndWantedTags) {
    const auto roll = [&](const std::vector<float>& draws, const std::vector<ShopItem>& offered = {}) {
        Rand.Script(draws);
        CardBase* card = Service->GetRandItemFromWave(1, TierData::ITEMS, offered, nullptr, PickupType::None);
        EXPECT_NE(card, nullptr);
        return std::make_pair(card ? card->CardNumber : 0, Rand.IntCalls());
    };
    using Pick = std::vector<std::string>;
    // Nothing owned: the four tier-1 items.
    EXPECT_EQ(roll({0.5f, 0.9f, 0.5f}).second, Pick{"0 4"});

    // A unique item owned is never offered again; an item limited to 2 goes at its second copy.
    Local->AddItem(Prop(102));
    Local->AddItem(Prop(103));
    EXPECT_EQ(roll({0.5f, 0.9f, 0.5f}).second, Pick{"0 3"});
    Local->AddItem(Prop(103));
    EXPECT_EQ(roll({0.5f, 0.9f, 0.5f}).second, Pick{"0 2"});

    // With both others on offer the fallback still leaves out the unique and the limited item.
    const std::vector<ShopItem> offered = {ShopItem(Prop(101), 1, false), ShopItem(Prop(104), 1, false)};
    const auto [fromFallback, pick] = roll({0.5f, 0.9f, 0.5f}, offered);
    EXPECT_EQ(pick, Pick{"0 2"});
    EXPECT_EQ(fromFallback, 101);

    // The character's wanted tags narrow the roll below 0.05, and never empty it.
    Local->Reset(false);
    Local->AddCharacter(ByNumber(Data->AllCharacter, 1001));
    const auto [tagged, tagPick] = roll({0.5f, 0.9f, 0.04f});
    EXPECT_EQ(tagged, 104);
    EXPECT_EQ(tagPick, Pick{"0 1"});
    EXPECT_EQ(roll({0.5f, 0.9f, 0.05f}).second, Pick{"0 4"});
    Rand.Script({0.5f, 0.0f, 0.01f});
    EXPECT_NE(Service->GetRandItemFromWave(1, TierData::ITEMS, {}, nullptr, PickupType::None), nullptr);
    EXPECT_EQ(Rand.IntCalls(), Pick{"0 2"}); // tier 4 has no wanted tag: left whole
}

TEST_F(ItemsContent, ShopSlotsFollowTheWeaponGuaranteeAndTheWeaponSlots) {
    const auto kinds = [](const std::vector<ShopItem>& items) {
        std::string s;
        for (const ShopItem& i : items)
            s += dynamic_cast<const WeaponCard*>(i.Card) ? 'W' : 'I';
        return s;
    };
    const std::vector<ShopItem> lockedWeapon = {ShopItem(Weapon(11), 1, false)};

    // Wave 2 with a locked weapon: one more weapon, then items; no weapon draws below wave 4.
    RunData::GameWave = 1;
    Rand.Script({});
    std::vector<ShopItem> shop = Service->GetShopItems(2, 4, {}, &lockedWeapon);
    EXPECT_EQ(kinds(shop), "WIII");
    EXPECT_EQ(Rand.Calls.size(), 3u + 3u * 4u); // a weapon roll draws no wanted-tag draw
    for (const ShopItem& i : shop) {
        EXPECT_EQ(i.WaveValue, 2);
        EXPECT_FALSE(i.IsBought);
    }
    // Offers of one call, and the offers being replaced, are not repeated.
    EXPECT_NE(shop[1].Card, shop[2].Card);
    EXPECT_NE(shop[2].Card, shop[3].Card);
    EXPECT_NE(shop[1].Card, shop[3].Card);

    // Wave 3: the locked weapon already meets the guarantee of one.
    RunData::GameWave = 2;
    EXPECT_EQ(kinds(Service->GetShopItems(3, 4, {}, &lockedWeapon)), "IIII");
    EXPECT_EQ(kinds(Service->GetShopItems(3, 4, {}, nullptr)), "WIII");

    // From wave 4 on each slot draws first: below 0.35 it is a weapon, unless there is no
    // weapon slot at all; the draws are made either way.
    RunData::GameWave = 6;
    const std::vector<float> script = {0.1f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.34f};
    Rand.Script(script);
    EXPECT_EQ(kinds(Service->GetShopItems(7, 3, {}, nullptr)), "WIW");
    Local->Effects.SetInt(EffectKey::weapon_slot, 0);
    Rand.Script(script);
    EXPECT_EQ(kinds(Service->GetShopItems(7, 3, {}, nullptr)), "III");
    EXPECT_EQ(Rand.Calls.size(), 3u * 5u);
    // A minimum of weapons raises the guarantee.
    Local->Effects.SetInt(EffectKey::weapon_slot, 6);
    Local->Effects.SetInt(EffectKey::minimum_weapons_in_shop, 2);
    Rand.Script({});
    EXPECT_EQ(kinds(Service->GetShopItems(7, 4, {}, nullptr)), "WWII");
}

TEST_F(ItemsContent, AnEmptyPoolGivesNoOfferForThatSlot) {
    for (auto& tier : Service->m_TiersData) {
        tier.AllCard[TierData::ITEMS].clear();
        tier.AllCard[TierData::UPGRADES].clear();
    }
    zv::Log::Capture log;
    RunData::GameWave = 2;
    EXPECT_EQ(Service->GetRandItemFromWave(3, TierData::ITEMS, {}, nullptr, PickupType::None), nullptr);
    const std::vector<ShopItem> shop = Service->GetShopItems(3, 4, {}, nullptr);
    ASSERT_EQ(shop.size(), 1u); // the guaranteed weapon
    EXPECT_NE(dynamic_cast<const WeaponCard*>(shop[0].Card), nullptr);
    EXPECT_EQ(log.Count("left out"), 3u);
    EXPECT_EQ(Service->GetUpgrades(3, {}), (std::array<CardBase*, 4>{}));
    EXPECT_EQ(log.Count("no level-up card"), 4u);
}

TEST_F(ItemsContent, LevelUpChoicesAvoidRepeatsWhileThePoolAllows) {
    // Multiples of 5 take fixed tiers; the tier roll is drawn all the same.
    struct Case {
        int level;
        float tierDraw;
        int number;
    };
    const Case cases[] = {{5, 0.0f, 521}, {10, 0.9f, 531}, {20, 0.9f, 531}, {25, 0.9f, 541},
                          {0, 0.9f, 541}, {7, 0.0f, 541},  {7, 0.9f, 501}};
    for (const Case& c : cases) {
        Rand.Script({c.tierDraw});
        CardBase* card = Service->GetUpgradeData(c.level);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->CardNumber, c.number) << "level " << c.level;
        EXPECT_EQ(Rand.Calls.size(), 2u);
    }

    // Level 25 has two cards: the previous four's card is drawn again until the other comes.
    Rand.Script({}, {0, 0, 1, 0});
    const std::array<CardBase*, 4> old = {Upgrade(541), nullptr, nullptr, nullptr};
    const std::array<CardBase*, 4> choices = Service->GetUpgrades(25, old);
    EXPECT_EQ(choices[0], Upgrade(542));
    EXPECT_EQ(Rand.IntCalls().size(), 3u + 3u * 51u); // no new card for slots 1 to 3
    EXPECT_EQ(choices[1], Upgrade(541));

    // Level 5 has one card: each later slot gives up after 50 redraws and keeps the repeat.
    Rand.Script({});
    const std::array<CardBase*, 4> single = Service->GetUpgrades(5, {});
    for (CardBase* c : single)
        EXPECT_EQ(c, Upgrade(521));
    EXPECT_EQ(Rand.IntCalls().size(), 1u + 3u * 51u);
}

TEST_F(ItemsContent, TierFrequenciesOverManySeededRollsMatchTheTable) {
    zv::Random seeded(20261227);
    zv::Random::SetGlobal(&seeded);
    constexpr int N = 200000;
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < N; ++i)
        ++counts[Service->GetTierFormWave(10)];
    zv::Random::SetGlobal(&Rand);
    // Wave 10 without luck: thresholds 0.0069, 0.14 and 0.54.
    const double expected[4] = {0.46, 0.40, 0.14 - 0.0069, 0.0069};
    for (int t = 0; t < 4; ++t) {
        const double p = expected[t];
        const double band = 4.0 * std::sqrt(p * (1.0 - p) / N);
        EXPECT_NEAR(static_cast<double>(counts[t]) / N, p, band) << "tier " << t;
    }
}

TEST_F(ItemsContent, BackgroundsAndSetBonuses) {
    EXPECT_EQ(Service->GetLevelSprite(true, 9), "head4");
    EXPECT_EQ(Service->GetLevelSprite(true, 2), "head3");
    EXPECT_EQ(Service->GetLevelSprite(false, -1), "mask1");
    EXPECT_EQ(Service->GetLevelSprite(false, 3), "mask2");

    const SuitCardEffect* guns = Service->GetSet(CardType::Gun);
    ASSERT_NE(guns, nullptr);
    ASSERT_EQ(guns->SetBonuses.size(), 1u);
    ASSERT_EQ(guns->SetBonuses[0].Effects.size(), 1u);
    EXPECT_EQ(guns->SetBonuses[0].Effects[0], Service->SetBonusEffects[0].get());
    EXPECT_EQ(Service->GetSet(CardType::Heavy), nullptr);
    // The run rules reach the sets through their hook, filled by the reset.
    ASSERT_TRUE(RunHooks::Instance().GetSet);
    EXPECT_EQ(RunHooks::Instance().GetSet(CardType::Gun), guns);

    // The elites are the game database's own monster records, named by number.
    EXPECT_EQ(Service->Elites, (std::vector<int>{6201, 6202, 6203}));
    const std::vector<MonsterSettings*> elites = Service->GetElites();
    ASSERT_EQ(elites.size(), 3u);
    EXPECT_EQ(elites[1], &Data->AllMonsters[1]);
    EXPECT_EQ(elites[1]->Settings.Health, 900);
}
