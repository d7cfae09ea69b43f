/*
 * Runs the language dropdown of the settings page. Setup attaches the handlers, Init refills the
 * list and marks the language in use, and a pick is turned from its name into a language code,
 * applied through CurrentSettings and then announced through EventHelper. The dropdown's options
 * follow the order of LanguageDic::Entries, so an index means the same in both.
 */
#include "game/ui/menus/MenuSettings.h"

#include <string>
#include <vector>

#include "engine/text/Localization.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/EventHelper.h"
#include "game/frame/SaveManager.h"

void MenuSettings::Setup() {
    UIMenuBase::Setup();
    zv::Ref<MenuSettings> self(this);
    if (zv::Dropdown* dropdown = languageSettings.Get())
        m_Changed = dropdown->OnValueChanged.Add([self](int value) {
            if (MenuSettings* menu = self.Get()) menu->DropdownChangeValue(value);
        });
    if (zv::Button* close = CloseBtn.Get())
        close->OnClick.Add([self] {
            if (MenuSettings* menu = self.Get()) menu->UIResponse_Close();
        });
}

void MenuSettings::Init() {
    InitData();
    ZoomInWrapper();
}

void MenuSettings::InitData() {
    zv::Dropdown* dropdown = languageSettings.Get();
    if (!dropdown) return;
    // Init can run more than once, and without clearing first the names would be listed again each
    // time.
    dropdown->ClearOptions();
    std::vector<std::string> names;
    names.reserve(LanguageDic::Entries.size());
    for (const LanguageEntry& e : LanguageDic::Entries)
        names.emplace_back(e.Name);
    dropdown->AddOptions(names);
    // The language in use: the one the texts show, which is also the one stored once the
    // start-up has chosen (a stored code outside the table was replaced there).
    std::string code = zv::Localization::CurrentLanguage();
    if (const SaveManager* saves = SaveManager::Instance();
        saves && saves->state.LanguageCode && LanguageDic::HasCode(*saves->state.LanguageCode))
        code = *saves->state.LanguageCode;
    int index = LanguageDic::IndexOfCode(LanguageDic::Normalize(code));
    // A code the table does not know falls back to English.
    if (index < 0) index = LanguageDic::IndexOfCode("en");
    // Set without notifying, so filling the page does not run DropdownChangeValue as if the player
    // had picked a language.
    dropdown->SetValueWithoutNotify(index);
}

void MenuSettings::DropdownChangeValue(int /*value*/) {
    // The caption names the language picked; the index is not trusted over it.
    const zv::Dropdown* dropdown = languageSettings.Get();
    const zv::Text* caption = dropdown ? dropdown->CaptionText() : nullptr;
    if (!caption) return;
    const int index = LanguageDic::IndexOfName(caption->GetText());
    if (index < 0) return;
    CurrentSettings* settings = CurrentSettings::Instance();
    // The change is announced only after UpdateLanguage has accepted the code.
    if (!settings || !settings->UpdateLanguage(LanguageDic::Entries[static_cast<std::size_t>(index)].Code))
        return;
    EventHelper::DispatchChangeLanguage();
}

// Takes the page's own handler off the dropdown, if both the dropdown and the handle still exist.
void MenuSettings::OnDestroy() {
    if (zv::Dropdown* dropdown = languageSettings.Get(); dropdown && m_Changed)
        dropdown->OnValueChanged.Remove(m_Changed);
    UIMenuBase::OnDestroy();
}
