/*
 * Merges level-pass boosts into the profile and converts the profile to and from XML, with Write
 * and Read sharing one field list so that names and order cannot drift apart.
 */
#include "game/frame/PlayerSave.h"

#include "engine/content/XmlRecord.h"

void PlayerSave::AddPassDatavalueItem(const std::string& key, int value) {
    // Searching from the back makes the last duplicate take the value: adding 5 to "a" in (a,1),
    // (b,2), (a,3) leaves (a,8) at the end.
    for (auto it = passDataValues.rbegin(); it != passDataValues.rend(); ++it) {
        if (it->Key == key) {
            it->Value += value;
            return;
        }
    }
    passDataValues.emplace_back(key, value);
}

namespace {

// The stored members in their stored order, for the writer and the reader alike.
template <class Save, class Io> void Members(Save& s, Io& io) {
    // The generic parameters let one lambda serve const entries when writing and mutable ones when
    // reading.
    io.List("passDataValues", s.passDataValues, "PassDataValue", [](auto&& e, auto& v) {
        e.Field("Key", v.Key);
        e.Field("Value", v.Value);
    });
    io.Field("PassLevel", s.PassLevel);
    io.Field("UnlockedLevel", s.UnlockedLevel);
    io.Field("CurrentPassEx", s.CurrentPassEx);
    io.Field("DiamondNumber", s.DiamondNumber);
    io.Field("DiamondCollect", s.DiamondCollect);
    io.Field("MiddleCurrencyNumber", s.MiddleCurrencyNumber);
    io.Field("HighCurrencyNumber", s.HighCurrencyNumber);
    io.Field("ShowPing", s.ShowPing);
    io.Field("ShowFrameRate", s.ShowFrameRate);
    io.Field("LanguageCode", s.LanguageCode);
}

} // namespace

void PlayerSave::Write(zv::XmlElementWriter& out) const {
    Members(*this, out);
}

void PlayerSave::Read(const zv::XmlElementReader& in) {
    Members(*this, in);
}
