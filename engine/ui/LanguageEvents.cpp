/*
 * Sets the language before raising Changed, so listeners that translate read from the language now
 * current.
 */
#include "engine/ui/LanguageEvents.h"

#include "engine/text/Localization.h"

namespace zv {

Event<>& LanguageEvents::Changed() {
    static Event<> e;
    return e;
}

void LanguageEvents::SetLanguage(std::string_view code) {
    Localization::SetLanguage(code);
    Changed().Invoke();
}

} // namespace zv
