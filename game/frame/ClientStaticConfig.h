#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The client configuration: one JSON document whose top-level keys are these
// field names, letter for letter. Keys that name no field (the advert
// adapters' sections) are skipped; absent keys keep the defaults below. It
// lives in memory only and is never written back.
class ClientStaticConfig {
public:
    // Advert master switches per kind.
    bool EnableADBanner = true;
    bool EnableADFullScreen = true;
    bool EnableADReward = true;
    bool EnableADInterstitial = true;
    bool EnableADSplash = true;
    bool EnableADNative = true;
    // Ad-network keys tried per kind, in order.
    std::vector<std::string> OrderADBanner;
    std::vector<std::string> OrderADFullScreen;
    std::vector<std::string> OrderADReward;
    std::vector<std::string> OrderADInterstitial;
    std::vector<std::string> OrderADSplash;
    std::vector<std::string> OrderADNative;
    // Non-zero lifts every minimum interval between adverts.
    int TestAD = 0;
    // Seconds.
    int MetaBannerADInterVal = 60;
    int MetaFullScreenADInterval = 60;
    int MetaInterADInterval = 60;
    int MetaNativeADInterval = 60;
    // Paid rewarded adverts per day after which forced adverts pause.
    int PauseADNumber = 99;
    // Rewarded adverts that unlock a character.
    int CharacterADNumber = 99;
    // Advert kind codes shown at run milestones (0 none, 1 banner, 2 full-screen, 3 rewarded,
    // 4 interstitial, 5 splash, 6 native).
    int EnableStartWaveAD = 0;
    int EnableEndWaveAD = 0;
    int EnableEndGameAD = 0;
    int EnableBackToGameloginAD = 0;
    int RebirthCount = 3;
    int RebirthNeedADCount = 1;
    int ShopBuyAssetCount = 3;
    bool EnableTeaching = false;
    bool EnableLockRole = false;
    bool MIPaySwitch = false;
    bool PassDataSwitch = false;
    // One entry per mode button of the main menu; a button shows when its entry is above 0.
    std::vector<int> OpenMode{1, 1, 1};
    int MixModePrice = 3;
    bool OpenLevelUp = true;
    // Diamond price of the next level, indexed by the current level 0..9.
    std::vector<int> LevelUpCost = std::vector<int>(10, 300);
    std::vector<int> WeaponLevelUpCost = std::vector<int>(10, 50);
    int AddDiamond = 100;
    bool OpenRealName = false;
    // "MM-dd" dates on which minors may play.
    std::vector<std::string> ChildrenProtectionDay;
    // The game's service host; only an https address is ever asked.
    std::string IDAuthenticateURL = "https://api.zervane.invalid/IDVerify";

    // Accepted and kept; nothing in play depends on them.
    bool VersionEnable = false;
    bool EnableDayFreeVoice = false;
    bool IOSCheck = false;
    bool AutoFire = false;
    bool AutoFireDefault = false;
    bool TestModeSwitch = false;
    bool OpenMixMode = true;
    int EnableGameLoginAD = 0;
    int EnableADCount = 0;
    int EnableADEndReport = 0;
    int EnableInGameAD = 0;
    int EnableInRoomAD = 0;
    int EnableShopAD = 0;
    int EnableReturnGameLoginAD = 0;
    int EnableReturnButtonAD = 0;
    int EnableSuitAD = 0;
    int EnablePetEventAD = 0;
    int EnablePettryAD = 0;
    int EnableDieTaskDoneAD = 0;
    int EnableDieDiscussAD = 0;
    int AD_Main_In = 0;
    int AD_Main_Endin = 0;
    int AD_Match_In = 0;
    int AD_Mapintroduce_In = 0;
    int AD_Battle_In = 0;
    int AD_settle_In = 0;
    int AD_Defeat_In = 0;
    int AD_Victory_In = 0;
    int EnableLoopAD = 2;
    int EnableTaskDoneAD = 0;
    int EnableDieAD = 0;
    int ChatType = 0;
    int FreeVoiceNumber = 0;
    int GameAINumber = 0;
    int AD_GameLogin = 0;
    int AD_Death = 0;
    int AD_End = 0;
    int AD_ReturnToGameLogin = 0;
    int LoopTime = 120;
    int EnableStartShopAD = 0;
    int ShopBuyAssetNeedADCount = 3;
    int ShopAssetParameter = 100;
    int PropLockPrice = 3;
    int OpenMixModeDiff = -1;
    std::string GameServerAdress;
    std::string ResourceAdress;
    std::string GameUrl;
    std::string ModeProbability = "100,100,100,100,100,100,0";
    std::vector<std::string> ServerCallBack;

    // Shortest lengths of the arrays that readers index.
    static constexpr std::size_t OPEN_MODE_COUNT = 3;
    static constexpr std::size_t LEVEL_COUNT = 10;

    // The current configuration; never empty (defaults until start-up replaces it). The
    // pointer stays the same for the whole process.
    static ClientStaticConfig* Instance();
    // Replaces the current configuration's values.
    static void SetInstance(const ClientStaticConfig& config);
    // Back to the defaults (process reset and tests).
    static void ResetInstance();

    // Fills out from the document: fresh defaults, then every key that names a field. A value
    // of the wrong type, and an array shorter than its readers index, keeps its default with a
    // log line. False (out untouched, reason in *error) when the text is no JSON object.
    static bool Parse(std::string_view json, ClientStaticConfig& out, std::string* error = nullptr);
};
