#include "game/frame/PlayerSave.h"

#include "engine/content/XmlRecord.h"

void PlayerSave::AddPassDatavalueItem(const std::string& key, int value) {
    for (auto it = passDataValues.rbegin(); it != passDataValues.rend(); ++it) {
        if (it->Key == key) {
            it->Value += value;
            return;
        }
    }
    passDataValues.emplace_back(key, value);
}

void PlayerSave::Write(zv::XmlElementWriter& out) const {
    out.List("passDataValues", passDataValues, "PassDataValue",
             [](zv::XmlElementWriter& e, const PassDataValue& v) {
                 e.Field("Key", v.Key);
                 e.Field("Value", v.Value);
             });
    out.Field("PassLevel", PassLevel);
    out.Field("UnlockedLevel", UnlockedLevel);
    out.Field("CurrentPassEx", CurrentPassEx);
    out.Field("DiamondNumber", DiamondNumber);
    out.Field("DiamondCollect", DiamondCollect);
    out.Field("MiddleCurrencyNumber", MiddleCurrencyNumber);
    out.Field("HighCurrencyNumber", HighCurrencyNumber);
    out.Field("ShowPing", ShowPing);
    out.Field("ShowFrameRate", ShowFrameRate);
    out.Field("LanguageCode", LanguageCode);
}

void PlayerSave::Read(const zv::XmlElementReader& in) {
    in.List("passDataValues", passDataValues, "PassDataValue",
            [](const zv::XmlElementReader& e, PassDataValue& v) {
                e.Field("Key", v.Key);
                e.Field("Value", v.Value);
            });
    in.Field("PassLevel", PassLevel);
    in.Field("UnlockedLevel", UnlockedLevel);
    in.Field("CurrentPassEx", CurrentPassEx);
    in.Field("DiamondNumber", DiamondNumber);
    in.Field("DiamondCollect", DiamondCollect);
    in.Field("MiddleCurrencyNumber", MiddleCurrencyNumber);
    in.Field("HighCurrencyNumber", HighCurrencyNumber);
    in.Field("ShowPing", ShowPing);
    in.Field("ShowFrameRate", ShowFrameRate);
    in.Field("LanguageCode", LanguageCode);
}
