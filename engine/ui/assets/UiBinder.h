#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace zv {

// Hooks a controller up to the elements of a built screen. The controller names each
// reference it needs by path from the screen's root (or a bare name found anywhere below
// it) and its type:
//   bool MainMenu::BindScreen(UiBinder& b) {
//       b.Bind("Panel/Start", m_Start);   // Button*
//       b.Bind("Title", m_Title);         // Text*
//       return b.Ok();
//   }
// A reference that names no element, or an element without that component, is logged as
// one error line with the asset's name, the path and the type, and Ok() turns false; the
// pointer is left null. Types: GameObject, RectTransform or any component class.
class UiBinder {
public:
    UiBinder(GameObject& root, std::string assetName) : m_Root(&root), m_Asset(std::move(assetName)) {}

    template <class T> UiBinder& Bind(std::string_view path, T*& out) {
        out = nullptr;
        GameObject* obj = Find(path);
        if constexpr (std::is_same_v<T, GameObject>) {
            out = obj;
        } else if constexpr (std::is_same_v<T, RectTransform>) {
            out = obj ? RectTransform::Of(*obj) : nullptr;
        } else {
            out = obj ? obj->GetComponent<T>() : nullptr;
        }
        if (!out) Missing(path, typeid(T), obj != nullptr);
        return *this;
    }
    bool Ok() const { return m_Ok; }
    int MissingCount() const { return m_Missing; }
    const std::string& AssetName() const { return m_Asset; }
    GameObject& Root() const { return *m_Root; }

private:
    GameObject* Find(std::string_view path) const;
    void Missing(std::string_view path, const std::type_info& type, bool elementFound);

    GameObject* m_Root;
    std::string m_Asset;
    bool m_Ok = true;
    int m_Missing = 0;
};

} // namespace zv
