#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zv {

class GameObject;
class Transform;

// Identity of one registered object template; usable as a map key (0 = none).
struct PrefabId {
    std::uint32_t Value = 0;
    explicit operator bool() const { return Value != 0; }
    auto operator<=>(const PrefabId&) const = default;
};

// Object templates by path. A template is a factory registered in code plus the
// authored settings (JSON) it reads; Instantiate builds a fresh object tree from them.
class Prefabs {
public:
    // Adds components (and children) to root from the template's settings.
    using Factory = std::function<void(GameObject& root, const nlohmann::ordered_json& settings)>;

    // Registers (or replaces) the template at path; returns its identity.
    static PrefabId Register(std::string path, Factory factory);
    static PrefabId Register(std::string path, Factory factory, nlohmann::ordered_json settings);
    // Replaces the authored settings of a registered template; false when unknown.
    static bool SetSettings(std::string_view path, nlohmann::ordered_json settings);
    // The identity of the template at path; none (no log) when not registered.
    static PrefabId Find(std::string_view path);
    // "" for none.
    static const std::string& PathOf(PrefabId id);

    // A new object named after the path's last segment, under parent (nullptr: root
    // of the active scene). Every Awake of the new tree runs before this returns, after
    // all of its components exist. A missing template logs one line; nullptr then.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    static GameObject* Instantiate(PrefabId id, Transform* parent = nullptr);

    // Objects made from templates so far: a benchmark tells the frames that fill pools
    // from the steady ones by it.
    static std::uint64_t InstantiatedCount();

    static void Clear();
};

inline GameObject* Instantiate(std::string_view path, Transform* parent = nullptr) {
    return Prefabs::Instantiate(path, parent);
}

} // namespace zv

template <> struct std::hash<zv::PrefabId> {
    std::size_t operator()(zv::PrefabId id) const noexcept { return std::hash<std::uint32_t>()(id.Value); }
};
