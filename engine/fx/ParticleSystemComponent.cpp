/*
 * Keeps a registry of enabled particle components and paints their particles as squares centred on
 * their screen positions. Enabling adds a component to the registry and disabling takes it out,
 * while Update advances the simulation and Draw turns its results into renderer calls.
 */
#include "engine/fx/ParticleSystemComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"

namespace zv {
namespace {
std::vector<ParticleSystemComponent*>& LiveList() {
    static std::vector<ParticleSystemComponent*> live;
    return live;
}
} // namespace

ParticleSystemComponent::ParticleSystemComponent(const ParticleSettings& settings) : m_System(settings) {}

const std::vector<ParticleSystemComponent*>& ParticleSystemComponent::Live() {
    return LiveList();
}

void ParticleSystemComponent::OnEnable() {
    auto& live = LiveList();
    m_LiveIndex = static_cast<int>(live.size());
    live.push_back(this);
}

// Removal takes constant time: the last entry moves into the vacated slot and learns its new
// index, so registry order changes. With three entries, removing index 0 puts entry 2 there and
// leaves two. If this is the last entry it overwrites itself, so the index must become -1 only
// afterwards.
void ParticleSystemComponent::OnDisable() {
    m_System.Reset();
    auto& live = LiveList();
    if (m_LiveIndex >= 0) {
        ParticleSystemComponent* last = live.back();
        live[static_cast<std::size_t>(m_LiveIndex)] = last;
        last->m_LiveIndex = m_LiveIndex;
        live.pop_back();
        m_LiveIndex = -1;
    }
}

void ParticleSystemComponent::Update() {
    m_System.Update(Time::DeltaTime());
}

void ParticleSystemComponent::Draw(Renderer& renderer, const Camera2D& camera) {
    if (!renderer.HasBackend()) return;
    m_System.SetSimulateParticles(true);
    const std::string& path = m_System.Settings().Texture;
    // The texture is looked up once per renderer; a null one selects the plain squares below.
    if (m_TextureOwner != &renderer) {
        m_TextureOwner = &renderer;
        m_Texture = path.empty() ? nullptr : renderer.LoadTexture(path);
    }
    const Rect viewport = renderer.Viewport();
    const float ppu = camera.PixelsPerUnit(viewport);
    const Transform& t = GetTransform();
    const Vec3 s = t.LocalScale();
    for (std::size_t i = 0; i < m_System.ParticleCount(); ++i) {
        const Vec2 at = camera.WorldToScreen(t.TransformPoint(Vec3(m_System.PositionOf(i))).XY(), viewport);
        // The scale's sign is dropped so a mirrored object keeps a positive size: 0.5 units at 100
        // pixels per unit and scale -2 gives 100 pixels.
        const float size = m_System.ParticleAt(i).Size * ppu * (s.x < 0 ? -s.x : s.x);
        const Rect dst{at.x - size * 0.5f, at.y - size * 0.5f, size, size};
        const Color c = m_System.ColorOf(i);
        if (m_Texture)
            renderer.DrawSprite(m_Texture, nullptr, dst, 0.0f, Flip::None, c);
        else
            renderer.FillRect(dst, c);
    }
}

} // namespace zv
