#pragma once
#include <string_view>

#include "game/frame/SingletonComponent.h"

class SaveManager;

// The one place through which the language, the two display flags and the diamond count of the
// profile change: each change updates the profile and saves it at once. When it starts it
// applies the stored flags and picks the language (on first start from the device's).
// Lives in the keep-alive scene; a second copy destroys itself and changes nothing.
class CurrentSettings : public SingletonComponent<CurrentSettings> {
public:
    // Without a keeper it works on SaveManager::Instance(); tests and tools pass their own.
    explicit CurrentSettings(SaveManager* keeper = nullptr) : m_Keeper(keeper) {}

    bool ShowPing = false;
    bool ShowFrameRate = true;

    // A code of the language table (LanguageDic) whose texts are loaded becomes the current
    // language, is stored, and the interface's language notice goes out; any other code
    // changes nothing and gives false.
    bool UpdateLanguage(std::string_view languageCode);
    void UpdateShowFrameRate(bool value);
    void UpdateShowPing(bool value);
    // Adds diamonds (negative to spend), saves, and tells the diamond displays. A change that
    // would leave the balance below zero (or beyond what an int holds) is refused with one log
    // line: false, and the balance, the store and the displays stay as they were.
    bool UpdateCurrency(int addDiamond);

    // What the first frame does: the stored display flags, then the stored language (a stored
    // "eo" reads as "es") or, when none was stored, it is not offered or it has no texts,
    // "zh-CN" for a Chinese device language and "en" for any other.
    void ApplyStoredSettings(std::string_view systemLanguage);

    // The language codes the settings menu offers (LanguageDic).
    static bool HasLanguageCode(std::string_view code);

protected:
    void OnSingletonAwake() override;
    void Start() override;

private:
    // The keeper in use; none (with one log line) when there is no keeper at all.
    SaveManager* Keeper() const;

    SaveManager* m_Keeper;
};
