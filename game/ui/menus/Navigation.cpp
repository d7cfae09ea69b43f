/*
 * Drives the tab bar by wiring its buttons in Setup and routing a tab click through OnClickBtns,
 * which pushes the matching screen, stores the index and repaints the tabs. Init and an accepted
 * click both end in SetSelect, so the highlight and the diamond count are refreshed together from
 * CurSelectIndex and the save. While enabled, the bar also listens for ChangeDiamond messages;
 * m_Diamond holds that subscription, and an Id of 0 means there is none.
 */
#include "game/ui/menus/Navigation.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/ads/AdMgrHelper.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/SaveManager.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/menus/UIManagers.h"

namespace {

constexpr int REWARDED_ADVERT = 3;

// The screen each tab pushes; None for a tab that only highlights.
UIMenuBase::MenuType TabScreen(int index) {
    using T = UIMenuBase::MenuType;
    // Index 2 has no case, so it falls to None: OnClickBtns then moves the highlight and pushes
    // nothing.
    switch (index) {
    case 0:
        return T::MenuChoicePage;
    case 1:
        return T::MenuLevelUp;
    case 3:
        return T::MenuPassData;
    case 4:
        return T::MenuWeapon;
    default:
        return T::None;
    }
}

zv::Button* ButtonOf(const zv::Ref<UISelectButton>& tab) {
    const UISelectButton* b = tab.Get();
    return b ? b->Owner().GetComponent<zv::Button>() : nullptr;
}

} // namespace

void Navigation::Setup() {
    UIMenuBase::Setup();
    // The callbacks capture a Ref instead of this and test Get() at each click, so a null result
    // turns the click into a no-op.
    zv::Ref<Navigation> self(this);
    for (std::size_t i = 0; i < Btns.size(); ++i)
        if (zv::Button* b = ButtonOf(Btns[i]))
            b->OnClick.Add([self, i] {
                if (Navigation* nav = self.Get()) nav->OnClickBtns(static_cast<int>(i));
            });
    if (zv::Button* ad = AdBtn.Get())
        ad->OnClick.Add([self] {
            if (Navigation* nav = self.Get()) nav->OnClickAd();
        });
    if (zv::Button* settings = SettingBtn.Get())
        settings->OnClick.Add([self] {
            if (Navigation* nav = self.Get()) nav->OnClickSetting();
        });
}

void Navigation::OnEnable() {
    UIMenuBase::OnEnable();
    // A second enable without a disable between keeps the existing subscription; adding another
    // would overwrite the handle and leave the first listener impossible to remove.
    if (m_Diamond.Id != 0) return;
    zv::Ref<Navigation> self(this);
    m_Diamond =
        ClientMsgListener::AddListener(ClientListenerType::ChangeDiamond, [self](const std::any& arg) {
            if (Navigation* nav = self.Get()) nav->ChangeDiamond(arg);
        });
}

void Navigation::OnDisable() {
    if (m_Diamond.Id != 0) ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, m_Diamond);
    m_Diamond = {};
    UIMenuBase::OnDisable();
}

void Navigation::Init() {
    UIMenuBase::Init();
    if (static_cast<std::size_t>(PASS_TAB) < Btns.size())
        if (zv::Button* pass = ButtonOf(Btns[PASS_TAB]))
            pass->SetInteractable(ClientStaticConfig::Instance()->PassDataSwitch);
    SetSelect();
}

void Navigation::ChangeDiamond(const std::any&) {
    const SaveManager* saves = SaveManager::Instance();
    if (zv::Text* t = TxtDiamond.Get()) t->SetText(std::to_string(saves ? saves->state.DiamondNumber : 0));
}

void Navigation::SetSelect() {
    ChangeDiamond({});
    for (std::size_t i = 0; i < Btns.size(); ++i)
        if (UISelectButton* b = Btns[i].Get()) b->SetState(static_cast<int>(i) == CurSelectIndex ? 1 : 0);
}

void Navigation::OnClickBtns(int Index) {
    // Keeps a repeated click on the selected tab from pushing its screen again.
    if (Index == CurSelectIndex) return;
    // Repeats the switch that Init puts on the button, so a direct call cannot open the pass
    // screen either.
    if (Index == PASS_TAB && !ClientStaticConfig::Instance()->PassDataSwitch) return;
    const MenuType screen = TabScreen(Index);
    if (screen != MenuType::None)
        if (UIManagers* manager = UIManagers::Instance()) manager->PushMenu<UIMenuBase>(screen);
    CurSelectIndex = Index;
    SetSelect();
}

void Navigation::OnClickAd() {
    AdMgrHelper::ShowAD(REWARDED_ADVERT, [] {
        if (CurrentSettings* settings = CurrentSettings::Instance())
            settings->UpdateCurrency(ClientStaticConfig::Instance()->AddDiamond);
    });
}

void Navigation::OnClickSetting() {
    if (UIManagers* manager = UIManagers::Instance())
        manager->AddOverlayMenu<UIMenuBase>(MenuType::MenuSettings);
}
