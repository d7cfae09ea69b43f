/*
 * Makes sure an interface component has a RectTransform and marks the interface dirty when one is
 * enabled or disabled.
 */
#include "engine/ui/UiBehaviour.h"

#include <typeinfo>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace zv {

void UiBehaviour::Awake() {
    m_Rect = RectTransform::Of(Owner());
    if (!m_Rect) m_Rect = Owner().AddComponent<RectTransform>();
}

void UiBehaviour::OnEnable() {
    UiSystem::MarkDirty();
}

void UiBehaviour::OnDisable() {
    UiSystem::MarkDirty();
}

bool UiBehaviour::SameSettings(const UiBehaviour& other) const {
    // Exact dynamic types are compared, so overrides can static_cast other once this holds.
    return typeid(*this) == typeid(other);
}

void UiBehaviour::CopySettings(const UiBehaviour&) {}

} // namespace zv
