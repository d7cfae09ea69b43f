// The level pass page driven by the pointer: claims of the levels reached (one click or all at
// once), the popup that names a level's rewards, the ladder's order, fills and marks, and what
// each kind of reward pays.
#include "engine/core/Tweens.h"
#include "engine/store/Store.h"
#include "engine/ui/effects/UiDissolve.h"
#include "engine/ui/effects/UiShadow.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "game/rules/cards/PropCard.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/menus/Navigation.h"
#include "game/ui/menus/PassItemInfor.h"
#include "tests/game/ui/pass/PassWorld.h"

namespace pass::test {
namespace {

// Opens the pass page over a small made-up pass, clicks its cells and buttons, and compares the
// page with the live profile and the saved one. A test picks the rewards with UseStore or
// UseLadder and the progress with SetPass, and both must precede Open, which builds the cells from
// them. Cell indexes start at 0 while levels start at 1, so index 3 is level 4; in a level's
// cells, entry 0 is the free track and entry 1 the advanced one. Clicking a reached, unclaimed
// level claims it, while clicking one not yet reached opens the popup. The reward test skips the
// page and pays cells directly.
constexpr int MORTAR = 2121; // a weapon locked until unlocked
constexpr int SEEDS = 3013;  // an item locked until unlocked
constexpr int WAYFARER = 0;  // the first character, unlocked from the start
constexpr int ASTRA = 2;     // a character locked until unlocked

class PassPage : public PassWorld {
protected:
    // Five kinds over six levels; the advanced track pays diamonds on some levels and is empty
    // on the others.
    void UseLadder() {
        // Both tracks need an entry for each of the six levels, which is why the advanced one is
        // padded with empty cells. Taken together, levels 1 to 6 pay 5, 0, 3, 20 + 15, 7 and 9
        // diamonds when the weapon is still locked and the character is already owned.
        UseStore(
            {DiamondCell(5),
             Cell(PassItemType::ValueKey, 2, "sprites/pickups/diamond", "stat_max_hp", "Txt_Pass_Info_Stat"),
             Cell(PassItemType::Weapon, MORTAR, "sprites/weapons/explosive_launcher",
                  "Txt_Weapon_Name_Mortar", "Txt_Pass_Info_Unlock"),
             Cell(PassItemType::Character, WAYFARER, "", "Txt_Character_Name_Wayfarer",
                  "Txt_Pass_Info_Unlock"),
             DiamondCell(7), DiamondCell(9)},
            {Empty(), Empty(), DiamondCell(3), DiamondCell(15), Empty(), Empty()});
    }
    // A key with no entry reads as 0, so a boost that was never paid and a boost of nothing look
    // the same here.
    static int StatBoost(const PlayerSave& save, const std::string& key) {
        for (const auto& v : save.passDataValues)
            if (v.Key == key) return v.Value;
        return 0;
    }
    // Unlocks are kept in the store under the card's name key with "_LOCK" added, and 1 means
    // unlocked, despite how the suffix reads.
    bool Unlocked(const char* name) const {
        return zv::Store::Instance().GetInt(std::string(name) + "_LOCK") == 1;
    }
};

// Five levels are reached and one is claimed, so levels 2 to 5 are waiting and level 6 is out of
// reach. The click on level 4 must leave level 5 alone, and claim-all must then stop before level
// 6.
TEST_F(PassPage, AClickOnAReachedLevelClaimsEveryLevelUpToItInOrderAndClaimAllTakesTheRest) {
    UseLadder();
    SetPass(5, 1);
    SetDiamonds(100);
    std::vector<int> diamondsSeen;
    // The balance is noted at every change and not just at the end, which is what proves the order
    // of payment: 100 + 3, then + 20, then + 15.
    ClientMsgListener::AddListener(ClientListenerType::ChangeDiamond,
                                   [&](const std::any&) { diamondsSeen.push_back(Diamonds()); });
    STORE::GamePass* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->LevelCells(4)[0]->IsWaitingGet);

    TapCell(*page, 3); // level 4
    // Level 2 (a stat boost) pays no diamonds; 3 is the unlock and the advanced 3, then 4 pays
    // 20 for a character already unlocked and the advanced 15.
    EXPECT_EQ(diamondsSeen, (std::vector<int>{103, 123, 138}));
    EXPECT_EQ(Keeper->state.UnlockedLevel, 4);
    EXPECT_TRUE(Unlocked("Txt_Weapon_Name_Mortar"));
    // This is read back from the store, so it shows that the claim was saved and not merely
    // applied to the keeper's state in memory.
    PlayerSave saved = Stored();
    EXPECT_EQ(saved.UnlockedLevel, 4);
    EXPECT_EQ(StatBoost(saved, "stat_max_hp"), 2);
    EXPECT_EQ(saved.DiamondNumber, 138);
    EXPECT_FALSE(page->IsInforShown()) << "a claim opens no popup";
    EXPECT_TRUE(page->LevelCells(4)[0]->IsWaitingGet) << "level 5 is left waiting";
    EXPECT_EQ(page->DiamondText->GetText(), "138");

    Tap(*Object(page->Owner(), "ClaimAll"));
    EXPECT_EQ(Stored().UnlockedLevel, 5);
    // Only level 5 was left, and its 7 diamonds lift 138 to 145.
    EXPECT_EQ(Diamonds(), 145);
    EXPECT_FALSE(page->LevelCells(5)[0]->IsWaitingGet) << "level 6 is not reached";
}

// The profile's level may exceed the length of the ladder: level 9 on six levels claims all six,
// and the claimed mark ends at 6 instead of 9.
TEST_F(PassPage, ClaimAllAboveTheLastLevelStopsThere) {
    UseLadder();
    SetPass(9, 0);
    STORE::GamePass* page = Open();
    ASSERT_NE(page, nullptr);
    page->OnGetAllUnlockPassItem();
    EXPECT_EQ(Stored().UnlockedLevel, 6);
    EXPECT_TRUE(Unlocked("Txt_Weapon_Name_Mortar"));
    EXPECT_EQ(Diamonds(), 5 + 3 + 20 + 15 + 7 + 9);
}

// With three levels reached and one claimed, index 0 is claimed, indexes 1 and 2 are waiting and
// index 3 is locked, so one page shows all three states.
TEST_F(PassPage, TheClaimableCellsPulseAndDissolveTheirLockUntilClaimed) {
    UseLadder();
    SetPass(3, 1);
    STORE::GamePass* page = Open();
    ASSERT_NE(page, nullptr);
    PassItemData* claimed = page->LevelCells(0)[0];
    PassItemData* waiting = page->LevelCells(2)[0];
    PassItemData* locked = page->LevelCells(3)[0];
    EXPECT_FALSE(claimed->IconTweener);
    EXPECT_FALSE(CellOf(*page, 0)->Lock) << "a claimed level loses its lock";
    EXPECT_FALSE(locked->IconTweener);
    ASSERT_TRUE(CellOf(*page, 3)->Lock);
    EXPECT_EQ(CellOf(*page, 3)->Lock->GetComponent<zv::UiDissolve>(), nullptr);

    ASSERT_TRUE(zv::Tweens::Instance().IsActive(waiting->IconTweener));
    PassItem* cell = CellOf(*page, 2);
    // The shadow is what pulses, so its distance must already be above zero while the tween is
    // running.
    zv::UiShadow* shadow = cell->ShadowEffect.Get();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->Blur(), 1);
    EXPECT_GT(shadow->EffectDistance().x, 0);
    auto* dissolve = cell->Lock->GetComponent<zv::UiDissolve>();
    ASSERT_NE(dissolve, nullptr);
    EXPECT_EQ(dissolve->Duration, 1.0f);
    EXPECT_EQ(dissolve->Delay, 0.6f);
    EXPECT_EQ(dissolve->EdgeColor(), STORE::GamePass::DISSOLVE_COLOR);

    // The claim has to stop the tween and also reset the shadow; stopping alone would leave the
    // cell frozen at some point of its pulse.
    page->OnClickPassItem(2);
    EXPECT_FALSE(waiting->IsWaitingGet);
    EXPECT_FALSE(zv::Tweens::Instance().IsActive(waiting->IconTweener));
    EXPECT_EQ(shadow->EffectDistance(), (zv::Vec2{0, 0}));
    EXPECT_EQ(shadow->Blur(), 0);
}

// Only level 1 is reached and it is already claimed, so every click here falls on a level that
// cannot be paid and toggles the popup instead.
TEST_F(PassPage, ASecondClickHidesThePopupAndAThirdShowsItInTheSamePlace) {
    UseLadder();
    SetPass(1, 1);
    STORE::GamePass* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->IsInforShown());

    TapCell(*page, 3); // level 4: a character on the free track, diamonds on the advanced one
    ASSERT_TRUE(page->IsInforShown());
    // The position is remembered so that the third click can be held to exactly the same height.
    // With both tracks filled, the popup lines up with the advanced cell.
    const zv::Vec3 at = page->InforPage->WorldPosition();
    EXPECT_NEAR(at.y, zv::RectTransform::Of(CellOf(*page, 3, 1)->Owner())->WorldPosition().y, 0.01f);
    PassItemInfor* free = page->PassItemInfors[0].Get();
    PassItemInfor* advanced = page->PassItemInfors[1].Get();
    EXPECT_TRUE(free->RoleConationer->ActiveSelf()) << "a character shows in its pose";
    EXPECT_FALSE(free->Icon->Enabled());
    EXPECT_EQ(free->Name->GetText(), zv::Localization::Translate("Txt_Character_Name_Wayfarer"));
    EXPECT_TRUE(advanced->Owner().ActiveSelf());
    EXPECT_EQ(advanced->Infor->GetText(), "15 diamonds");
    EXPECT_EQ(Keeper->state.DiamondNumber, 0) << "a level not reached pays nothing";

    TapCell(*page, 3);
    EXPECT_FALSE(page->IsInforShown());
    TapCell(*page, 3);
    ASSERT_TRUE(page->IsInforShown());
    EXPECT_EQ(page->InforPage->WorldPosition().y, at.y);

    // Another level: its advanced place is empty, so the popup stands at the free cell's height
    // without the advanced part; Esc closes it.
    TapCell(*page, 1);
    // The popup parts are reused from level to level, so the advanced one shown for level 4 has to
    // be switched off again here.
    EXPECT_FALSE(advanced->Owner().ActiveSelf());
    EXPECT_EQ(free->Infor->GetText(), "Every run starts with +2");
    EXPECT_NEAR(page->InforPage->WorldPosition().y,
                zv::RectTransform::Of(CellOf(*page, 1)->Owner())->WorldPosition().y, 0.01f);
    Press(zv::Key::Escape);
    EXPECT_FALSE(page->IsInforShown());
}

// Twenty levels share 1000 experience, 50 each. At 125 the player has two full steps and half of
// the third, which is level 3 and halfway to level 4.
TEST_F(PassPage, TheLadderStandsHighestFirstWithProgressFillsAndPlaceholders) {
    std::vector<PassItemData> free, advanced;
    for (int i = 0; i < 20; ++i) {
        free.push_back(DiamondCell(i + 1));
        advanced.push_back(i % 2 == 0 ? DiamondCell(10) : Empty());
    }
    UseStore(free, advanced, 1000);
    SetPass(3, 0, 125);
    SetDiamonds(12345678);
    STORE::GamePass* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ItemMaxEx(), 50);
    // Eight digits do not fit the counter, so it shows the first seven and a plus sign.
    EXPECT_EQ(page->DiamondText->GetText(), "1234567+");

    // A cell's bar shows the way from the level before it. For index 3 that is (125 - 100) / 50 =
    // 0.5; lower indexes are held at 1 and higher ones at 0.
    struct Case {
        int Index;
        float Fill;
    } cases[] = {{0, 1}, {2, 1}, {3, 0.5f}, {4, 0}, {19, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CellOf(*page, c.Index)->SliderImage->FillAmount(), c.Fill)
            << "level index " << c.Index;
    EXPECT_EQ(CellOf(*page, 3)->Level->GetText(), "LV.4");

    // Highest level first, after the caption (the templates are gone).
    zv::Transform& column = page->FreeItemContainer->GetTransform();
    // The caption is child 0 and the 20 levels follow from the top down, so a level with index i
    // is child 20 - i.
    ASSERT_EQ(column.ChildCount(), 21u);
    EXPECT_EQ(column.GetChild(1)->Owner().GetComponent<PassItem>(), CellOf(*page, 19));
    EXPECT_EQ(column.GetChild(20)->Owner().GetComponent<PassItem>(), CellOf(*page, 0));
    zv::Transform& other = page->AdvancedItemContainer->GetTransform();
    ASSERT_EQ(other.ChildCount(), 21u);
    // Level 2's advanced place is empty: a bare place, no cell, that keeps the rows level.
    EXPECT_EQ(page->LevelCells(1)[1]->ItemObject.Get(), nullptr);
    // Child 19 is index 1, which is level 2. Without this bare object the advanced cells below
    // would move up and no longer face their free counterparts.
    zv::GameObject& place = other.GetChild(19)->Owner();
    EXPECT_EQ(place.GetComponent<zv::Image>(), nullptr);
    EXPECT_EQ(place.GetTransform().ChildCount(), 0u);
    EXPECT_NEAR(zv::RectTransform::Of(place)->WorldPosition().y,
                zv::RectTransform::Of(CellOf(*page, 1)->Owner())->WorldPosition().y, 0.01f);

    // The page opens on level 1, at the foot of the ladder; the wheel scrolls up the levels.
    auto* ladder = Object(page->Owner(), "Ladder")->GetComponent<zv::ScrollRect>();
    ASSERT_NE(ladder, nullptr);
    EXPECT_NEAR(ladder->VerticalNormalizedPosition(), 0, 1e-3f);
    const float before = ladder->Content()->AnchoredPosition().y;
    // The pointer is placed over the ladder and given a frame of its own before the wheel turns,
    // so that the scroll reaches this list.
    zv::UiInput::QueueHover(Centre(ladder->Owner()));
    Frames(1);
    zv::UiInput::QueueWheel({0, 3});
    Frames(10);
    // Going up the levels moves the content down, so its anchored height falls.
    EXPECT_LT(ladder->Content()->AnchoredPosition().y, before);
}

// The cases share one profile and depend on their order: the second weapon case pays 20 diamonds
// only because the one before it unlocked the same weapon. Diamonds is the change made by one
// case, whereas Boost is the running total, 1 at the start and 1 + 3 = 4 from the second case on.
TEST_F(PassPage, EachKindOfRewardPaysItsOwnWay) {
    zv::Log::Capture log;
    struct Case {
        const char* What;
        PassItemData Cell;
        int Diamonds;
        const char* Unlocks;
        int Boost;
        bool Logged;
    } cases[] = {
        {"diamonds", DiamondCell(25), 25, nullptr, 1, false},
        {"a stat boost adds to the boost kept", Cell(PassItemType::ValueKey, 3, "", "stat_armor"), 0, nullptr,
         4, false},
        {"a locked weapon", Cell(PassItemType::Weapon, MORTAR), 0, "Txt_Weapon_Name_Mortar", 4, false},
        {"the same weapon again", Cell(PassItemType::Weapon, MORTAR), 20, nullptr, 4, false},
        {"a locked item", Cell(PassItemType::Prop, SEEDS), 0, "Txt_Item_Name_GardenSeeds", 4, false},
        {"a locked character", Cell(PassItemType::Character, ASTRA), 0, "Txt_Character_Name_Astra", 4, false},
        {"an unlocked character", Cell(PassItemType::Character, WAYFARER), 20, nullptr, 4, false},
        {"no such weapon", Cell(PassItemType::Weapon, 999), 0, nullptr, 4, true},
        {"no such character", Cell(PassItemType::Character, 99), 0, nullptr, 4, true},
        {"nothing", Cell(PassItemType::None, 50), 0, nullptr, 4, false},
    };
    Keeper->state.passDataValues = {{"stat_armor", 1}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.What);
        log.Clear();
        const int before = Diamonds();
        // The flag is raised by hand so that finding it lowered afterwards means something. It
        // drops even for rewards that pay nothing or name an unknown card.
        c.Cell.IsWaitingGet = true;
        c.Cell.GetReward();
        EXPECT_FALSE(c.Cell.IsWaitingGet);
        EXPECT_EQ(Diamonds() - before, c.Diamonds);
        if (c.Unlocks) {
            EXPECT_TRUE(Unlocked(c.Unlocks));
        }
        EXPECT_EQ(StatBoost(Keeper->state, "stat_armor"), c.Boost);
        // The comparison works both ways: unknown cards must be logged, and valid or empty rewards
        // must not be.
        EXPECT_EQ(log.Contains("names no card"), c.Logged);
    }
    EXPECT_EQ(Keeper->state.passDataValues.size(), 1u) << "the boost joined the entry of its key";
}

TEST_F(PassPage, TheTabBarsPassTabOpensThePage) {
    UseLadder();
    // The switch is set before the tab bar is created, so the bar is built with the pass already
    // enabled.
    ClientStaticConfig::Instance()->PassDataSwitch = true;
    Navigation* nav = nullptr;
    Manager->AddOverlayMenu<Navigation>(Kind::MenuNavigation, [&](Navigation* n) { nav = n; });
    // The menu arrives through a callback, possibly some frames later, so the test waits for the
    // pointer before it touches a button.
    ASSERT_TRUE(Driver->RunUntil([&] { return nav != nullptr; }, 60));
    Frames(2);
    Tap(nav->Btns[Navigation::PASS_TAB]->Owner());
    // The page existing is not enough: it must also be the current menu and active in the scene,
    // and the tap may take several frames to bring that about.
    EXPECT_TRUE(Driver->RunUntil(
        [&] {
            auto* page = Manager->GetMenu<STORE::GamePass>(Kind::MenuPassData);
            return page && Manager->IsMenu(page) && page->Owner().ActiveInHierarchy();
        },
        60));
}

} // namespace
} // namespace pass::test
