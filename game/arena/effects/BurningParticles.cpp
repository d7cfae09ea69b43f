/*
 * Builds fire templates from JSON and runs the fire attached to a unit. Trigger callbacks keep
 * m_Bodies filled with the units touching the spread area, and OnUpdate hands the burn to the
 * first eligible one. Spreading needs three things together: an enabled collider, a stored
 * BurningData with charges left, and a unit in the list. The emitting calls affect only what is
 * seen and have no influence on spreading.
 */
#include "game/arena/effects/BurningParticles.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/arena/Unit.h"
#include "game/arena/UnitTemplate.h"
#include "game/rules/run/RunData.h"

namespace {

using Json = nlohmann::ordered_json;

// A gradient authored as [[t, r, g, b, a], ...]; the fallback when absent or malformed.
zv::ColorGradient ReadGradient(const Json& s, const char* key, zv::ColorGradient fallback,
                               std::string_view where) {
    auto it = s.find(key);
    if (it == s.end()) return fallback;
    zv::ParticleSettings read;
    // The value is wrapped as a particle setting of its own, so the gradient is parsed by the same
    // code as in full particle settings.
    if (!zv::ParticleSettings::FromJson(Json{{"colorOverLifetime", *it}}, where, read)) return fallback;
    return read.ColorOverLifetime;
}

} // namespace

zv::PrefabId BurningParticles::RegisterTemplate(std::string path, nlohmann::ordered_json settings) {
    // Copied before path is moved away below; the builder keeps it for its log messages.
    const std::string where = path;
    return zv::Prefabs::Register(
        std::move(path),
        [where](zv::GameObject& root, const Json& s) {
            zv::ParticleSettings particles;
            if (auto p = s.find("particles"); p != s.end())
                zv::ParticleSettings::FromJson(*p, where, particles);
            auto* system = root.AddComponent<zv::ParticleSystemComponent>(particles);
            system->SetSortingLayerName(UnitTemplate::Read<std::string>(s, "sortingLayer", "Default", where));

            auto* fire = root.AddComponent<BurningParticles>();
            fire->Particle = system;
            fire->RedColor =
                ReadGradient(s, "RedColor", zv::ColorGradient({1, 0.45f, 0.1f, 1}, {0.8f, 0, 0, 0}), where);
            fire->BlueColor = ReadGradient(
                s, "BlueColor", zv::ColorGradient({0.3f, 0.7f, 1, 1}, {0.1f, 0.2f, 0.9f, 0}), where);
            // Without a "spread" object the fire gets no collider, SpreadActive stays false and
            // the burn is never passed on.
            if (auto spread = s.find("spread"); spread != s.end() && spread->is_object()) {
                const std::string layer = UnitTemplate::Read<std::string>(*spread, "layer", "Enemy", where);
                const int id = zv::Physics2D::NameToLayer(layer);
                if (id < 0) zv::Log::WarningF("{}: unknown layer \"{}\"", where, layer);
                // NameToLayer gives a negative id for an unknown name; layer 0 takes its place
                // after the warning.
                root.SetLayer(id < 0 ? 0 : id);
                auto* area = root.AddComponent<zv::CircleCollider2D>(
                    UnitTemplate::Read<float>(*spread, "radius", 60.0f, where));
                area->SetIsTrigger(true);
                // It only meets monsters' bodies and hurt boxes: a query trigger, reporting in
                // the bodies' turn as a trigger on a body would.
                area->SetUseQuery(true, true);
                // Starts switched off, because an enabled collider is what SpreadActive reads as
                // spreading.
                area->SetEnabled(false);
                fire->Collider = area;
            }
        },
        std::move(settings));
}

zv::PrefabId BurningParticles::RegisterFromContent(std::string_view path) {
    // A path already registered is returned without reading the file again.
    if (zv::PrefabId id = zv::Prefabs::Find(path)) return id;
    if (path.empty()) return {};
    std::optional<Json> doc = zv::Content::LoadJson(path);
    if (!doc || !doc->is_object()) {
        zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "BurningParticles", path));
        // Every unit asks when it is made: the missing fire is reported once, and the units
        // get a fire that shows nothing and never spreads.
        return RegisterTemplate(std::string(path), Json::object());
    }
    return RegisterTemplate(std::string(path), std::move(*doc));
}

void BurningParticles::Awake() {
    if (!Particle) Particle = Owner().GetComponentInChildren<zv::ParticleSystemComponent>(true);
    // Room for a handful of neighbours, so that ordinary crowding does not allocate during play.
    m_Bodies.reserve(8);
}

void BurningParticles::InitData() {
    const RunData* run = RunData::Instance();
    // This only ever switches spreading off; a run with the effect still needs ActivateSpread. No
    // run at all counts as no effect.
    if (!run || run->Effects.GetInt(EffectKey::burning_spread) <= 0) DeactivateSpread();
}

bool BurningParticles::IsEligible(const Unit& unit) const {
    return !unit.IsDead && &unit != m_Unit.Get() && !unit.BurningData;
}

void BurningParticles::OnUpdate() {
    if (!SpreadActive() || !BurningData || BurningData->Spread <= 0 || m_Bodies.empty()) return;
    // Must be known before the loop, since IsEligible compares against it to leave out the burning
    // unit itself.
    if (!m_Unit) m_Unit = Owner().GetComponentInParent<Unit>();
    for (const zv::Ref<Unit>& body : m_Bodies) {
        Unit* unit = body.Get();
        if (!unit || !IsEligible(*unit)) continue;
        // Lowered before the burn is handed over, so the receiver gets the reduced count. With 3
        // charges the neighbour receives 2 and this fire drops to 0; with 1 the neighbour burns
        // but cannot pass it on.
        BurningData->Spread = std::max(0, BurningData->Spread - 1);
        // The receiver takes its own copies of what it is given.
        unit->ApplyBurning(*BurningData);
        // The remaining charges have moved to the receiver. Zero here makes the check at the top
        // stop this fire from spreading again until it gets a new burn.
        BurningData->Spread = 0;
        return;
    }
}

void BurningParticles::OnTriggerEnter2D(zv::Collider2D* self, zv::Collider2D* other) {
    if (self != Collider.Get() || !other) return;
    Unit* unit = other->Owner().GetComponentInParent<Unit>();
    // Added without looking for an earlier entry, because each collider that enters has its own
    // exit to match.
    if (unit && !unit->IsDead) m_Bodies.emplace_back(unit);
}

void BurningParticles::OnTriggerExit2D(zv::Collider2D* self, zv::Collider2D* other) {
    if (self != Collider.Get()) return;
    if (!other) {
        // A destroyed collider cannot be told apart: drop whatever is gone.
        std::erase_if(m_Bodies, [](const zv::Ref<Unit>& u) { return !u; });
        return;
    }
    const Unit* unit = other->Owner().GetComponentInParent<Unit>();
    if (!unit) return;
    auto it = std::find_if(m_Bodies.begin(), m_Bodies.end(),
                           [unit](const zv::Ref<Unit>& u) { return u.Get() == unit; });
    // Removes one entry only: a unit with two colliders inside stays listed until the second has
    // left as well. A unit that was dead on entering is not found, and nothing happens.
    if (it != m_Bodies.end()) m_Bodies.erase(it);
}

void BurningParticles::ActivateSpread() {
    if (auto* c = Collider.Get()) c->SetEnabled(true);
}

void BurningParticles::DeactivateSpread() {
    // The list of bodies is left alone; OnUpdate ignores it while the collider is off.
    if (auto* c = Collider.Get()) c->SetEnabled(false);
}

bool BurningParticles::SpreadActive() const {
    const auto* c = Collider.Get();
    return c && c->Enabled();
}

void BurningParticles::StartEmitting() {
    // Records the request even when there is no particle system to play.
    m_Emitting = true;
    if (auto* p = Particle.Get()) p->System().Play();
    UpdateColor();
}

void BurningParticles::StopEmitting() {
    m_Emitting = false;
    if (auto* p = Particle.Get()) p->System().Stop();
}

void BurningParticles::UpdateColor() {
    auto* p = Particle.Get();
    // The colour comes from the stored burn, so BurningData has to be set before StartEmitting for
    // the fire to start in the right one.
    if (!p || !BurningData) return;
    if (BurningData->BurningType == BurningType::ENGINEERING)
        p->System().SetColorOverLifetime(BlueColor);
    else if (BurningData->BurningType == BurningType::ELEMENTAL)
        p->System().SetColorOverLifetime(RedColor);
}
