#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/frame/LanguageDic.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class Button;
class Dropdown;
} // namespace zv

// The language settings overlay: one dropdown of the offered languages, each shown by its
// own name. Picking one switches the game's texts and stores the choice.
class MenuSettings : public UIMenuBase {
public:
    using LanguageDic = ::LanguageDic;

    zv::Ref<zv::Dropdown> languageSettings;
    zv::Ref<zv::Button> CloseBtn;

    void Setup() override;
    void Init() override;
    // Fills the dropdown in table order and selects the language in use.
    void InitData();
    void DropdownChangeValue(int value);

protected:
    void OnDestroy() override;

private:
    zv::Subscription m_Changed;
};
