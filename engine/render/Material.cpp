/*
 * Stores a material's parameters as a short list searched linearly by int id, with names turned
 * into ids by one table shared by the whole process. Setters create the entry they need, while
 * getters leave the list alone and return the caller's fallback.
 */
#include "engine/render/Material.h"

#include <string>

namespace zv {

int Material::PropertyId(std::string_view name) {
    static std::vector<std::string> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i) + 1;
    // An id is the name's index plus one, so 0 is never handed out.
    names.emplace_back(name);
    return static_cast<int>(names.size());
}

int Material::FlashId() {
    static const int id = PropertyId("_hint_range");
    return id;
}

int Material::LineColorId() {
    static const int id = PropertyId("_lineColor");
    return id;
}

int Material::GreyId() {
    static const int id = PropertyId("_grey");
    return id;
}

const Material::Entry* Material::Find(int id) const {
    for (const Entry& e : m_Entries)
        if (e.Id == id) return &e;
    return nullptr;
}

Material::Entry& Material::Slot(int id) {
    for (Entry& e : m_Entries)
        if (e.Id == id) return e;
    // The push may move the list, so a reference from an earlier call must not be kept.
    m_Entries.push_back(Entry{id});
    return m_Entries.back();
}

void Material::SetFloat(int id, float value) {
    Slot(id).Value = value;
}

float Material::GetFloat(int id, float fallback) const {
    const Entry* e = Find(id);
    return e ? e->Value : fallback;
}

void Material::SetColor(int id, Color value) {
    Slot(id).Tint = value;
}

Color Material::GetColor(int id, Color fallback) const {
    const Entry* e = Find(id);
    return e ? e->Tint : fallback;
}

} // namespace zv
