#include "engine/core/Prefabs.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zv {

namespace {

struct Template {
    std::string Path;
    Prefabs::Factory Make;
    nlohmann::ordered_json Settings;
};

// Slot 0 is "none", so an identity is its index.
std::vector<Template> s_Templates(1);

std::string_view LastSegment(std::string_view path) {
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

PrefabId Prefabs::Register(std::string path, Factory factory) {
    return Register(std::move(path), std::move(factory), nlohmann::ordered_json());
}

PrefabId Prefabs::Register(std::string path, Factory factory, nlohmann::ordered_json settings) {
    if (PrefabId id = Find(path)) {
        s_Templates[id.Value].Make = std::move(factory);
        s_Templates[id.Value].Settings = std::move(settings);
        return id;
    }
    s_Templates.push_back({std::move(path), std::move(factory), std::move(settings)});
    return {static_cast<std::uint32_t>(s_Templates.size() - 1)};
}

bool Prefabs::SetSettings(std::string_view path, nlohmann::ordered_json settings) {
    PrefabId id = Find(path);
    if (!id) return false;
    s_Templates[id.Value].Settings = std::move(settings);
    return true;
}

PrefabId Prefabs::Find(std::string_view path) {
    for (std::size_t i = 1; i < s_Templates.size(); ++i)
        if (s_Templates[i].Path == path) return {static_cast<std::uint32_t>(i)};
    return {};
}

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
    // Copies: a factory may register templates and move the table.
    Factory make = s_Templates[id.Value].Make;
    const nlohmann::ordered_json settings = s_Templates[id.Value].Settings;
    GameObject* obj = GameObject::Create(std::string(LastSegment(s_Templates[id.Value].Path)));
    if (parent) obj->GetTransform().SetParent(parent, false);
    const RefHandle h = obj->Handle();
    GameObject::BeginConstruction();
    if (make) make(*obj, settings);
    GameObject::EndConstruction();
    return RefTable::Alive(h) ? obj : nullptr;
}

void Prefabs::Clear() {
    s_Templates.resize(1);
}

} // namespace zv
