/*
 * Keeps the element's Text in step with a stored term. Enabling subscribes to language changes and
 * refreshes at once, and disabling drops the subscription, so a language switch made while
 * disabled shows up at the next enable.
 */
#include "engine/ui/assets/UiLocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/LanguageEvents.h"
#include "engine/ui/widgets/Text.h"

namespace zv {

void UiLocalizedText::SetTerm(std::string term) {
    m_Term = std::move(term);
    // While inactive the term is only stored; OnEnable applies it.
    if (IsActiveAndEnabled()) Refresh();
}

void UiLocalizedText::Refresh() {
    if (Text* t = Owner().GetComponent<Text>()) t->SetText(Localization::Translate(m_Term));
}

void UiLocalizedText::OnEnable() {
    UiBehaviour::OnEnable();
    // The guard keeps a repeated enable from adding a second handler. The lambda holds this, so
    // OnDisable has to remove it.
    if (!m_Sub) m_Sub = LanguageEvents::Changed().Add([this] { Refresh(); });
    Refresh();
}

void UiLocalizedText::OnDisable() {
    if (m_Sub) LanguageEvents::Changed().Remove(m_Sub);
    m_Sub = {};
    UiBehaviour::OnDisable();
}

UiBehaviour* UiLocalizedText::CloneTo(GameObject& dst) const {
    return CloneAs<UiLocalizedText>(dst);
}

void UiLocalizedText::CopySettings(const UiBehaviour& from) {
    UiBehaviour::CopySettings(from);
    static_cast<UiLocalizedTextSettings&>(*this) = static_cast<const UiLocalizedText&>(from);
}

bool UiLocalizedText::SameSettings(const UiBehaviour& other) const {
    if (!UiBehaviour::SameSettings(other)) return false;
    const UiLocalizedTextSettings& mine = *this;
    const UiLocalizedTextSettings& theirs = static_cast<const UiLocalizedText&>(other);
    return mine == theirs;
}

} // namespace zv
