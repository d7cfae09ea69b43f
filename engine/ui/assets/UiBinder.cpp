/*
 * Looks up the elements a controller asks for, using the same path rules as asset references, and
 * records and logs each one that could not be bound.
 */
#include "engine/ui/assets/UiBinder.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/assets/UiAssetContext.h"

namespace zv {

namespace {

// "zv::Button" rather than a mangled name, so the line says what is missing.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

GameObject* UiBinder::Find(std::string_view path) const {
    return UiAssetContext::FindPath(*m_Root, path);
}

// elementFound separates a wrong path from an element that lacks the component; both count as
// missing.
void UiBinder::Missing(std::string_view path, const std::type_info& type, bool elementFound) {
    m_Ok = false;
    ++m_Missing;
    Log::ErrorF("Screen \"{}\" is missing reference \"{}\" ({}{})", m_Asset, path, TypeName(type),
                elementFound ? ": the element has no such component" : "");
}

} // namespace zv
