/*
 * Loads particle settings from JSON and runs an emitter whose births and deaths are computed from
 * exact times instead of frame steps. Play opens a cycle with a burst; Update then walks through
 * the rate births and cycle ends that fall inside the step, retires expired particles and sends
 * the stopped notice once emission is over and the ring is empty. Live particles sit in a ring
 * starting at m_Head, with birth times and drawing data sharing the same slots. Positions and
 * colours are derived from age when asked for, so Update moves nothing.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace zv {
namespace {

// A looping cycle far shorter than a frame would otherwise run a long chain in one Update.
constexpr int MAX_CYCLES_PER_UPDATE = 256;

// Writes `out` only after all four entries prove to be numbers.
bool ReadColor(const nlohmann::ordered_json& v, Color& out) {
    if (!v.is_array() || v.size() != 4) return false;
    for (const auto& c : v)
        if (!c.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    return true;
}

} // namespace

bool ParticleSettings::FromJson(const nlohmann::ordered_json& doc, std::string_view source,
                                ParticleSettings& out) {
    if (!doc.is_object()) {
        Log::ErrorF("{}: particle settings must be a JSON object", source);
        return false;
    }
    // Edits a copy, so a failure leaves `out` untouched, and absent keys keep whatever `out` held
    // on entry.
    ParticleSettings s = out;
    bool ok = true;
    auto number = [&](const char* key, float& field) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (it->is_number())
            field = it->get<float>();
        else
            ok = false;
    };
    auto integer = [&](const char* key, int& field) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (it->is_number())
            field = static_cast<int>(it->get<double>());
        else
            ok = false;
    };
    number("duration", s.Duration);
    number("lifetime", s.StartLifetime);
    number("speed", s.StartSpeed);
    number("size", s.StartSize);
    number("rate", s.RateOverTime);
    number("angle", s.ShapeAngle);
    number("radius", s.ShapeRadius);
    integer("burst", s.BurstCount);
    integer("maxParticles", s.MaxParticles);
    if (auto it = doc.find("looping"); it != doc.end()) {
        if (it->is_boolean())
            s.Looping = it->get<bool>();
        else
            ok = false;
    }
    if (auto it = doc.find("texture"); it != doc.end()) {
        if (it->is_string())
            s.Texture = it->get<std::string>();
        else
            ok = false;
    }
    if (auto it = doc.find("color"); it != doc.end() && !ReadColor(*it, s.StartColor)) ok = false;
    if (auto it = doc.find("colorOverLifetime"); it != doc.end()) {
        GradientKey keys[ColorGradient::MAX_KEYS];
        std::size_t n = 0;
        // Checking the size up front keeps n within the fixed `keys` array below.
        if (!it->is_array() || it->empty() || it->size() > ColorGradient::MAX_KEYS) {
            ok = false;
        } else {
            for (const auto& k : *it) {
                if (!k.is_array() || k.size() != 5 ||
                    !std::all_of(k.begin(), k.end(), [](auto& v) { return v.is_number(); })) {
                    ok = false;
                    break;
                }
                keys[n++] = {k[0].get<float>(),
                             {k[1].get<float>(), k[2].get<float>(), k[3].get<float>(), k[4].get<float>()}};
            }
            if (ok) {
                s.ColorOverLifetime.SetKeys(std::span<const GradientKey>(keys, n));
                s.ColorOverLifetimeEnabled = true;
            }
        }
    }
    if (!ok) {
        Log::ErrorF("{}: particle settings hold a value of the wrong kind", source);
        return false;
    }
    // Written as !(x >= 0) so that NaN is rejected along with negative values.
    if (!(s.Duration >= 0) || !(s.StartLifetime >= 0) || !(s.RateOverTime >= 0) || s.BurstCount < 0 ||
        s.MaxParticles < 0) {
        Log::ErrorF("{}: particle settings hold a negative duration, lifetime, rate, burst or size", source);
        return false;
    }
    out = std::move(s);
    return true;
}

ParticleSystem::ParticleSystem(ParticleSettings settings, std::uint64_t seed)
    : m_Random(static_cast<std::mt19937::result_type>(seed)) {
    SetSettings(settings);
}

ParticleSystem::~ParticleSystem() {
    m_Shared->Alive = false;
}

void ParticleSystem::SetSettings(const ParticleSettings& settings) {
    m_Settings = settings;
    m_Settings.MaxParticles = std::max(0, m_Settings.MaxParticles);
    m_Settings.BurstCount = std::max(0, m_Settings.BurstCount);
    // With an unchanged MaxParticles the live particles stay, and from then on they age against
    // the new StartLifetime.
    if (m_Births.size() != static_cast<std::size_t>(m_Settings.MaxParticles)) {
        m_Births.assign(static_cast<std::size_t>(m_Settings.MaxParticles), 0.0);
        m_Particles.assign(static_cast<std::size_t>(m_Settings.MaxParticles), Particle{});
        m_Head = 0;
        m_Count = 0;
    }
}

void ParticleSystem::SetColorOverLifetime(const ColorGradient& gradient) {
    m_Settings.ColorOverLifetime = gradient;
    m_Settings.ColorOverLifetimeEnabled = true;
}

void ParticleSystem::SetSimulateParticles(bool on) {
    if (on && !m_Simulate) {
        // Particles born while nobody drew get a plain start at the emitter.
        for (std::size_t i = 0; i < m_Count; ++i) {
            // While simulation was off Emit recorded only birth times, so these slots may hold
            // data from earlier particles. Zero velocity keeps them at the emitter until they die.
            Particle& p = m_Particles[Index(i)];
            p = {m_LocalPosition, {}, m_Settings.StartSize, m_Settings.StartColor};
        }
    }
    m_Simulate = on;
}

void ParticleSystem::Play() {
    // Particles left from a stopped run do not block a new start; they play out beside the new
    // ones.
    if (m_Emitting) return;
    m_Emitting = true;
    m_Alive = true;
    m_CycleStart = m_Now;
    m_RateEmitted = 0;
    Burst(m_Now);
}

void ParticleSystem::Stop(bool clear) {
    // m_Alive stays set, so the next Update can still find the system empty and send the notice.
    m_Emitting = false;
    if (clear) m_Count = 0;
}

void ParticleSystem::Reset() {
    m_Emitting = false;
    // Clearing this makes Update return at once, which is what holds back the notice.
    m_Alive = false;
    m_Count = 0;
}

void ParticleSystem::Burst(double at) {
    // Frees the slots of particles whose life ends by this moment, so the burst can use them.
    KillUntil(at);
    for (int i = 0; i < m_Settings.BurstCount; ++i)
        Emit(at);
}

void ParticleSystem::Emit(double birth) {
    // A full ring drops the birth. With MaxParticles 0 this also returns before the modulo by zero
    // below.
    if (m_Count >= m_Births.size()) return;
    // First free slot after the newest particle: head 98 with 5 alive in a ring of 100 gives slot
    // 3.
    const std::size_t slot = (m_Head + m_Count) % m_Births.size();
    m_Births[slot] = birth;
    ++m_Count;
    if (!m_Simulate) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The random part runs from -0.5 to 0.5, so a ShapeAngle of 30 spreads births 15 degrees to
    // either side.
    const float angle = (m_LocalRotation + (unit(m_Random) - 0.5f) * m_Settings.ShapeAngle) * DEG2RAD;
    // Angle 0 points up at (0, 1), and 90 degrees points to (-1, 0).
    const Vec2 dir{-std::sin(angle), std::cos(angle)};
    Vec2 offset;
    if (m_Settings.ShapeRadius > 0) {
        const float a = unit(m_Random) * 6.2831853f;
        // The square root spreads births evenly over the disc's area; a plain random radius would
        // crowd the centre. A draw of 0.25 lands at half the radius.
        const float r = std::sqrt(unit(m_Random)) * m_Settings.ShapeRadius;
        offset = {std::cos(a) * r, std::sin(a) * r};
    }
    m_Particles[slot] = {m_LocalPosition + offset, dir * m_Settings.StartSpeed, m_Settings.StartSize,
                         m_Settings.StartColor};
}

void ParticleSystem::KillUntil(double time) {
    const double life = m_Settings.StartLifetime;
    // Looks only at the head, which relies on births being queued oldest first and sharing one
    // lifetime. A particle born at 2 with lifetime 1 is gone at exactly 3.
    while (m_Count > 0 && m_Births[m_Head] + life <= time) {
        m_Head = (m_Head + 1) % m_Births.size();
        --m_Count;
    }
}

void ParticleSystem::Update(float dt) {
    if (!m_Alive) return;
    // A negative or NaN step counts as zero, so time never runs backwards.
    const double end = m_Now + (dt > 0 ? dt : 0.0f);
    const double rate = m_Settings.RateOverTime;
    // If the limit is reached, m_CycleStart still lies behind the clock and the next Update
    // carries on from there.
    for (int cycle = 0; m_Emitting && cycle < MAX_CYCLES_PER_UPDATE; ++cycle) {
        const double cycleEnd = m_CycleStart + m_Settings.Duration;
        const double until = std::min(end, cycleEnd);
        if (rate > 0) {
            for (;;) {
                // Worked out from the count instead of summed up, so rounding does not build up
                // and frame length does not shift births. At rate 10 they fall 0.1, 0.2, 0.3
                // seconds into the cycle.
                const double birth = m_CycleStart + static_cast<double>(m_RateEmitted + 1) / rate;
                if (birth > until) break;
                ++m_RateEmitted;
                // Deaths due by this birth come first, or a full ring would drop a particle that
                // has room.
                KillUntil(birth);
                Emit(birth);
            }
        }
        if (end < cycleEnd) break;
        // A looping cycle of zero length would restart at the same instant over and over, so it
        // ends like a single one.
        if (m_Settings.Looping && m_Settings.Duration > 0) {
            // The next cycle starts at the exact end of this one, not at the end of the frame.
            // With Duration 1, a step from 0 to 2.5 bursts at 1 and 2 and then emits for the
            // remaining half second.
            m_CycleStart = cycleEnd;
            m_RateEmitted = 0;
            Burst(cycleEnd);
            continue;
        }
        m_Emitting = false;
    }
    m_Now = end;
    KillUntil(end);
    if (m_Emitting || m_Count > 0) return;
    // Cleared before the notice, so a handler that calls Play() leaves the system running.
    m_Alive = false;
    // This copy keeps the event alive if a handler destroys the system during the call; no member
    // may be touched after Invoke.
    const std::shared_ptr<Shared> shared = m_Shared;
    shared->Stopped.Invoke(*this);
}

Vec2 ParticleSystem::PositionOf(std::size_t i) const {
    const Particle& p = m_Particles[Index(i)];
    return p.Origin + p.Velocity * AgeOf(i);
}

Color ParticleSystem::ColorOf(std::size_t i) const {
    const Particle& p = m_Particles[Index(i)];
    if (!m_Settings.ColorOverLifetimeEnabled) return p.Tint;
    const float life = m_Settings.StartLifetime;
    // A zero lifetime would divide by zero, so it takes the ramp's end. Age 0.5 of a 2 second life
    // reads the ramp at 0.25.
    const Color g = m_Settings.ColorOverLifetime.Evaluate(life > 0 ? AgeOf(i) / life : 1.0f);
    return {p.Tint.r * g.r, p.Tint.g * g.g, p.Tint.b * g.b, p.Tint.a * g.a};
}

} // namespace zv
