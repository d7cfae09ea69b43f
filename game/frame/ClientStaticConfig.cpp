/*
 * Holds the one current configuration and builds new ones from JSON text. Parse fills a separate
 * object and hands it to the caller; it takes effect only when passed to SetInstance, which
 * overwrites the shared object behind Instance. Problems with the document as a whole make Parse
 * fail, while a problem with a single field costs only that field its new value.
 */
#include "game/frame/ClientStaticConfig.h"

#include "engine/content/Json.h"
#include "engine/core/Log.h"

namespace {
ClientStaticConfig& Current() {
    // Built on the first call, so code that asks for the configuration during static
    // initialisation still finds the defaults in place.
    static ClientStaticConfig config;
    return config;
}

// Arrays that readers index by position keep their defaults when they come too short.
void FieldAtLeast(zv::JsonFieldReader& reader, const char* name, std::vector<int>& field, std::size_t least) {
    // Starts as a copy of the default, so an absent key leaves a list that passes the length check
    // below.
    std::vector<int> read = field;
    reader.Field(name, read);
    // For OpenMode, which needs 3 entries, [1,0] has 2 and is dropped whole, leaving {1,1,1};
    // [1,0,1,1] has 4 and is taken with its extra entry.
    if (read.size() < least) {
        zv::Log::WarningF(
            "ClientStaticConfig: {} has {} entries, at least {} are needed; keeping the default", name,
            read.size(), least);
        return;
    }
    field = std::move(read);
}
} // namespace

ClientStaticConfig* ClientStaticConfig::Instance() {
    return &Current();
}
void ClientStaticConfig::SetInstance(const ClientStaticConfig& config) {
    // Assigns into the existing object, so a pointer taken earlier sees the new values at once.
    // References to elements of its lists may not survive the assignment, so readers should not
    // hold them across it.
    Current() = config;
}
void ClientStaticConfig::ResetInstance() {
    // The temporary carries the header's initial values, so lists and strings go back to their
    // defaults too.
    Current() = ClientStaticConfig{};
}

bool ClientStaticConfig::Parse(std::string_view json, ClientStaticConfig& out, std::string* error) {
    nlohmann::ordered_json doc;
    // Collected locally because the caller may pass no error pointer.
    std::string parseError;
    if (!zv::ParseJson(json, doc, &parseError)) {
        if (error) *error = parseError;
        return false;
    }
    // Text such as [] or 5 is valid JSON and gets this far, but has no keys to read.
    if (!doc.is_object()) {
        if (error) *error = "the configuration is not a JSON object";
        return false;
    }

    // Filled apart from out, so an absent key gives the default and not what out held before: if
    // out had RebirthCount 7 and the document does not name it, the result is 3.
    ClientStaticConfig c;
    zv::JsonFieldReader r(doc, "ClientStaticConfig");
    r.Field("EnableADBanner", c.EnableADBanner);
    r.Field("EnableADFullScreen", c.EnableADFullScreen);
    r.Field("EnableADReward", c.EnableADReward);
    r.Field("EnableADInterstitial", c.EnableADInterstitial);
    r.Field("EnableADSplash", c.EnableADSplash);
    r.Field("EnableADNative", c.EnableADNative);
    r.Field("OrderADBanner", c.OrderADBanner);
    r.Field("OrderADFullScreen", c.OrderADFullScreen);
    r.Field("OrderADReward", c.OrderADReward);
    r.Field("OrderADInterstitial", c.OrderADInterstitial);
    r.Field("OrderADSplash", c.OrderADSplash);
    r.Field("OrderADNative", c.OrderADNative);
    r.Field("TestAD", c.TestAD);
    // The key text is the contract with the document, odd capital included. Respelling the string
    // would make existing documents miss the field and fall back to 60 without a failure.
    r.Field("MetaBannerADInterVal", c.MetaBannerADInterVal);
    r.Field("MetaFullScreenADInterval", c.MetaFullScreenADInterval);
    r.Field("MetaInterADInterval", c.MetaInterADInterval);
    r.Field("MetaNativeADInterval", c.MetaNativeADInterval);
    // EventHelper compares its stored advert count with this number: at the default of 99, a count
    // that started from 0 sets the pause on the 99th advert.
    r.Field("PauseADNumber", c.PauseADNumber);
    r.Field("CharacterADNumber", c.CharacterADNumber);
    r.Field("EnableStartWaveAD", c.EnableStartWaveAD);
    r.Field("EnableEndWaveAD", c.EnableEndWaveAD);
    r.Field("EnableEndGameAD", c.EnableEndGameAD);
    r.Field("EnableBackToGameloginAD", c.EnableBackToGameloginAD);
    r.Field("RebirthCount", c.RebirthCount);
    r.Field("RebirthNeedADCount", c.RebirthNeedADCount);
    r.Field("ShopBuyAssetCount", c.ShopBuyAssetCount);
    r.Field("EnableTeaching", c.EnableTeaching);
    r.Field("EnableLockRole", c.EnableLockRole);
    r.Field("MIPaySwitch", c.MIPaySwitch);
    r.Field("PassDataSwitch", c.PassDataSwitch);
    FieldAtLeast(r, "OpenMode", c.OpenMode, OPEN_MODE_COUNT);
    r.Field("MixModePrice", c.MixModePrice);
    r.Field("OpenLevelUp", c.OpenLevelUp);
    // Readers index by level 0 to 9, so nine prices would leave level 9 without one. A short list
    // is replaced by the whole default of 300 each, never by a mix of both.
    FieldAtLeast(r, "LevelUpCost", c.LevelUpCost, LEVEL_COUNT);
    // Checked on its own: a short list here falls back to ten prices of 50 and leaves LevelUpCost
    // as read.
    FieldAtLeast(r, "WeaponLevelUpCost", c.WeaponLevelUpCost, LEVEL_COUNT);
    r.Field("AddDiamond", c.AddDiamond);
    r.Field("OpenRealName", c.OpenRealName);
    r.Field("ChildrenProtectionDay", c.ChildrenProtectionDay);
    r.Field("IDAuthenticateURL", c.IDAuthenticateURL);

    // These go through the same reader, so a value of the wrong type is logged here as well, even
    // though play ignores the field.
    r.Field("VersionEnable", c.VersionEnable);
    r.Field("EnableDayFreeVoice", c.EnableDayFreeVoice);
    r.Field("IOSCheck", c.IOSCheck);
    r.Field("AutoFire", c.AutoFire);
    r.Field("AutoFireDefault", c.AutoFireDefault);
    r.Field("TestModeSwitch", c.TestModeSwitch);
    r.Field("OpenMixMode", c.OpenMixMode);
    r.Field("EnableGameLoginAD", c.EnableGameLoginAD);
    r.Field("EnableADCount", c.EnableADCount);
    r.Field("EnableADEndReport", c.EnableADEndReport);
    r.Field("EnableInGameAD", c.EnableInGameAD);
    r.Field("EnableInRoomAD", c.EnableInRoomAD);
    r.Field("EnableShopAD", c.EnableShopAD);
    r.Field("EnableReturnGameLoginAD", c.EnableReturnGameLoginAD);
    r.Field("EnableReturnButtonAD", c.EnableReturnButtonAD);
    r.Field("EnableSuitAD", c.EnableSuitAD);
    r.Field("EnablePetEventAD", c.EnablePetEventAD);
    r.Field("EnablePettryAD", c.EnablePettryAD);
    r.Field("EnableDieTaskDoneAD", c.EnableDieTaskDoneAD);
    r.Field("EnableDieDiscussAD", c.EnableDieDiscussAD);
    r.Field("AD_Main_In", c.AD_Main_In);
    r.Field("AD_Main_Endin", c.AD_Main_Endin);
    r.Field("AD_Match_In", c.AD_Match_In);
    r.Field("AD_Mapintroduce_In", c.AD_Mapintroduce_In);
    r.Field("AD_Battle_In", c.AD_Battle_In);
    r.Field("AD_settle_In", c.AD_settle_In);
    r.Field("AD_Defeat_In", c.AD_Defeat_In);
    r.Field("AD_Victory_In", c.AD_Victory_In);
    r.Field("EnableLoopAD", c.EnableLoopAD);
    r.Field("EnableTaskDoneAD", c.EnableTaskDoneAD);
    r.Field("EnableDieAD", c.EnableDieAD);
    r.Field("ChatType", c.ChatType);
    r.Field("FreeVoiceNumber", c.FreeVoiceNumber);
    r.Field("GameAINumber", c.GameAINumber);
    r.Field("AD_GameLogin", c.AD_GameLogin);
    r.Field("AD_Death", c.AD_Death);
    r.Field("AD_End", c.AD_End);
    r.Field("AD_ReturnToGameLogin", c.AD_ReturnToGameLogin);
    r.Field("LoopTime", c.LoopTime);
    r.Field("EnableStartShopAD", c.EnableStartShopAD);
    r.Field("ShopBuyAssetNeedADCount", c.ShopBuyAssetNeedADCount);
    r.Field("ShopAssetParameter", c.ShopAssetParameter);
    r.Field("PropLockPrice", c.PropLockPrice);
    r.Field("OpenMixModeDiff", c.OpenMixModeDiff);
    r.Field("GameServerAdress", c.GameServerAdress);
    r.Field("ResourceAdress", c.ResourceAdress);
    r.Field("GameUrl", c.GameUrl);
    // Kept as one unsplit string; its number of entries is not checked the way the lists above
    // are.
    r.Field("ModeProbability", c.ModeProbability);
    r.Field("ServerCallBack", c.ServerCallBack);

    // Reached even when single fields kept their defaults, so true means that the text was a JSON
    // object, not that every value in it was accepted.
    out = std::move(c);
    return true;
}
