#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {

class Text;

// What a localised label is set up with.
struct UiLocalizedTextSettings {
    std::string m_Term;

    bool operator==(const UiLocalizedTextSettings&) const = default;
};

// A label authored in an asset, keyed by term: the element's Text shows the term's
// translation in the current language (empty when the term is missing), set when the
// component is enabled or the term changes, and again on every LanguageEvents::Changed
// while enabled.
class UiLocalizedText : public UiBehaviour, protected UiLocalizedTextSettings {
public:
    const std::string& Term() const { return m_Term; }
    void SetTerm(std::string term);
    // Sets the text from the term now.
    void Refresh();

    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscription m_Sub;
};

} // namespace zv
