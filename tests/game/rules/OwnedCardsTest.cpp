/*
 * Runs the local participant through weapon, item, character and difficulty changes and reads back
 * its effects table, card lists and appearance. A bonus left behind or counted twice therefore
 * shows up as a wrong total. Cards are taken by index from the fixture's Data, so the expected
 * numbers depend on the order and values of that content. Set bonuses are the exception: they are
 * built here in code and reach the participant through the RunHooks lookup, which has to be in
 * place before weapons are added.
 */
#include <gtest/gtest.h>

#include "game/frame/EventHelper.h"
#include "game/rules/effects/StartingItemEffect.h"
#include "game/rules/effects/SuitCardEffect.h"
#include "tests/game/rules/RulesContent.h"

namespace {

// Set bonuses for two classes: level L of Gun adds 10 x (L + 1) luck, and level 0 also a
// weapon slot; level L of Blade adds L + 1 engineering.
class Sets {
public:
    Sets() {
        // Five levels cover two to six weapons of a class: one weapon gives nothing, two give
        // level 0, and six or more give level 4.
        for (int level = 0; level < 5; ++level) {
            m_Effects.push_back(Sum("stat_luck", 10 * (level + 1)));
            // The bonus lists hold raw pointers. Growing m_Effects moves the unique_ptrs but not
            // the effects they own, so pointers taken earlier in the loop stay valid.
            m_Gun.SetBonuses.push_back({{m_Effects.back().get()}});
            m_Effects.push_back(Sum("stat_engineering", level + 1));
            m_Blade.SetBonuses.push_back({{m_Effects.back().get()}});
        }
        // Level 0 alone grants the slot, so going from two Gun weapons to three must take it away
        // again. That tells replaced levels from added ones: 6 slots and 20 luck, not 7 and 30.
        m_Effects.push_back(Sum("weapon_slot", 1));
        m_Gun.SetBonuses[0].Effects.push_back(m_Effects.back().get());
        m_Gun.WeaponClass = CardType::Gun;
        m_Blade.WeaponClass = CardType::Blade;
        // The lambda keeps this, so the hook can be used only while the object lives. A class
        // without a set is answered with null.
        RunHooks::Instance().GetSet = [this](CardType type) -> const SuitCardEffect* {
            return type == CardType::Gun ? &m_Gun : type == CardType::Blade ? &m_Blade : nullptr;
        };
    }

private:
    static std::unique_ptr<Effect> Sum(const char* key, int value) {
        auto e = std::make_unique<Effect>();
        e->Key = key;
        e->value = value;
        return e;
    }
    // Declared before the sets, so it is destroyed after them and their pointers do not outlast
    // the effects.
    std::vector<std::unique_ptr<Effect>> m_Effects;
    SuitCardEffect m_Gun, m_Blade;
};

} // namespace

using OwnedCardsFixture = RulesContent;

// The item's two bonuses count differently: one by distinct weapon name, the other by pieces
// owned. Copies and tiers of one weapon keep the first at 5 while the second follows the count: 2,
// 3, then 1.
TEST_F(OwnedCardsFixture, UniqueAndPerWeaponBonusesFollowTheOwnedWeapons) {
    WeaponCard* blade = Data->AllWeapon[0].get(); // its own effect: +20 range
    Local->AddItem(Data->AllProp[3].get());       // +5 % damage per distinct weapon, +1 armor per weapon
    EXPECT_EQ(Local->Effects.GetInt("stat_percent_damage"), 0);

    Local->AddWeapon(blade, true);
    // The same card may be owned twice, and each copy brings its own effect: 2 x 20 = 40 range.
    Local->AddWeapon(blade, false);
    EXPECT_EQ(Local->StartingWeapon, blade);
    EXPECT_EQ(Local->Effects.GetInt("stat_percent_damage"), 5); // one name
    EXPECT_EQ(Local->Effects.GetInt("stat_armor"), 2);          // two weapons
    EXPECT_EQ(Local->Effects.GetInt("stat_range"), 40);
    Local->AddWeapon(Data->AllWeapon[1].get(), false); // the same weapon one tier up
    EXPECT_EQ(Local->Effects.GetInt("stat_percent_damage"), 5);
    EXPECT_EQ(Local->Effects.GetInt("stat_armor"), 3);

    // Removal takes off one copy per call. Of three weapons the higher tier goes first, then one
    // blade, which leaves a single piece with 20 range.
    Local->RemoveWeapon(Data->AllWeapon[1].get());
    Local->RemoveWeapon(blade); // selling one copy
    EXPECT_EQ(Local->Weapons, (std::vector<WeaponCard*>{blade}));
    EXPECT_EQ(Local->Effects.GetInt("stat_percent_damage"), 5);
    EXPECT_EQ(Local->Effects.GetInt("stat_armor"), 1);
    EXPECT_EQ(Local->Effects.GetInt("stat_range"), 20);
    // The item is still owned, so each of its counting rules stays registered once; recounting
    // after a weapon change must not register it again.
    EXPECT_EQ(Local->UniqueEffects.size(), 1u);
    EXPECT_EQ(Local->AdditionalWeaponEffects.size(), 1u);

    Local->RemoveAllWeapons();
    EXPECT_EQ(Local->Effects.GetInt("stat_percent_damage"), 0);
    EXPECT_EQ(Local->Effects.GetInt("stat_armor"), 0);
    EXPECT_EQ(Local->Effects.GetInt("stat_range"), 0);
    // The flag asks for a new starting weapon, so null must not overwrite the remembered blade,
    // which RemoveAllWeapons left in place.
    Local->AddWeapon(nullptr, true); // ignored entirely
    EXPECT_TRUE(Local->Weapons.empty());
    EXPECT_EQ(Local->StartingWeapon, blade);
}

// A weapon counts for each class it carries. In the fourth row three weapons carry Gun and two
// carry Blade, so Gun stands at level 1 with 20 luck and Blade at level 0 with 1 engineering.
TEST_F(OwnedCardsFixture, SetLevelsFollowTheClassCountsAndNeverAccumulate) {
    Sets sets;
    WeaponCard* gunBlade = Data->AllWeapon[0].get(); // Gun and Blade
    WeaponCard* gunBlade2 = Data->AllWeapon[1].get();
    WeaponCard* gun = Data->AllWeapon[2].get();
    WeaponCard* blade = Data->AllWeapon[3].get();
    struct Case {
        std::vector<WeaponCard*> weapons;
        int luck, engineering, slots;
    };
    // The base is 6 slots, and 7 appear just where exactly two weapons carry Gun. The last row
    // owns seven weapons with 6 slots, so AddWeapon does not enforce the limit itself.
    const Case cases[] = {
        {{gunBlade}, 0, 0, 6},
        {{gunBlade, gun}, 10, 0, 7},
        {{gunBlade, gun, blade}, 10, 1, 7},
        {{gunBlade, gunBlade2, gun}, 20, 1, 6},
        {{gun, gun, gun, gun, gun, gun, gun}, 50, 0, 6},
    };
    for (const Case& c : cases) {
        // Drops the previous row's weapons and bonuses, so each row starts from the base table.
        Local->Reset(false);
        for (WeaponCard* w : c.weapons)
            Local->AddWeapon(w, false);
        EXPECT_EQ(Local->Effects.GetInt("stat_luck"), c.luck) << c.weapons.size();
        EXPECT_EQ(Local->Effects.GetInt("stat_engineering"), c.engineering) << c.weapons.size();
        EXPECT_EQ(Local->Effects.GetInt("weapon_slot"), c.slots) << c.weapons.size();
    }
    // Six or more stay at the top level; taking weapons off brings the levels down again.
    Local->RemoveWeapon(gun);
    // The last row's seven guns are still owned, so this part depends on that row staying last.
    // Six guns still give the top level; five give level 3, which is 40 luck.
    EXPECT_EQ(Local->Effects.GetInt("stat_luck"), 50);
    Local->RemoveWeapon(gun);
    EXPECT_EQ(Local->Effects.GetInt("stat_luck"), 40);
    Local->RemoveAllWeapons();
    EXPECT_EQ(Local->Effects.GetInt("stat_luck"), 0);
    EXPECT_EQ(Local->Effects.GetInt("weapon_slot"), 6);
    EXPECT_TRUE(Local->ActiveSetEffects.empty());
}

// Two limits apply. Five weapons leave one of 6 slots free, but the thrust and sweep weapons among
// them already fill a melee cap of 2, so only a shooting weapon fits. With six owned, thrust and
// shoot are both refused even at a cap of 999.
TEST_F(OwnedCardsFixture, WeaponSlots) {
    WeaponCard* ranged = Data->AllWeapon[0].get();
    WeaponCard* thrust = Data->AllWeapon[2].get();
    WeaponCard* sweep = Data->AllWeapon[3].get();
    struct Case {
        std::vector<WeaponCard*> owned;
        int maxMelee;
        AttackType asked;
        bool available;
    };
    const std::vector<WeaponCard*> five = {ranged, ranged, ranged, thrust, sweep};
    const std::vector<WeaponCard*> six = {ranged, ranged, ranged, ranged, thrust, sweep};
    const Case cases[] = {
        {five, 2, AttackType::THRUST, false},  {five, 2, AttackType::SWEEP, false},
        {five, 999, AttackType::THRUST, true}, {five, 2, AttackType::SHOOT, true},
        {six, 999, AttackType::SHOOT, false},  {six, 999, AttackType::THRUST, false},
        {{}, 0, AttackType::SWEEP, false},     {{}, 999, AttackType::SWEEP, true},
    };
    for (const Case& c : cases) {
        // Writing the list directly goes around AddWeapon, so no card effect shifts the limits
        // under test.
        Local->Weapons = c.owned;
        // The value is set, not added: otherwise the second row would see a cap above 2 and accept
        // the sweep weapon.
        Local->UpdateEffectValue("max_melee_weapons", c.maxMelee);
        EXPECT_EQ(Local->HasWeaponSlotAvailable(c.asked), c.available)
            << c.owned.size() << " owned, melee cap " << c.maxMelee << ", kind " << static_cast<int>(c.asked);
    }
    // With no weapons and a high melee cap, the slot count is the only reason left to refuse.
    Local->Weapons.clear();
    Local->UpdateEffectValue("max_melee_weapons", 999);
    Local->UpdateEffectValue("weapon_slot", 0);
    EXPECT_FALSE(Local->HasWeaponSlotAvailable(AttackType::SHOOT));
}

// Some answers do not come from the owned weapons. An early wave with nothing owned favours
// harvesting, and without weapon slots a fixed list decides. A late wave overrides that list:
// harvest passes at wave 7 with 0 slots but not at wave 12.
TEST_F(OwnedCardsFixture, RecommendationsForOffers) {
    LevelUpCard* harvest = Data->AllLevelUpCards[0].get(); // number 101, +5 harvesting
    LevelUpCard* plain = Data->AllLevelUpCards[1].get();   // number 999, tier 1
    PropCard* listed = Data->AllProp[1].get();             // number 100002
    PropCard* other = Data->AllProp[0].get();
    WeaponCard* a1 = Data->AllWeapon[0].get();
    WeaponCard* a2 = Data->AllWeapon[1].get();
    WeaponCard* b = Data->AllWeapon[2].get();
    WeaponCard* c = Data->AllWeapon[3].get();
    struct Case {
        const char* what;
        int wave;
        int slots;
        std::vector<WeaponCard*> owned;
        const CardBase* offer;
        bool recommended;
    };
    // With {a1, a1, b} the doubled weapon leads and its list counts. With {a1, b} both lead with
    // one piece each, and a2 passes through the list of a tied weapon.
    const Case cases[] = {
        {"early harvesting without weapons", 2, 6, {}, harvest, true},
        {"harvesting later", 7, 6, {}, harvest, false},
        {"late low-tier level-up card", 12, 0, {}, harvest, false},
        {"no slots: listed level-up card", 7, 0, {}, harvest, true},
        {"no slots: listed item", 7, 0, {}, listed, true},
        {"no slots: other item", 7, 0, {}, other, false},
        {"no slots: weapon", 7, 0, {}, a1, false},
        {"another tier of the most owned", 7, 6, {a1, a1, b}, a2, true},
        {"item the most owned recommends", 7, 6, {a1, a1, b}, listed, true},
        {"weapon recommended only by a tie's list", 7, 6, {a1, b}, a2, true},
        {"weapon named by no list", 7, 6, {a1, a1, b}, c, false},
        {"level-up card named by no list", 7, 6, {a1, a1}, plain, false},
        {"nothing owned", 7, 6, {}, listed, false},
    };
    for (const Case& k : cases) {
        // The wave is static in RunData while slots and weapons belong to Local. Each row writes
        // all three, so nothing carries over from the row before.
        RunData::GameWave = k.wave;
        Local->UpdateEffectValue("weapon_slot", k.slots);
        Local->Weapons = k.owned;
        EXPECT_EQ(Local->CheckRecommendWeapons(k.offer), k.recommended) << k.what;
    }
    // Membership goes by the card itself: a2 is another tier of a1 and still does not match.
    EXPECT_TRUE(RunData::CheckInCards(a1, {b, a1}));
    EXPECT_FALSE(RunData::CheckInCards(a2, {b, a1}));
}

// A slot shows one appearance, and a newcomer needs at least the priority already there: 2 against
// 3 loses, 3 against 3 wins.
TEST_F(OwnedCardsFixture, AppearanceLayersPerSlot) {
    CharacterCard* hero = Data->AllCharacter[0].get(); // hat_a at "head", priority 3
    PropCard* item = Data->AllProp[1].get();           // hat_b at "head", priority 2
    Local->AddCharacter(hero);
    Local->AddItem(item);
    ASSERT_EQ(Local->AppearanceData.size(), 1u);
    EXPECT_EQ(Local->AppearanceData[0]->SpritePath, "Sprites/hat_a");
    Data->AppearanceData[1].DisplayPriority = 3; // equal priority: the later one wins
    Local->AddItem(item);
    ASSERT_EQ(Local->AppearanceData.size(), 1u);
    EXPECT_EQ(Local->AppearanceData[0]->SpritePath, "Sprites/hat_b");
    Local->RemoveItem(item); // taking a card off leaves its appearance
    EXPECT_EQ(Local->AppearanceData.size(), 1u);

    Local->AddWeapon(Data->AllWeapon[0].get(), true);
    Local->Gold = 55;
    // Going back clears the chosen cards and returns the effects to their base, 10 max HP. Gold
    // and the remembered starting weapon stay, although that weapon is no longer owned.
    Local->ApplyWeaponSelectionBack();
    EXPECT_TRUE(Local->Weapons.empty());
    EXPECT_TRUE(Local->Items.empty());
    EXPECT_TRUE(Local->AppearanceData.empty());
    EXPECT_EQ(Local->CurrentCharacter, nullptr);
    EXPECT_EQ(Local->Effects.GetInt("stat_max_hp"), 10);
    EXPECT_EQ(Local->Gold, 55);
    EXPECT_EQ(Local->StartingWeapon, Data->AllWeapon[0].get());
}

TEST_F(OwnedCardsFixture, StartingItemsDifficultyAndTheRestartOrder) {
    StartingItemEffect grantItem, grantWeapon;
    grantItem.Key = grantWeapon.Key = "starting_item";
    // The value is a number of copies: two of the item, which follow the character card in Items,
    // and one weapon, which goes to Weapons.
    grantItem.value = 2;
    grantItem.Item = Data->AllProp[1].get();
    grantWeapon.value = 1;
    grantWeapon.Item = Data->AllWeapon[2].get();
    // The character now points at these two locals, and the restart below reads them again to
    // grant the same cards.
    Data->AllCharacter[1]->Effects = {&grantItem, &grantWeapon};

    std::vector<std::string> cards;
    // Writes each change as a sign and a name, so the order can be compared as one list. The
    // callback refers to the local list and is removed before that goes out of scope.
    const auto sub = EventHelper::onUpdatePlayerCards.Add([&](CardBase* card, bool equip) {
        cards.push_back((equip ? "+" : "-") + (card ? card->ItemName : "null"));
    });
    Local->AddCharacter(Data->AllCharacter[1].get());
    Local->AddStartingItem();
    EXPECT_EQ(Local->Items, (std::vector<CardBase*>{Data->AllCharacter[1].get(), Data->AllProp[1].get(),
                                                    Data->AllProp[1].get()}));
    EXPECT_EQ(Local->Weapons, (std::vector<WeaponCard*>{Data->AllWeapon[2].get()}));
    EXPECT_EQ(Local->Effects.GetInt("stat_luck"), 2);
    Local->SetDifficulty(Data->AllDifficulty[1].get());
    EXPECT_EQ(RunData::Difficulty, Data->AllDifficulty[1].get());
    // Null has to be accepted here; there is no result to compare.
    Local->ApplyItemEffects(nullptr);

    // A retry of a mix run owns the same cards again, in the fixed order.
    RunData::IsMixRun = true;
    // Set directly on the fields, so these lines add no card. The restart must add them from the
    // remembered choices.
    Local->CurrentCharacter = Data->AllCharacter[0].get();
    Local->CurrentOtherCharacter = Data->AllCharacter[1].get();
    Local->StartingWeapon = Data->AllWeapon[0].get();
    // Drops the earlier additions, so the comparison sees the restart's events alone.
    cards.clear();
    Local->Reset(true);
    EventHelper::onUpdatePlayerCards.Remove(sub);
    // The mix item comes first, then both characters, the starting weapon and the grants of
    // char_b. No "-" entry appears although cards were owned before: the old ones are cleared
    // without an event.
    EXPECT_EQ(cards, (std::vector<std::string>{"+item_mix", "+char_a", "+char_b", "+wpn_a", "+item_granted",
                                               "+item_granted", "+wpn_b"}));
    EXPECT_EQ(RunData::Difficulty, Data->AllDifficulty[1].get());
    // Five items are the mix item, two characters and two granted copies; the weapons are wpn_a
    // and the granted wpn_b.
    EXPECT_EQ(Local->Items.size(), 5u);
    EXPECT_EQ(Local->Weapons.size(), 2u);
}
