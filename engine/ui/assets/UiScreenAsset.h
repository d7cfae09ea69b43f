#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ContentHandle.h"

namespace zv {

class GameObject;
class Transform;

// A screen or widget described as JSON under content/ui/:
//   {"name": "MainMenu",
//    "root": {"name": "MainMenu", "active": true,
//             "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//             "position": [0, 0], "size": [0, 0], "scale": [1, 1, 1], "rotation": 0,
//             "components": [{"kind": "Image", "color": "#203040", ...}],
//             "children": [ ...elements like root... ]}}
// Components are made by their kinds (UiKinds); fields that name other elements are paths
// from the root. Keys are the asset's content path without ".json" ("ui/MainMenu.screen").
class UiScreenAsset {
public:
    static constexpr std::string_view SCREEN_SUFFIX = ".screen";

    const std::string& Name() const { return m_Name; }
    const nlohmann::ordered_json& Root() const { return m_Root; }

    // Checks the document's shape (a name and a root element); nullptr with one error line.
    static std::shared_ptr<UiScreenAsset> Parse(std::string_view key, std::string_view text);
    // Makes screen assets loadable through Content (Load, LoadAsync) by key; LoadAsync does it.
    static void EnsureLoader();
    // Loads by key through Content::LoadAsync; completes at the next Content::Update.
    static ContentHandle LoadAsync(std::string_view key);
    // The key of a screen by its name: "ui/<name>.screen".
    static std::string ScreenKey(std::string_view screenName);

    // Builds the tree under parent (nullptr: the scene root), named after the asset. Components
    // wake as they are added and are enabled once the whole tree and its references exist.
    // nullptr, with one error line per fault (unknown kind, missing reference), on failure;
    // nothing half-built is left behind.
    GameObject* Instantiate(Transform* parent) const;

private:
    std::string m_Name;
    nlohmann::ordered_json m_Root;
};

} // namespace zv
