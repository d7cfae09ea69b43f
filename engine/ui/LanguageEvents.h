#pragma once
#include <string_view>

#include "engine/core/Event.h"

namespace zv {

// The language-changed notice of the interface. Change the language through SetLanguage
// (or raise Changed after Localization::SetLanguage) so localised labels refresh.
class LanguageEvents {
public:
    static Event<>& Changed();
    // Localization::SetLanguage, then Changed.
    static void SetLanguage(std::string_view code);
};

} // namespace zv
