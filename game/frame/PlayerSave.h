#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zv {
class XmlElementWriter;
class XmlElementReader;
} // namespace zv

// The player's profile, kept whole as XML text under "save": the level pass, diamonds, the
// pass currencies and boosts, and the display and language settings. Screens change the fields
// and then call SaveManager::Save.
class PlayerSave {
public:
    // A permanent stat boost won in the level pass, added to a Single run's effects at its start.
    class PassDataValue {
    public:
        PassDataValue() = default;
        PassDataValue(std::string key, int value) : Key(std::move(key)), Value(value) {}
        std::string Key;
        int Value = 0;
        bool operator==(const PassDataValue&) const = default;
    };

    static constexpr const char* RECORD_NAME = "PlayerSave";

    int PassLevel = 1;
    int UnlockedLevel = 0;
    // Seconds of combat, added at the end of each run.
    int CurrentPassEx = 0;
    int DiamondNumber = 0;
    // Diamonds gathered in the rest phase's reward bar towards the lottery.
    int DiamondCollect = 0;
    int MiddleCurrencyNumber = 0;
    int HighCurrencyNumber = 0;
    std::vector<PassDataValue> passDataValues;
    bool ShowPing = false;
    bool ShowFrameRate = true;
    // None until the player or the first start chose one; left out of the text while none.
    std::optional<std::string> LanguageCode;

    // Adds value to the boost of that key (the last entry with it), or appends a new boost.
    void AddPassDatavalueItem(const std::string& key, int value);

    // Members in the order the stored text has always had them.
    void Write(zv::XmlElementWriter& out) const;
    void Read(const zv::XmlElementReader& in);

    bool operator==(const PlayerSave&) const = default;
};
