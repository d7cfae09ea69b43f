#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace zv {

// What a component kind reads its fields through while a screen asset is built. Field
// readers keep the component's value when the key is absent, and keep it with one error
// line (asset, element, field) when the value has the wrong type. References name another
// element of the asset by path from the asset's root ("Panel/Ok"; "" or "." is the root)
// or by a bare name found anywhere below it; they are resolved once every element exists.
class UiAssetContext {
public:
    using Json = nlohmann::ordered_json;

    UiAssetContext(std::string assetName, GameObject& root) : m_Asset(std::move(assetName)), m_Root(&root) {}

    const std::string& AssetName() const { return m_Asset; }
    GameObject& Root() const { return *m_Root; }
    // The element being built (for messages).
    void SetElement(std::string path) { m_Element = std::move(path); }
    const std::string& Element() const { return m_Element; }

    void Read(const Json& obj, const char* key, bool& out);
    void Read(const Json& obj, const char* key, int& out);
    void Read(const Json& obj, const char* key, float& out);
    void Read(const Json& obj, const char* key, std::string& out);
    void Read(const Json& obj, const char* key, Vec2& out);  // [x, y]
    void Read(const Json& obj, const char* key, Vec3& out);  // [x, y, z]
    void Read(const Json& obj, const char* key, Color& out); // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1
    void Read(const Json& obj, const char* key, UiPadding& out);  // [left, right, top, bottom]
    void Read(const Json& obj, const char* key, TextAnchor& out); // "MiddleLeft", ...
    // A name from a fixed list ("Filled"); its index, or out kept with an error line.
    template <class E>
    void ReadEnum(const Json& obj, const char* key, E& out, std::initializer_list<const char*> names) {
        int i = int(out);
        if (ReadName(obj, key, i, names)) out = E(i);
    }

    // Calls `bind` with the element the path names once the whole tree is built; a path
    // that names nothing fails the asset with one error line.
    void Reference(const Json& obj, const char* key, std::function<void(GameObject&)> bind);
    // A typed reference: out becomes the component T of the element the path names (the
    // element itself for GameObject, its rect for RectTransform); an element without a T
    // fails the asset with one error line.
    template <class T> void RefTo(const Json& obj, const char* key, Ref<T>& out) {
        if constexpr (std::is_same_v<T, GameObject>) {
            Reference(obj, key, [&out](GameObject& target) { out = Ref<GameObject>(&target); });
        } else if constexpr (std::is_same_v<T, RectTransform>) {
            Reference(obj, key,
                      [&out](GameObject& target) { out = Ref<RectTransform>(RectTransform::Of(target)); });
        } else {
            Reference(obj, key, [this, key, &out](GameObject& target) {
                if (T* t = target.GetComponent<T>())
                    out = Ref<T>(t);
                else
                    Error(std::string("reference \"") + key + "\": \"" + target.Name() +
                          "\" has no such component");
            });
        }
    }
    // A list of typed references, in order; it keeps the list's length, so an entry whose
    // element is missing stays empty and the indices hold. False when the field is no list.
    template <class T> bool RefList(const Json& obj, const char* key, std::vector<Ref<T>>& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_array()) {
            Error(std::string("field \"") + key + "\" should be a list of paths");
            return false;
        }
        out.assign(it->size(), Ref<T>{});
        for (std::size_t i = 0; i < it->size(); ++i) {
            Json one = Json::object();
            one[key] = (*it)[i];
            RefTo(one, key, out[i]);
        }
        return true;
    }
    // Resolves the references in the order they were made; false when any is missing.
    bool ResolveReferences();

    void Error(std::string_view message);
    bool Failed() const { return m_Failed; }

    // The element a path names under root (see above), or nullptr.
    static GameObject* FindPath(GameObject& root, std::string_view path);
    static bool ParseColor(const Json& v, Color& out);

private:
    bool ReadName(const Json& obj, const char* key, int& index, std::initializer_list<const char*> names);
    void WrongType(const char* key, const char* expected);

    struct Pending {
        std::string Path, Field, Element;
        std::function<void(GameObject&)> Bind;
    };
    std::string m_Asset;
    GameObject* m_Root;
    std::string m_Element;
    std::vector<Pending> m_Pending;
    bool m_Failed = false;
};

} // namespace zv
