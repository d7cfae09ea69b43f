/*
 * Keeps object templates in one table and builds objects from them. Register stores a factory and
 * its settings under a path and returns the slot's index as the identity; the path form of
 * Instantiate looks that path up with Find and hands over to the identity form. Replacing a
 * template or its settings swaps shared pointers, so an instantiation already running finishes
 * with the ones it took.
 */
#include "engine/core/Prefabs.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zv {

namespace {

// The factory and the settings are shared, read-only, with every instantiation under way:
// making an object neither copies the authored document nor the factory, and a factory
// that registers or replaces templates while it runs keeps its own alive.
struct Template {
    std::string Path;
    std::shared_ptr<const Prefabs::Factory> Make;
    std::shared_ptr<const nlohmann::ordered_json> Settings;
};

std::shared_ptr<const Prefabs::Factory> Share(Prefabs::Factory factory) {
    return std::make_shared<const Prefabs::Factory>(std::move(factory));
}
std::shared_ptr<const nlohmann::ordered_json> Share(nlohmann::ordered_json settings) {
    return std::make_shared<const nlohmann::ordered_json>(std::move(settings));
}

// Slot 0 is "none", so an identity is its index.
std::vector<Template> s_Templates(1);
std::uint64_t s_Instantiated = 0;

// "ui/shop/Button" gives "Button"; a path with no slash is its own name.
std::string_view LastSegment(std::string_view path) {
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

PrefabId Prefabs::Register(std::string path, Factory factory) {
    return Register(std::move(path), std::move(factory), nlohmann::ordered_json());
}

// A known path keeps its slot, so identities handed out earlier now build from the new factory.
// The settings are replaced too: the overload without them leaves a null document behind.
PrefabId Prefabs::Register(std::string path, Factory factory, nlohmann::ordered_json settings) {
    if (PrefabId id = Find(path)) {
        s_Templates[id.Value].Make = Share(std::move(factory));
        s_Templates[id.Value].Settings = Share(std::move(settings));
        return id;
    }
    s_Templates.push_back({std::move(path), Share(std::move(factory)), Share(std::move(settings))});
    return {static_cast<std::uint32_t>(s_Templates.size() - 1)};
}

bool Prefabs::SetSettings(std::string_view path, nlohmann::ordered_json settings) {
    PrefabId id = Find(path);
    if (!id) return false;
    s_Templates[id.Value].Settings = Share(std::move(settings));
    return true;
}

PrefabId Prefabs::Find(std::string_view path) {
    for (std::size_t i = 1; i < s_Templates.size(); ++i)
        if (s_Templates[i].Path == path) return {static_cast<std::uint32_t>(i)};
    return {};
}

// Slot 0 has an empty path and answers for none and for identities past the end. The reference
// points into the table, so copy it before a Register that may grow it.
const std::string& Prefabs::PathOf(PrefabId id) {
    return id.Value < s_Templates.size() ? s_Templates[id.Value].Path : s_Templates[0].Path;
}

GameObject* Prefabs::Instantiate(std::string_view path, Transform* parent) {
    PrefabId id = Find(path);
    if (!id) {
        Log::WarningF("No object template at \"{}\"", path);
        return nullptr;
    }
    return Instantiate(id, parent);
}

GameObject* Prefabs::Instantiate(PrefabId id, Transform* parent) {
    if (!id || id.Value >= s_Templates.size()) {
        Log::WarningF("No object template with id {}", id.Value);
        return nullptr;
    }
    // Held, not borrowed: a factory may register templates and move the table.
    ++s_Instantiated;
    const std::shared_ptr<const Factory> make = s_Templates[id.Value].Make;
    const std::shared_ptr<const nlohmann::ordered_json> settings = s_Templates[id.Value].Settings;
    GameObject* obj = GameObject::Create(std::string(LastSegment(s_Templates[id.Value].Path)));
    if (parent) obj->GetTransform().SetParent(parent, false);
    // The factory or an Awake may destroy the object, after which obj can't be read; the handle,
    // taken beforehand, still tells.
    const RefHandle h = obj->Handle();
    GameObject::BeginConstruction();
    if (make && *make) (*make)(*obj, *settings);
    GameObject::EndConstruction();
    return RefTable::Alive(h) ? obj : nullptr;
}

std::uint64_t Prefabs::InstantiatedCount() {
    return s_Instantiated;
}

void Prefabs::Clear() {
    // Slot 0 stays, and the next Register hands out index 1 again, so identities from before must
    // be dropped.
    s_Templates.resize(1);
}

} // namespace zv
