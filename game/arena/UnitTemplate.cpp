/*
 * Turns a unit's JSON settings into components and child objects on a prefab root. The public
 * registration methods hand Build to TemplateLoader together with the settings. When Build runs,
 * it finds the class's factory in one shared table, lets it add the unit component, then fills in
 * the common fields and hangs the optional children on the root. Each public method that uses the
 * table first makes sure the built-in classes are in it, so the order in which other code
 * registers its classes does not matter.
 */
#include "game/arena/UnitTemplate.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/HurtBox.h"
#include "game/arena/Neutral.h"
#include "game/arena/TemplateLoader.h"
#include "game/arena/Unit.h"

namespace {

using Json = nlohmann::ordered_json;

// Decides whether a JSON value may be read as T without a lossy conversion. An int accepts 3 but
// refuses 3.0 and 3.5, while a float accepts all three. The bool test has to come first because
// bool is itself an integral type: further down, true would be checked as an integer and refused.
template <class T> bool Holds(const Json& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v.is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
        return v.is_string();
    else if constexpr (std::is_integral_v<T>)
        return v.is_number_integer();
    else
        return v.is_number();
}

// The table is a local static, so it exists by the time of the first call, even one made while
// other globals are still being initialised. std::less<> lets find take a string_view without
// building a string.
std::map<std::string, UnitTemplate::ClassFactory, std::less<>>& Classes() {
    static std::map<std::string, UnitTemplate::ClassFactory, std::less<>> classes;
    return classes;
}

// These members sit at the top level of the template, not under "fields". Each current value is
// passed as its own fallback, so whatever the constructor or the factory has set survives an
// absent or mistyped member.
void ReadUnitFields(Unit& unit, const Json& s, std::string_view where) {
    unit.DataName = UnitTemplate::Read<std::string>(s, "DataName", unit.DataName, where);
    unit.m_ScaleFactor = UnitTemplate::Read<int>(s, "m_ScaleFactor", unit.m_ScaleFactor, where);
    unit.mirro_sprite_with_movement =
        UnitTemplate::Read<bool>(s, "mirro_sprite_with_movement", unit.mirro_sprite_with_movement, where);
    unit.always_play_hurt_sound =
        UnitTemplate::Read<bool>(s, "always_play_hurt_sound", unit.always_play_hurt_sound, where);
    unit.IdlePlaybackSpeed = UnitTemplate::Read<float>(s, "IdlePlaybackSpeed", unit.IdlePlaybackSpeed, where);
}

// Gives 0 when the name is absent, empty, of the wrong type or unknown, so the result is never
// negative.
int LayerOf(const Json& s, std::string_view where) {
    const std::string name = UnitTemplate::Read<std::string>(s, "layer", "", where);
    if (name.empty()) return 0;
    const int layer = zv::Physics2D::NameToLayer(name);
    if (layer < 0) {
        zv::Log::WarningF("{}: unknown layer \"{}\"", where, name);
        return 0;
    }
    return layer;
}

// The class is looked up before the root is touched, so a bad template or an unknown class leaves
// the root without a layer change or new components.
void Build(zv::GameObject& root, const Json& s, std::string_view where) {
    if (!s.is_object()) {
        zv::Log::ErrorF("{}: the unit template is not an object", where);
        return;
    }
    const std::string cls = UnitTemplate::Read<std::string>(s, "class", "Unit", where);
    auto it = Classes().find(cls);
    if (it == Classes().end()) {
        zv::Log::ErrorF("{}: no unit class \"{}\"", where, cls);
        return;
    }
    root.SetLayer(LayerOf(s, where));

    // The body first, so the colliders ride on it.
    root.AddComponent<zv::Rigidbody2D>(zv::BodyType::Dynamic);
    // Gives the factory a valid empty object to read from when "fields" is absent or not an
    // object. Both arms of the choice below are lvalues of the same type, so no JSON is copied.
    static const Json NONE = Json::object();
    if (auto body = s.find("body"); body != s.end() && body->is_object())
        root.AddComponent<zv::CircleCollider2D>(UnitTemplate::Read<float>(*body, "radius", 16.0f, where));

    const auto fields = s.find("fields");
    Unit* unit = it->second(root, fields != s.end() && fields->is_object() ? *fields : NONE);
    // A factory may refuse by returning null. The layer, rigid body and body circle added above
    // then stay on the root, but no fields are read and no children are made.
    if (!unit) return;
    ReadUnitFields(*unit, s, where);

    // The armature's parent, so that mirroring the sprite leaves the colliders alone.
    if (auto bones = s.find("BoneContainer"); bones != s.end() && bones->is_object()) {
        zv::GameObject* container = zv::GameObject::Create("BoneContainer");
        container->GetTransform().SetParent(&root.GetTransform(), false);
        const float x = UnitTemplate::Read<float>(*bones, "x", 0.0f, where);
        const float y = UnitTemplate::Read<float>(*bones, "y", 0.0f, where);
        container->GetTransform().SetLocalPosition({x, y, 0});
        unit->BoneContainer = container;
    }

    if (auto hurt = s.find("hurtbox"); hurt != s.end() && hurt->is_object()) {
        zv::GameObject* box = zv::GameObject::Create("HurtBox");
        box->GetTransform().SetParent(&root.GetTransform(), false);
        // An absent layer and an unknown one differ here. With the root on layer 9, a hurt box
        // that names no layer also gets 9, whereas one with a misspelled name gets 0 from LayerOf.
        box->SetLayer(hurt->contains("layer") ? LayerOf(*hurt, where) : root.Layer());
        box->AddComponent<zv::CircleCollider2D>(UnitTemplate::Read<float>(*hurt, "radius", 24.0f, where))
            ->SetIsTrigger(true);
        box->AddComponent<HurtBox>();
    }

    // The life bar the screens draw over the actor, by its asset key.
    if (auto bar = s.find("LifeBar");
        bar != s.end() && bar->is_string() && ArenaHooks::Instance().AttachLifeBar)
        ArenaHooks::Instance().AttachLifeBar(*unit, bar->get<std::string>());
}

template <class U> Unit* Plain(zv::GameObject& root) {
    return root.AddComponent<U>();
}

// Writes to the table directly. Going through RegisterClass would enter EnsureBuiltIns again while
// its static is still being initialised, which the language does not allow. The result exists only
// to initialise that static.
bool RegisterBuiltIns() {
    Classes()["Unit"] = [](zv::GameObject& root, const Json&) { return Plain<Unit>(root); };
    Classes()["Neutral"] = [](zv::GameObject& root, const Json& f) -> Unit* {
        auto* tree = root.AddComponent<Neutral>();
        tree->NumberOfHitsBeforeDying =
            UnitTemplate::Read<int>(f, "NumberOfHitsBeforeDying", tree->NumberOfHitsBeforeDying, "Neutral");
        return tree;
    };
    return true;
}

// The static's initialiser runs once, so later calls cannot put a built-in factory back over one
// that has replaced it.
void EnsureBuiltIns() {
    static const bool done = RegisterBuiltIns();
    (void)done;
}

} // namespace

template <class T>
T UnitTemplate::Read(const nlohmann::ordered_json& j, std::string_view key, T fallback,
                     std::string_view where) {
    // A value that is not an object counts as having no members, so the fallback is returned
    // without a log line.
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!Holds<T>(*it)) {
        zv::Log::WarningF("{}: \"{}\" has the wrong type; the default is kept", where, key);
        return fallback;
    }
    return it->template get<T>();
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. Reading a further type needs a line here as well as a fitting branch in
// Holds.
template int UnitTemplate::Read<int>(const Json&, std::string_view, int, std::string_view);
template float UnitTemplate::Read<float>(const Json&, std::string_view, float, std::string_view);
template bool UnitTemplate::Read<bool>(const Json&, std::string_view, bool, std::string_view);
template std::string UnitTemplate::Read<std::string>(const Json&, std::string_view, std::string,
                                                     std::string_view);

// The built-ins go in first. Otherwise a replacement for "Unit" registered early would be
// overwritten when they were added later.
void UnitTemplate::RegisterClass(std::string name, ClassFactory factory) {
    EnsureBuiltIns();
    Classes()[std::move(name)] = std::move(factory);
}

bool UnitTemplate::HasClass(std::string_view name) {
    EnsureBuiltIns();
    return Classes().find(name) != Classes().end();
}

// The class name is not checked here. Build looks it up when it runs, so a class may be registered
// after the templates that name it.
zv::PrefabId UnitTemplate::Register(std::string path, nlohmann::ordered_json settings) {
    EnsureBuiltIns();
    return TemplateLoader::Register(std::move(path), std::move(settings), Build);
}

bool UnitTemplate::RegisterFromContent(std::string_view path) {
    EnsureBuiltIns();
    return static_cast<bool>(TemplateLoader::RegisterFromContent(path, "unit", Build));
}

// Callers must be ready for null. A path of the wrong type is logged by Read and then treated like
// an empty one.
std::shared_ptr<zv::AudioClip> UnitTemplate::ReadClip(const Json& j, std::string_view key,
                                                      std::string_view where) {
    const std::string path = Read<std::string>(j, key, "", where);
    if (path.empty()) return nullptr;
    auto clip = zv::AudioClip::Load(path);
    if (!clip) zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", where, path));
    return clip;
}
