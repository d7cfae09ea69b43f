// The rosters and the account forms drawn offscreen at the reference size and compared with
// their golden images: the character roster with its upgrade panel, the weapon roster's
// line-feed grid under the tier tabs, the identity overlay with its length notice, and the
// feedback form.
#include "engine/render/Renderer.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/widgets/InputField.h"
#include "game/frame/SaveData.h"
#include "game/ui/menus/LevelUp.h"
#include "game/ui/menus/MenuWeapon.h"
#include "game/ui/menus/RealName.h"
#include "game/ui/menus/UIFeedBack.h"
#include "tests/game/ui/UiGolden.h"
#include "tests/game/ui/menus/RostersWorld.h"

namespace rosters::test {
namespace {

const fs::path GOLDEN = fs::path(ZV_TEST_DIR) / "golden";

class RostersGolden : public RostersWorld {
protected:
    void SetUp() override {
        RostersWorld::SetUp();
        ASSERT_TRUE(gameui::test::DrawInterface(*Driver));
    }
    void ExpectMatchesGolden(const std::string& name) {
        gameui::test::ExpectFrameMatchesGolden(*Driver, GOLDEN, name);
    }
};

TEST_F(RostersGolden, CharacterRosterWithTheUpgradePanel) {
    SaveManager::SaveCardLevelUp("Txt_Character_Name_Wayfarer", 3);
    LevelUp* roster = Push<LevelUp>(Kind::MenuLevelUp);
    ASSERT_NE(roster, nullptr);
    Frames(70); // the effect text has typed in
    roster->OnClickLevelUp();
    Frames(2);
    ExpectMatchesGolden("character_roster_upgrade");
}

TEST_F(RostersGolden, WeaponRosterWithItsLineFeedGridAndTierTabs) {
    SaveData::Instance()->SetCurCharacterId(1001);
    MenuWeapon* roster = Push<MenuWeapon>(Kind::MenuWeapon);
    ASSERT_NE(roster, nullptr);
    Frames(70); // the slots have faded in and the text has typed in
    ExpectMatchesGolden("weapon_roster");
    roster->OnClickLevelUp();
    roster->OnClickBtns(1);
    Frames(2);
    ExpectMatchesGolden("weapon_roster_tiers");
}

TEST_F(RostersGolden, IdentityOverlayWithTheLengthNotice) {
    Manager->AddOverlayMenu<RealName>(Kind::MenuRealName);
    Frames(30); // popped in
    auto* screen = Manager->GetMenu<RealName>(Kind::MenuRealName);
    ASSERT_NE(screen, nullptr);
    screen->NameInputFied->SetText("李雷");
    screen->IDInputFied->SetText("11010520080621001");
    Frames(2);
    ASSERT_TRUE(screen->ErrorTips[0]->ActiveSelf());
    ExpectMatchesGolden("identity_overlay");
}

TEST_F(RostersGolden, FeedbackForm) {
    zv::UiCanvas* canvas = zv::UiCanvas::Create("MenuCanvas");
    UIFeedBack* form = UIFeedBack::CreateIn(canvas->GetTransform());
    ASSERT_NE(form, nullptr);
    form->Open();
    Frames(2);
    form->contentInput->SetText("更多角色 & more maps, please");
    form->OnClickSend(); // no phone number: its notice shows
    Frames(2);
    ExpectMatchesGolden("feedback_form");
}

} // namespace
} // namespace rosters::test
