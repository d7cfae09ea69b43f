/*
 * Applies settings to the running game and writes them to the profile in the same step. Start
 * hands over to ApplyStoredSettings, which sends the stored values back through the public Update
 * methods, so start-up and later changes follow one path. Each Update method asks Keeper for the
 * profile before it changes anything and gives up when there is none.
 */
#include "game/frame/CurrentSettings.h"

#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/text/Localization.h"
#include "engine/ui/LanguageEvents.h"
#include "game/frame/ClientMsgListener.h"
#include "game/frame/LanguageDic.h"
#include "game/frame/SaveManager.h"

bool CurrentSettings::HasLanguageCode(std::string_view code) {
    return LanguageDic::HasCode(code);
}

void CurrentSettings::OnSingletonAwake() {
    zv::DontDestroyOnLoad(&Owner());
}

void CurrentSettings::Start() {
    // A duplicate is only destroyed at the end of the frame; its first frame may come before.
    if (IsDuplicate()) return;
    ApplyStoredSettings(zv::Localization::SystemLanguage());
}

SaveManager* CurrentSettings::Keeper() const {
    // Looked up on every call and not remembered, so a SaveManager that appears later is still
    // found. One passed to the constructor takes precedence.
    SaveManager* keeper = m_Keeper ? m_Keeper : SaveManager::Instance();
    if (!keeper) zv::Log::Error("CurrentSettings: there is no SaveManager; the setting is not stored");
    return keeper;
}

bool CurrentSettings::UpdateLanguage(std::string_view languageCode) {
    if (!HasLanguageCode(languageCode)) return false;
    SaveManager* keeper = Keeper();
    if (!keeper) return false;
    // A language without texts would blank every screen, now and at every later start.
    if (!zv::Localization::SetLanguage(languageCode)) return false;
    // Profile and store are brought up to date before the notice goes out, so listeners already
    // find the new language there.
    keeper->state.LanguageCode = std::string(languageCode);
    keeper->Save();
    // Authored labels follow at once, in the same frame.
    zv::LanguageEvents::Changed().Invoke();
    return true;
}

void CurrentSettings::UpdateShowFrameRate(bool value) {
    SaveManager* keeper = Keeper();
    if (!keeper) return;
    keeper->state.ShowFrameRate = value;
    ShowFrameRate = value;
    keeper->Save();
}

void CurrentSettings::UpdateShowPing(bool value) {
    SaveManager* keeper = Keeper();
    if (!keeper) return;
    keeper->state.ShowPing = value;
    ShowPing = value;
    keeper->Save();
}

bool CurrentSettings::UpdateCurrency(int addDiamond) {
    SaveManager* keeper = Keeper();
    if (!keeper) return false;
    int& diamonds = keeper->state.DiamondNumber;
    // Added in 64 bits so the sum cannot overflow: 2147483647 plus 1 gives 2147483648 and is
    // refused. A balance of 50 with -60 gives -10 and is refused too, while -50 gives 0 and
    // passes.
    const std::int64_t result = std::int64_t(diamonds) + addDiamond;
    if (result < 0 || result > std::numeric_limits<int>::max()) {
        zv::Log::ErrorF("Diamond change of {} refused: the balance of {} would become {}", addDiamond,
                        diamonds, result);
        return false;
    }
    // diamonds refers to the profile's own field, so this line changes the profile. It comes
    // before the message because displays refresh during the send and must find the new balance.
    diamonds = static_cast<int>(result);
    keeper->Save();
    ClientMsgListener::SendMessage(ClientListenerType::ChangeDiamond);
    return true;
}

void CurrentSettings::ApplyStoredSettings(std::string_view systemLanguage) {
    SaveManager* keeper = Keeper();
    if (!keeper) return;
    // Writing a stored value back is not idle: the call also copies it into the public member.
    UpdateShowFrameRate(keeper->state.ShowFrameRate);
    UpdateShowPing(keeper->state.ShowPing);
    const std::optional<std::string>& stored = keeper->state.LanguageCode;
    if (stored && !stored->empty()) {
        // Copied: UpdateLanguage writes the same field.
        const std::string code(LanguageDic::Normalize(*stored));
        if (HasLanguageCode(code)) {
            // If the switch fails although the language has texts, the stored choice is kept and
            // not overwritten by the fallback below.
            if (UpdateLanguage(code) || zv::Localization::HasLanguage(code)) return;
        } else {
            zv::Log::WarningF("The stored language \"{}\" is not offered; choosing one as on a first start",
                              *stored);
        }
        // Not offered, or offered but without texts: choose as on a first start.
    }
    // UpdateLanguage also stores the fallback, so once it succeeds the next start finds a stored
    // language and no longer depends on the device's.
    if (zv::Localization::IsChinese(systemLanguage)) {
        UpdateLanguage("zh-CN");
    } else {
        UpdateLanguage("en");
    }
}
