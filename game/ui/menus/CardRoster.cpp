/*
 * Retypes info text and sells card levels against the save. BuyNextLevel checks the top level,
 * then the balance, and pays before it stores the level and tells the panel and the listeners.
 */
#include "game/ui/menus/CardRoster.h"

#include <any>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/SaveManager.h"
#include "game/rules/cards/CardBase.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/menus/UIMenuToast.h"

void CardRoster::TypeIn(zv::Text* text, const std::string& value) {
    if (!text) return;
    text->StopTypewriter(false);
    text->SetText("");
    text->SetText(value);
    // Real time keeps the reveal independent of the game's time scale.
    text->Typewriter(TYPE_SECONDS, zv::TimeMode::Real);
}

int CardRoster::PriceAt(const std::vector<int>& costs, int lv) {
    // costs[lv] is the step from lv to lv + 1, so index 9 is the last one used.
    if (lv < 0 || lv >= MAX_LEVEL || static_cast<std::size_t>(lv) >= costs.size()) return 0;
    return costs[static_cast<std::size_t>(lv)];
}

void CardRoster::BuyNextLevel(const CardBase& card, const std::vector<int>& costs,
                              ClientListenerType upgraded, const std::function<void()>& bought) {
    UIManagers* manager = UIManagers::Instance();
    const int lv = card.LevelUp();
    // Level 9 can still be bought up to 10; level 10 stops here.
    if (lv > MAX_LEVEL - 1) {
        if (manager)
            manager->ShowToast(ToastType::Tips1, zv::Localization::Translate("Txt_MenuWeapon_MaxLevelTip"),
                               TOAST_SECONDS);
        return;
    }
    const int price = PriceAt(costs, lv);
    SaveManager* keeper = SaveManager::Instance();
    CurrentSettings* settings = CurrentSettings::Instance();
    // The payment comes last in the chain, so nothing is deducted unless the balance covers the
    // price.
    if (keeper && settings && keeper->state.DiamondNumber >= price && settings->UpdateCurrency(-price)) {
        SaveManager::SaveCardLevelUp(card.ItemName, lv + 1);
        if (bought) bought();
        ClientMsgListener::SendMessage(upgraded, std::any(card.ItemName));
        return;
    }
    zv::Log::Info("钻石数量不足");
    if (manager)
        manager->ShowToast(ToastType::Tips1, zv::Localization::Translate("Txt_Tips_NoMoney"), TOAST_SECONDS);
}
