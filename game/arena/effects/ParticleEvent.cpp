/*
 * Turns the end of a particle system into a call back to whoever played the effect. Awake
 * subscribes to the system's stop event, and each stop is passed on through the callback given to
 * Init. The registration functions build the templates from JSON, putting the particle system and
 * this component on the same root.
 */
#include "game/arena/effects/ParticleEvent.h"

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "game/arena/UnitTemplate.h"

namespace {
using Json = nlohmann::ordered_json;
}

// Until this has run there is no callback, and OnStopped does nothing. A second call replaces both
// the key and the callback.
void ParticleEvent::Init(zv::PrefabId pb, std::function<void(ParticleEvent*)> call_back) {
    Template = pb;
    onParticleStoped = std::move(call_back);
}

void ParticleEvent::Awake() {
    if (!ParticleSystem) ParticleSystem = Owner().GetComponentInChildren<zv::ParticleSystemComponent>(true);
    if (auto* system = ParticleSystem.Get())
        m_Stopped = system->System().Stopped().Add([this](zv::ParticleSystem&) { OnStopped(); });
}

void ParticleEvent::OnDestroy() {
    // The handler captures this, so it must not outlive the component.
    if (auto* system = ParticleSystem.Get()) system->System().Stopped().Remove(m_Stopped);
}

void ParticleEvent::OnStopped() {
    if (onParticleStoped) onParticleStoped(this);
}

zv::PrefabId ParticleEvent::RegisterTemplate(std::string path, nlohmann::ordered_json settings) {
    const std::string where = path;
    return zv::Prefabs::Register(
        std::move(path),
        [where](zv::GameObject& root, const Json& s) {
            zv::ParticleSettings particles;
            if (auto p = s.find("particles"); p != s.end())
                zv::ParticleSettings::FromJson(*p, where, particles);
            // A looping effect would never hand itself back to its pool.
            if (particles.Looping) {
                zv::Log::WarningF("{}: a pooled effect cannot loop", where);
                // The effect is still registered, only with looping turned off.
                particles.Looping = false;
            }
            auto* system = root.AddComponent<zv::ParticleSystemComponent>(particles);
            system->SetSortingLayerName(UnitTemplate::Read<std::string>(s, "sortingLayer", "Default", where));
            system->SetSortingOrder(UnitTemplate::Read<int>(s, "sortingOrder", 0, where));
            root.AddComponent<ParticleEvent>()->ParticleSystem = system;
        },
        std::move(settings));
}

zv::PrefabId ParticleEvent::RegisterFromContent(std::string_view path) {
    // Looks among the registered templates first, so repeated calls for one path share an id and
    // read the file once.
    if (zv::PrefabId id = zv::Prefabs::Find(path)) return id;
    if (path.empty()) return {};
    std::optional<Json> doc = zv::Content::LoadJson(path);
    // A document that is not a JSON object is treated like a missing one: logged, with an empty id
    // returned.
    if (!doc || !doc->is_object()) {
        zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "ParticleEvent", path));
        return {};
    }
    return RegisterTemplate(std::string(path), std::move(*doc));
}
