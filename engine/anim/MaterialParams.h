#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace zv {

// Named float and colour parameters of the material one slot is drawn with. Names are
// turned into ids once (PropertyId) so per-frame writes such as a flash amount compare ints.
class MaterialParams {
public:
    // The same name gives the same id for the whole process, the same id as the sprite
    // material's (Material::PropertyId): there is one registry of parameter names.
    static int PropertyId(std::string_view name);

    // The material's kind; empty means the plain sprite material.
    std::string Material;

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    float GetFloat(int id, float fallback = 0) const;
    float GetFloat(std::string_view name, float fallback = 0) const {
        return GetFloat(PropertyId(name), fallback);
    }

    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(PropertyId(name), value); }
    Color GetColor(int id, Color fallback = Color::White()) const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const {
        return GetColor(PropertyId(name), fallback);
    }

    bool Has(int id) const { return Find(id) != nullptr; }
    void Clear() { m_Entries.clear(); }

    struct Entry {
        int Id = 0;
        bool IsColor = false;
        float Value = 0;
        Color Tint;
    };
    const std::vector<Entry>& Entries() const { return m_Entries; }

private:
    const Entry* Find(int id) const;
    Entry& Slot(int id);
    std::vector<Entry> m_Entries;
};

} // namespace zv
