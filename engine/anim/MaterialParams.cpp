#include "engine/anim/MaterialParams.h"

namespace zv {

int MaterialParams::PropertyId(std::string_view name) {
    static std::vector<std::string> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

const MaterialParams::Entry* MaterialParams::Find(int id) const {
    for (const auto& e : m_Entries)
        if (e.Id == id) return &e;
    return nullptr;
}

MaterialParams::Entry& MaterialParams::Slot(int id) {
    for (auto& e : m_Entries)
        if (e.Id == id) return e;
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
