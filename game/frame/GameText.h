#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "game/frame/CardType.h"

// The in-run screens' fixed translation keys and the tables and colour
// formats that screens and tooltips share. Each key property returns the
// current translation of its key.
class GameText {
public:
    static const std::string& PassLevel();
    static const std::string& GameWin();
    static const std::string& GameFail();
    // A format whose "{0}" the caller fills with the reroll price.
    static std::string CoinRefresh();
    // A format whose "{0}" the caller fills with the recycle value.
    static std::string CardRecycle();
    static const std::string& ADFunctionText();
    static const std::string& Tip_GoldCoinShortage();
    static const std::string& Tip_WeaponSlotIsFull();
    static const std::string& Tip_UnableToBuy();
    static const std::string& Tip_FullLock();
    static const std::string& Tip_NoReward();
    // The keys the texts above translate, so that the content check can require them.
    static constexpr std::array<std::string_view, 11> InterfaceKeys{
        "Txt_GameUI_WaveCompleted", "Txt_GameUI_Tip_RunWon",   "Txt_GameUI_RunLost",
        "Txt_GameUI_Reroll",        "Txt_GameUI_Recycle",      "Txt_Rebirth_Number",
        "Txt_Warehouse_GoldTip",    "Txt_Warehouse_WeaponTip", "Txt_Warehouse_BuyTip",
        "Txt_Warehouse_LockTip",    "Txt_Warehouse_RewardTip"};
    // The keys the menus translate in code (the set-up page, the main menu, the ready room).
    static constexpr std::array<std::string_view, 9> MenuKeys{
        "Txt_UI_PassLevel", "Txt_GameUI_Tip_Noneyet", "Txt_UI_MaxLevel",  "Txt_GameUI_Matching",
        "Txt_UI_Loading",   "Txt_ReadyRoom_You",      "Txt_Tips_Restart", "Txt_Tips_OK",
        "Txt_Tips_Cancel"};

    // Translation key of every card kind.
    static const std::map<CardType, std::string_view> CardTypeName;
    // Raw stat and rule keys (and a few names) to their translation keys.
    static const std::map<std::string_view, std::string_view> LocalizationEffectName;
    // Tier to the suffix written after a name as "{0} {1}"; tiers -1 to 1 have none.
    static const std::map<int, std::string_view> IntToStringLevelText;
    // Name colour per tier, index tier - 1; "{0}" is the coloured text.
    static constexpr std::array<std::string_view, 4> LevelColorText{
        "<color=white>{0}</color>", "<color=#0080FF>{0}</color>", "<color=#DD00FF>{0}</color>",
        "<color=#FF000A>{0}</color>"};

    static constexpr std::string_view SECONDARY_FONT_COLOR = "<color=#FBB20A>{0}</color>";
    static constexpr std::string_view GRAY_COLOR_STR = "<color=#555555>{0}</color>";
    static constexpr std::string_view POS_COLOR_STR = "<color=#00ff00>{0}</color>";
    static constexpr std::string_view NEG_COLOR_STR = "<color=red>{0}</color>";
};
