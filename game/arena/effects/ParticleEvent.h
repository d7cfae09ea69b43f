#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"

namespace zv {
class ParticleSystemComponent;
}

// Rides on every pooled combat effect: tells its pool when the effect's particles have all
// died, so the object can be played again.
class ParticleEvent : public zv::Component {
public:
    // The effect's particle system (on the object or below it).
    zv::Ref<zv::ParticleSystemComponent> ParticleSystem;
    // The template this object was made from: the key of its pool queue.
    zv::PrefabId Template;
    std::function<void(ParticleEvent*)> onParticleStoped;

    void Init(zv::PrefabId pb, std::function<void(ParticleEvent*)> call_back);

    // Registers an effect template authored as JSON:
    //   {"particles": {particle settings, never looping}, "sortingLayer": "Effect",
    //    "sortingOrder": 0}
    static zv::PrefabId RegisterTemplate(std::string path, nlohmann::ordered_json settings);
    // The template at the content path, registered from its JSON on first use; none (with a
    // log line) when the file is missing.
    static zv::PrefabId RegisterFromContent(std::string_view path);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStopped();
    zv::Subscription m_Stopped;
};
