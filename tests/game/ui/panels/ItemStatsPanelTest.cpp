// The card detail panel of the pause panel's layout, filled for each kind of card.
#include <fmt/format.h>

#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/GameText.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/ui/panels/CardArmature.h"
#include "game/ui/panels/ItemStatsPanel.h"
#include "tests/game/ui/panels/PanelsWorld.h"

namespace panels::test {
namespace {

// Opens the pause panel's layout and works on the detail panel inside it. What the local run owns
// is set through Own, while the card on show is passed to UpdatePanelInfor, so the two can differ.
class ItemStatsPanelTest : public PanelsWorld {
protected:
    void SetUp() override {
        PanelsWorld::SetUp();
        zv::GameObject* screen = Open("PausePanel");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use Panel
        // without a null check.
        ASSERT_NE(screen, nullptr);
        Panel = Find<ItemStatsPanel>(*screen, "Content/CardInfor");
        ASSERT_NE(Panel, nullptr);
    }
    // Copies of one weapon count separately towards its class: three Sabres reach the bonus for 3.
    void Own(std::string_view weapon, int tier, int copies) {
        for (int i = 0; i < copies; ++i)
            Run->AddWeapon(Weapon(weapon, tier), false);
    }
    std::string Body() const { return Panel->InforText->GetText(); }
    // The lines of the set-bonus block after the heading of a class, up to the next heading.
    std::vector<std::string> BonusLines(CardType type) const {
        // Built from the panel's own format and the translated class name, so the search does not
        // depend on the language.
        const std::string heading = fmt::format(fmt::runtime(ItemStatsPanel::SetTypeColor),
                                                zv::Localization::Translate(GameText::CardTypeName.at(type)));
        std::vector<std::string> out;
        const std::string body = Body();
        std::size_t at = body.find(heading);
        // With no heading the list is empty, which the callers notice when they compare its size
        // with the set's bonuses.
        if (at == std::string::npos) return out;
        // Moves to the start of the line after the heading; 2 is the length of the line break.
        at = body.find("\r\n", at) + 2;
        // A bonus line starts with its count in brackets, either bare or after the grey tag; that
        // tag and the bracket make 13 characters. The first line that starts otherwise ends the
        // block.
        auto bonusAt = [&](std::size_t i) {
            return body.compare(i, 1, "(") == 0 || body.compare(i, 13, "<color=grey>(") == 0;
        };
        while (at < body.size() && bonusAt(at)) {
            const std::size_t end = body.find("\r\n", at);
            out.push_back(body.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    static bool Grey(const std::string& line) { return line.rfind("<color=grey>(", 0) == 0; }

    ItemStatsPanel* Panel = nullptr;
};

TEST_F(ItemStatsPanelTest, OnlyTheBonusMatchingTheOwnedCountOfAClassIsColoured) {
    struct Case {
        int owned;
        int colouredNeed; // the weapons the coloured bonus asks for; 0 for none
    };
    // One Sabre reaches no bonus, three light only the one for 3 and leave the one for 2 grey, and
    // seven light the one for 6.
    for (const Case& c : {Case{1, 0}, Case{3, 3}, Case{7, 6}}) {
        // The run is kept across the cases, so without this the second case would own 1 + 3 = 4
        // weapons.
        Run->RemoveAllWeapons();
        Own("Sabre", 1, c.owned);
        // The card on show is tier 3 while the owned ones are tier 1, so the colouring has to come
        // from the class count and not from owning this very card.
        Panel->UpdatePanelInfor(Weapon("Sabre", 3));
        const std::vector<std::string> lines = BonusLines(CardType::Blade);
        ASSERT_EQ(lines.size(), ItemService::Instance()->GetSet(CardType::Blade)->SetBonuses.size())
            << Body();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Bonuses start at two weapons, so the line at index 1 asks for 3.
            const int need = static_cast<int>(i) + 2;
            EXPECT_EQ(Grey(lines[i]), need != c.colouredNeed) << c.owned << ": " << lines[i];
            if (Grey(lines[i])) {
                // Inside a grey line no green or red stays.
                EXPECT_EQ(lines[i].find("<color=#28D121>"), std::string::npos) << lines[i];
                EXPECT_EQ(lines[i].find("<color=red>"), std::string::npos) << lines[i];
            } else {
                // A coloured line opens directly with its count, such as "(3) ", with no tag
                // around the whole line.
                EXPECT_EQ(lines[i].rfind("(" + std::to_string(need) + ") ", 0), 0u) << lines[i];
            }
        }
    }
}

TEST_F(ItemStatsPanelTest, WeaponNameCarriesTheTierNumeralAndEveryClassItsHeading) {
    Panel->UpdatePanelInfor(Weapon("Sabre", 1));
    // Tier 1 shows no numeral, but the space after the name stays.
    EXPECT_EQ(Panel->ItemName->GetText(), zv::Localization::Translate("Txt_Weapon_Name_Sabre") + " ");
    Panel->UpdatePanelInfor(Weapon("Sabre", 3));
    EXPECT_EQ(Panel->ItemName->GetText(), zv::Localization::Translate("Txt_Weapon_Name_Sabre") + " \u2162");
    // Colours and sprites are looked up by a level counted from 0, so tier 3 asks for level 2.
    EXPECT_EQ(Panel->ItemName->GetColor(), Data->GetLevelTextColor(2, 1));
    // The first argument chooses between the frame behind the icon (true) and the panel's own
    // background (false).
    EXPECT_EQ(Panel->IconBackgroundImage->Sprite().Path, ItemService::Instance()->GetLevelSprite(true, 2));
    EXPECT_EQ(Panel->BackgroundImage->Sprite().Path, ItemService::Instance()->GetLevelSprite(false, 2));
    EXPECT_EQ(Panel->HeadIcon->Sprite().Path, Weapon("Sabre", 3)->IconPath);

    // Two classes: two headings, each with the bonuses of its own set.
    WeaponCard* greatsword = Weapon("Greatsword", 2);
    Panel->UpdatePanelInfor(greatsword);
    // The classes are joined by a comma without a space, Heavy before Blade.
    EXPECT_EQ(Panel->ItemType->GetText(), zv::Localization::Translate("Txt_Type_Heavy") + "," +
                                              zv::Localization::Translate("Txt_Type_Blade"));
    EXPECT_EQ(BonusLines(CardType::Heavy).size(),
              ItemService::Instance()->GetSet(CardType::Heavy)->SetBonuses.size());
    EXPECT_EQ(BonusLines(CardType::Blade).size(),
              ItemService::Instance()->GetSet(CardType::Blade)->SetBonuses.size());
    // The body opens with the weapon's stats and effects.
    EXPECT_EQ(Body().rfind(
                  greatsword->GetWeaponStatsText(-1) + greatsword->GetEffectsText(-1) + "---------------", 0),
              0u);
}

TEST_F(ItemStatsPanelTest, ALimitedItemShowsItsLimitAndALevelUpCardItsTier) {
    PropCard* notes = Prop("ScholarsNotes");
    Panel->UpdatePanelInfor(notes);
    EXPECT_EQ(Panel->ItemName->GetText(), zv::Localization::Translate(notes->ItemName));
    // The limit has to be filled into the translated pattern: the number is there and the
    // placeholder is not.
    EXPECT_NE(Panel->ItemType->GetText().find("3"), std::string::npos) << Panel->ItemType->GetText();
    EXPECT_EQ(Panel->ItemType->GetText().find("{0}"), std::string::npos);
    EXPECT_EQ(Body(), notes->GetEffectsText(-1));
    EXPECT_EQ(Panel->HeadIcon->GetColor().a, 1.0f);

    // A level-up card takes its numeral from its own Level(), through the same kind of text table,
    // after the translated name.
    LevelUpCard* level = Data->AllLevelUpCards[3].get();
    Panel->UpdatePanelInfor(level);
    EXPECT_EQ(Panel->ItemName->GetText(), zv::Localization::Translate(level->ItemName) + " " +
                                              std::string(GameText::IntToStringLevelText.at(level->Level())));
    EXPECT_EQ(Body(), level->GetEffectsText(-1));
}

TEST_F(ItemStatsPanelTest, TheBodyPreviewIsBuiltForTheFirstCharacterAndKept) {
    // Starts with character 3, not the first in the list, so that a kept preview can be told from
    // a default one.
    Panel->UpdatePanelInfor(Character(3));
    ASSERT_NE(Panel->BodyPreview(), nullptr);
    EXPECT_EQ(CardArmature::BodyIndex(Panel->BodyPreview()), Character(3)->ID);
    EXPECT_EQ(CardArmature::LastAnimation(Panel->BodyPreview()), "Idle");
    EXPECT_TRUE(Panel->PlayerBodyUI->ActiveSelf());
    // The icon is hidden by its alpha, so showing another kind of card must set the alpha back to
    // 1.
    EXPECT_EQ(Panel->HeadIcon->GetColor().a, 0.0f);

    zv::Component* first = Panel->BodyPreview();
    Panel->UpdatePanelInfor(Character(1));
    EXPECT_EQ(Panel->BodyPreview(), first);
    // The second character changes the name but not the body: the preview still has the index of
    // character 3.
    EXPECT_EQ(CardArmature::BodyIndex(Panel->BodyPreview()), Character(3)->ID);
    EXPECT_EQ(Panel->ItemName->GetText(), zv::Localization::Translate(Character(1)->ItemName));

    // A weapon afterwards hides the preview and shows its icon again.
    Panel->UpdatePanelInfor(Weapon("Sabre", 1));
    EXPECT_FALSE(Panel->PlayerBodyUI->ActiveSelf());
    EXPECT_EQ(Panel->HeadIcon->GetColor().a, 1.0f);
}

} // namespace
} // namespace panels::test
