/*
 * Reads typed fields out of a screen asset's JSON and ties its elements together by path. Field
 * readers leave the target alone when the key is absent, and a wrong type is logged without
 * failing the asset. References are queued while the tree is built, because they may name elements
 * that do not exist yet, and ResolveReferences then looks them up and runs their callbacks. Error
 * sets a flag that stays set, and ResolveReferences reports it.
 */
#include "engine/ui/assets/UiAssetContext.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace zv {

namespace {

// Tests the direct children before going deeper, then searches one child's whole subtree at a
// time. With A/X/Ok and B/Ok the first wins, although it lies deeper. The starting object itself
// is not tested.
GameObject* FindByName(GameObject& obj, std::string_view name) {
    for (Transform* c : obj.GetTransform().Children())
        if (c->Owner().Name() == name) return &c->Owner();
    for (Transform* c : obj.GetTransform().Children())
        if (GameObject* g = FindByName(c->Owner(), name)) return g;
    return nullptr;
}

// Turns hex digits into 0..1: "80" is 128, which gives 128 / 255, about 0.502. The end pointer
// check refuses input that is only partly hex, such as "8G", and out is written on success alone.
bool Hex(std::string_view s, float& out) {
    unsigned v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = float(v) / 255.0f;
    return true;
}

} // namespace

void UiAssetContext::Error(std::string_view message) {
    m_Failed = true;
    Log::ErrorF("UI asset \"{}\", element \"{}\": {}", m_Asset, m_Element, message);
}

void UiAssetContext::WrongType(const char* key, const char* expected) {
    Log::ErrorF("UI asset \"{}\", element \"{}\": field \"{}\" should be {}; kept as it was", m_Asset,
                m_Element, key, expected);
}

void UiAssetContext::Read(const Json& obj, const char* key, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        WrongType(key, "true or false");
}

// Takes whole numbers as the JSON library classifies them: 3 is accepted, while 3.0 is stored as
// floating point and refused.
void UiAssetContext::Read(const Json& obj, const char* key, int& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_number_integer())
        out = it->get<int>();
    else
        WrongType(key, "a whole number");
}

void UiAssetContext::Read(const Json& obj, const char* key, float& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_number())
        out = it->get<float>();
    else
        WrongType(key, "a number");
}

void UiAssetContext::Read(const Json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        WrongType(key, "a string");
}

void UiAssetContext::Read(const Json& obj, const char* key, Vec2& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    else
        WrongType(key, "[x, y]");
}

void UiAssetContext::Read(const Json& obj, const char* key, Vec3& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
        (*it)[2].is_number())
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    else
        WrongType(key, "[x, y, z]");
}

// Writes out only once the whole value has parsed, so a bad colour leaves the old one intact.
// "#FF8000" gives 1, 0.502, 0 and, having no alpha digits, alpha 1.
bool UiAssetContext::ParseColor(const Json& v, Color& out) {
    if (v.is_string()) {
        std::string_view s = v.get_ref<const std::string&>();
        // The length test comes first, so the reads of s[0] and the digit pairs stay inside the
        // string.
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        Color c{1, 1, 1, 1};
        if (!Hex(s.substr(1, 2), c.r) || !Hex(s.substr(3, 2), c.g) || !Hex(s.substr(5, 2), c.b)) return false;
        if (s.size() == 9 && !Hex(s.substr(7, 2), c.a)) return false;
        out = c;
        return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float f[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            // Array channels outside 0..1 are clamped rather than refused: 1.5 becomes 1.
            f[i] = Clamp01(v[i].get<float>());
        }
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return false;
}

void UiAssetContext::Read(const Json& obj, const char* key, Color& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!ParseColor(*it, out)) WrongType(key, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
}

void UiAssetContext::Read(const Json& obj, const char* key, UiPadding& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_array() && it->size() == 4 &&
        std::all_of(it->begin(), it->end(), [](const Json& j) { return j.is_number(); }))
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    else
        WrongType(key, "[left, right, top, bottom]");
}

void UiAssetContext::Read(const Json& obj, const char* key, TextAnchor& out) {
    // The names must stay in TextAnchor's order, since the matching position is cast to the enum:
    // "MiddleCenter" is 4.
    ReadEnum(obj, key, out,
             {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight"});
}

// Returns false both for an absent key, silently, and for an unknown name, with an error; index is
// untouched either way. Matching is case-sensitive.
bool UiAssetContext::ReadName(const Json& obj, const char* key, int& index,
                              std::initializer_list<const char*> names) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (it->is_string()) {
        int i = 0;
        for (const char* n : names) {
            if (it->get_ref<const std::string&>() == n) {
                index = i;
                return true;
            }
            ++i;
        }
    }
    // A value that is not a string ends up here too and gets the same list of accepted names.
    std::string list;
    for (const char* n : names)
        list += (list.empty() ? "" : ", ") + std::string(n);
    Log::ErrorF("UI asset \"{}\", element \"{}\": field \"{}\" should be one of {}; kept as it was", m_Asset,
                m_Element, key, list);
    return false;
}

void UiAssetContext::Reference(const Json& obj, const char* key, std::function<void(GameObject&)> bind) {
    auto it = obj.find(key);
    // An explicit null counts as no reference, so nothing is queued and nothing is logged.
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_string()) {
        Error(std::string("reference \"") + key + "\" should be a path string");
        return;
    }
    // Stores the element's name now, because m_Element will have moved on by the time the path is
    // looked up. Whatever bind captures must live until ResolveReferences.
    m_Pending.push_back({it->get<std::string>(), key, m_Element, std::move(bind)});
}

// Carries on after a missing element, so one run reports them all. The result also turns false for
// an Error raised earlier, during building. Callbacks must not queue new references, as that would
// grow the list being walked.
bool UiAssetContext::ResolveReferences() {
    for (Pending& p : m_Pending) {
        GameObject* target = FindPath(*m_Root, p.Path);
        if (!target) {
            m_Element = p.Element;
            Error("reference \"" + p.Field + "\" names no element \"" + p.Path + "\"");
            continue;
        }
        p.Bind(*target);
    }
    m_Pending.clear();
    return !m_Failed;
}

// A path without a slash is searched at any depth; one with a slash is followed child by child
// from root. "Panel/Ok" takes root's first direct child "Panel", then its first direct child "Ok".
// Empty and "." parts are skipped, so "./Ok" restricts the search to direct children.
GameObject* UiAssetContext::FindPath(GameObject& root, std::string_view path) {
    if (path.empty() || path == ".") return &root;
    if (path.find('/') == std::string_view::npos) return FindByName(root, path);
    GameObject* at = &root;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        GameObject* next = nullptr;
        for (Transform* c : at->GetTransform().Children())
            if (c->Owner().Name() == part) {
                next = &c->Owner();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

} // namespace zv
