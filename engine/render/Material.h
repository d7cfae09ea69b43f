#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace zv {

// Named float and colour parameters a sprite is drawn with. Names become ids once
// (PropertyId); reads and writes on the frame path compare ints. The world pass applies:
//   "_hint_range" (float)  white flash: 0 plain, 0.5 and above fully white
//   "_lineColor"  (colour) outline around the sprite's shape; alpha 0 draws none
//   "_grey"       (float)  0 plain colours, 1 fully grey
// A parameter never set reads as its fallback, so a fresh material draws the plain sprite.
class Material {
public:
    // The same name gives the same id for the whole process.
    static int PropertyId(std::string_view name);
    static int FlashId();
    static int LineColorId();
    static int GreyId();

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    float GetFloat(int id, float fallback = 0) const;
    float GetFloat(std::string_view name, float fallback = 0) const {
        return GetFloat(PropertyId(name), fallback);
    }

    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(PropertyId(name), value); }
    Color GetColor(int id, Color fallback = Color::Clear()) const;
    Color GetColor(std::string_view name, Color fallback = Color::Clear()) const {
        return GetColor(PropertyId(name), fallback);
    }

    bool Has(int id) const { return Find(id) != nullptr; }
    void Clear() { m_Entries.clear(); }

private:
    struct Entry {
        int Id = 0;
        float Value = 0;
        Color Tint = Color::Clear();
    };
    const Entry* Find(int id) const;
    Entry& Slot(int id);
    std::vector<Entry> m_Entries;
};

} // namespace zv
