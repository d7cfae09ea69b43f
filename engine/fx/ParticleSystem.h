#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/fx/ColorGradient.h"

namespace zv {

// The authored look and timing of a particle system.
struct ParticleSettings {
    float Duration = 1;      // seconds of emission per cycle
    bool Looping = false;    // a new cycle (with its burst) follows each one; ignored for Duration 0
    float StartLifetime = 1; // seconds every particle lives
    float StartSpeed = 50;   // world units per second
    float StartSize = 10;    // world units
    Color StartColor;
    bool ColorOverLifetimeEnabled = false;
    ColorGradient ColorOverLifetime;
    float RateOverTime = 0; // particles per second while emitting
    int BurstCount = 0;     // particles at the start of each cycle
    int MaxParticles = 100; // room made once; births beyond it are dropped
    float ShapeAngle = 30;  // spread in degrees around the emitter's up
    float ShapeRadius = 0;  // births on a disc of this radius
    std::string Texture;    // sprite path; empty draws plain squares

    // Reads {"duration", "looping", "lifetime", "speed", "size", "color": [r,g,b,a],
    // "colorOverLifetime": [[t,r,g,b,a], ...], "rate", "burst", "maxParticles", "angle",
    // "radius", "texture"}; absent keys keep the defaults. False, with a log line, when malformed.
    static bool FromJson(const nlohmann::ordered_json& doc, std::string_view source, ParticleSettings& out);
};

// A particle system, advanced by Update(dt). Every particle lives StartLifetime seconds, so
// the system knows when the last one dies without moving any: the births and deaths, and so
// the stopped notice, come at the same times whether particles are simulated for drawing or
// not. With simulation off (headless) no particle is placed or coloured. Room for
// MaxParticles is made when the settings are set; Play, Stop and Update allocate nothing.
class ParticleSystem {
public:
    struct Particle {
        Vec2 Origin; // local space, at birth
        Vec2 Velocity;
        float Size = 0;
        Color Tint;
    };

    explicit ParticleSystem(ParticleSettings settings = {}, std::uint64_t seed = 1);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    const ParticleSettings& Settings() const { return m_Settings; }
    // Replaces the settings; a change of MaxParticles clears the live particles.
    void SetSettings(const ParticleSettings& settings);

    // Starts a cycle with its first burst, unless already emitting.
    void Play();
    // Ends emission; live particles play out, or vanish with `clear`. The stopped notice
    // follows at the Update when none is left.
    void Stop(bool clear = false);

    // Back to not playing at once, particles gone, without a stopped notice (an object
    // switched off).
    void Reset();

    bool IsEmitting() const { return m_Emitting; }
    // Emitting, or particles still alive, or a stopped notice still due.
    bool IsAlive() const { return m_Alive; }
    std::size_t ParticleCount() const { return m_Count; }

    // Sent once each time the system has stopped emitting and its last particle has died.
    Event<ParticleSystem&>& Stopped() { return m_Shared->Stopped; }

    int FirstBurstCount() const { return m_Settings.BurstCount; }
    void SetFirstBurstCount(int count) { m_Settings.BurstCount = count > 0 ? count : 0; }
    // Colours of particles born from now on.
    void SetStartColor(Color color) { m_Settings.StartColor = color; }
    void SetColorOverLifetime(const ColorGradient& gradient);

    // The emitter's place and z rotation (degrees) in its owner's space.
    Vec2 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec2 position) { m_LocalPosition = position; }
    float LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(float degrees) { m_LocalRotation = degrees; }

    // Per-particle placement and colour for drawing; off by default.
    bool SimulatesParticles() const { return m_Simulate; }
    void SetSimulateParticles(bool on);

    void Update(float dt);
    // Seconds since the system was made (scaled as Update was given them).
    double Time() const { return m_Now; }

    // Live particle i (0 = oldest) and its state now; only meaningful with simulation on.
    const Particle& ParticleAt(std::size_t i) const { return m_Particles[Index(i)]; }
    Vec2 PositionOf(std::size_t i) const;
    Color ColorOf(std::size_t i) const;
    float AgeOf(std::size_t i) const { return static_cast<float>(m_Now - m_Births[Index(i)]); }

private:
    struct Shared {
        Event<ParticleSystem&> Stopped;
        bool Alive = true;
    };
    std::size_t Index(std::size_t i) const { return (m_Head + i) % m_Births.size(); }
    void Emit(double birth);
    void KillUntil(double time);
    void Burst(double at);

    std::shared_ptr<Shared> m_Shared = std::make_shared<Shared>();
    ParticleSettings m_Settings;
    std::vector<double> m_Births;      // ring, oldest at m_Head
    std::vector<Particle> m_Particles; // ring in step with m_Births while simulating
    std::size_t m_Head = 0;
    std::size_t m_Count = 0;
    double m_Now = 0;
    double m_CycleStart = 0;
    std::int64_t m_RateEmitted = 0; // rate births in this cycle
    bool m_Emitting = false;
    bool m_Alive = false;
    bool m_Simulate = false;
    Vec2 m_LocalPosition;
    float m_LocalRotation = 0;
    std::mt19937 m_Random;
};

} // namespace zv
