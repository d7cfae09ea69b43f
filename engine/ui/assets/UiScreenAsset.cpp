/*
 * Turns JSON text into an asset and an asset into a tree of elements. Parse checks only the outer
 * shape; the elements themselves are examined when Instantiate has Build walk them, parent before
 * children. One UiAssetContext travels through the whole walk and gathers faults, so building
 * carries on past a bad component. References are resolved after the walk, because a component may
 * name an element that is built later than itself.
 */
#include "engine/ui/assets/UiScreenAsset.h"

#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/assets/UiKinds.h"

namespace zv {

namespace {

using Json = nlohmann::ordered_json;

// Sets up obj from one element, then recurses into its children. The path joins the names from the
// root with slashes: an unnamed child of "MainMenu" gets "MainMenu/Element".
void Build(const Json& e, GameObject& obj, UiAssetContext& ctx, const std::string& path) {
    ctx.SetElement(path);
    RectTransform& rt = *RectTransform::Of(obj);
    // Starts from the element's current values, because all of them are written back below,
    // including those the JSON does not mention.
    Vec2 anchorMin = rt.AnchorMin(), anchorMax = rt.AnchorMax(), pivot = rt.Pivot();
    Vec2 pos = rt.AnchoredPosition(), size = rt.SizeDelta();
    Vec3 scale = obj.GetTransform().LocalScale();
    float rotation = obj.GetTransform().LocalRotationZ();
    ctx.Read(e, "anchorMin", anchorMin);
    ctx.Read(e, "anchorMax", anchorMax);
    ctx.Read(e, "pivot", pivot);
    ctx.Read(e, "position", pos);
    ctx.Read(e, "size", size);
    ctx.Read(e, "scale", scale);
    ctx.Read(e, "rotation", rotation);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    obj.GetTransform().SetLocalScale(scale);
    obj.GetTransform().SetLocalRotationZ(rotation);

    if (auto it = e.find("components"); it != e.end()) {
        if (!it->is_array())
            ctx.Error("\"components\" should be a list");
        else
            for (const Json& c : *it) {
                // find gives end() for a value that is not an object, so it may run before the
                // is_object test.
                auto kind = c.find("kind");
                if (!c.is_object() || kind == c.end() || !kind->is_string()) {
                    ctx.Error("a component without a \"kind\"");
                    continue;
                }
                const std::string& name = kind->get_ref<const std::string&>();
                UiKinds::Maker make = UiKinds::Find(name);
                if (!make) {
                    ctx.Error("unknown component kind \"" + name + "\"");
                    continue;
                }
                // The result can be dropped: a maker that returns false has to call ctx.Error
                // first, and that is what Instantiate checks.
                make(obj, c, ctx);
            }
    }
    if (auto it = e.find("children"); it != e.end()) {
        if (!it->is_array()) {
            ctx.Error("\"children\" should be a list");
            return;
        }
        for (const Json& c : *it) {
            std::string name = "Element";
            bool active = true;
            ctx.Read(c, "name", name);
            ctx.Read(c, "active", active);
            GameObject* child = RectTransform::CreateElement(name, &obj.GetTransform());
            Build(c, *child, ctx, path + "/" + name);
            // The root is still switched off here, so turning a child on does not enable its
            // components yet.
            child->SetActive(active);
        }
    }
}

} // namespace

std::shared_ptr<UiScreenAsset> UiScreenAsset::Parse(std::string_view key, std::string_view text) {
    Json doc;
    std::string error;
    if (!ParseJson(text, doc, &error)) {
        Log::ErrorF("UI asset \"{}\" is not valid JSON: {}", key, error);
        return nullptr;
    }
    auto name = doc.find("name");
    auto root = doc.find("root");
    if (!doc.is_object() || name == doc.end() || !name->is_string() || root == doc.end() ||
        !root->is_object()) {
        Log::ErrorF("UI asset \"{}\" needs a \"name\" and a \"root\" element", key);
        return nullptr;
    }
    auto asset = std::make_shared<UiScreenAsset>();
    asset->m_Name = name->get<std::string>();
    // Copies the element out of doc, which ends with this call. Its components and children are
    // still unchecked.
    asset->m_Root = *root;
    return asset;
}

std::string UiScreenAsset::ScreenKey(std::string_view screenName) {
    return "ui/" + std::string(screenName) + std::string(SCREEN_SUFFIX);
}

void UiScreenAsset::EnsureLoader() {
    // Registered on first use, and again after a content reset.
    if (!Content::HasLoader<UiScreenAsset>())
        Content::RegisterLoader<UiScreenAsset>([](std::string_view path) -> std::shared_ptr<UiScreenAsset> {
            auto text = Content::LoadText(path);
            if (!text) return nullptr;
            return Parse(path, *text);
        });
}

ContentHandle UiScreenAsset::LoadAsync(std::string_view key) {
    EnsureLoader();
    return Content::LoadAsync<UiScreenAsset>(key);
}

GameObject* UiScreenAsset::Instantiate(Transform* parent) const {
    // The root object takes the asset's name; a "name" inside the root element is not read, since
    // Build reads names for children only.
    GameObject* root = RectTransform::CreateElement(m_Name, parent);
    // Built switched off so nothing is enabled before its references are set.
    root->SetActive(false);
    UiAssetContext ctx(m_Name, *root);
    Build(m_Root, *root, ctx, m_Name);
    // Every fault is reported, not just the first.
    ctx.ResolveReferences();
    // Checked after resolving, as a missing reference counts as a fault too. Destroying the root
    // takes the children with it.
    if (ctx.Failed()) {
        GameObject::DestroyImmediate(root);
        return nullptr;
    }
    // Build reads "active" for children only, so the root's is applied here, as the last step,
    // which lets the finished tree wake.
    bool active = true;
    ctx.Read(m_Root, "active", active);
    root->SetActive(active);
    return root;
}

} // namespace zv
