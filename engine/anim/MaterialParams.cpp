/*
 * Stores a slot's material parameters as a small unsorted list with one entry per id. An entry is
 * either a float or a colour, as decided by the last setter called.
 */
#include "engine/anim/MaterialParams.h"

#include "engine/render/Material.h"

namespace zv {

int MaterialParams::PropertyId(std::string_view name) {
    // Name lookup before :: ignores the string member also called Material, so this reaches the
    // class.
    return Material::PropertyId(name);
}

const MaterialParams::Entry* MaterialParams::Find(int id) const {
    for (const auto& e : m_Entries)
        if (e.Id == id) return &e;
    return nullptr;
}

MaterialParams::Entry& MaterialParams::Slot(int id) {
    for (auto& e : m_Entries)
        if (e.Id == id) return e;
    // The reference returned stays valid only until another entry is added.
    m_Entries.push_back({id, false, 0, Color::White()});
    return m_Entries.back();
}

void MaterialParams::SetFloat(int id, float value) {
    Entry& e = Slot(id);
    e.IsColor = false;
    e.Value = value;
}

float MaterialParams::GetFloat(int id, float fallback) const {
    const Entry* e = Find(id);
    // A colour stored under this id counts as absent and gives the fallback.
    return e && !e->IsColor ? e->Value : fallback;
}

void MaterialParams::SetColor(int id, Color value) {
    Entry& e = Slot(id);
    e.IsColor = true;
    e.Tint = value;
}

Color MaterialParams::GetColor(int id, Color fallback) const {
    const Entry* e = Find(id);
    return e && e->IsColor ? e->Tint : fallback;
}

} // namespace zv
