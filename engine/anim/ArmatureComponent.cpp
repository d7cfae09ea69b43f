#include "engine/anim/ArmatureComponent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"

namespace zv {
namespace {
std::vector<ArmatureComponent*>& LiveList() {
    static std::vector<ArmatureComponent*> live;
    return live;
}
} // namespace

ArmatureComponent* ArmatureComponent::Build(GameObject& container, std::string_view cacheName,
                                            ArmatureFlavour flavour, ArmatureFactory& factory,
                                            std::string_view armatureName) {
    std::unique_ptr<Armature> armature = factory.BuildArmature(cacheName, armatureName);
    if (!armature) return nullptr;
    return container.AddComponent<ArmatureComponent>(std::move(armature), flavour, factory);
}

ArmatureComponent::ArmatureComponent(std::unique_ptr<Armature> armature, ArmatureFlavour flavour,
                                     ArmatureFactory& factory)
    : m_Armature(std::move(armature)), m_Flavour(flavour), m_Factory(&factory) {
    // The factory put it on its clock; it rides the clock only while the component is live.
    m_Factory->Clock().Remove(m_Armature.get());
}

ArmatureComponent::~ArmatureComponent() {
    if (m_LiveIndex >= 0) OnDisable();
}

const std::vector<ArmatureComponent*>& ArmatureComponent::Live() {
    return LiveList();
}

void ArmatureComponent::AdvanceClocks() {
    // By index: an armature event may enable or disable components. A clock shared by
    // several components moves only once, on the first of them.
    auto& live = LiveList();
    for (std::size_t i = 0; i < live.size(); ++i)
        live[i]->m_Factory->Clock().AdvanceFrame(Time::FrameCount(), Time::DeltaTime());
}

void ArmatureComponent::OnEnable() {
    m_Factory->Clock().Add(m_Armature.get());
    auto& live = LiveList();
    m_LiveIndex = static_cast<int>(live.size());
    live.push_back(this);
}

void ArmatureComponent::OnDisable() {
    m_Factory->Clock().Remove(m_Armature.get());
    auto& live = LiveList();
    if (m_LiveIndex >= 0) {
        ArmatureComponent* last = live.back();
        live[static_cast<std::size_t>(m_LiveIndex)] = last;
        last->m_LiveIndex = m_LiveIndex;
        live.pop_back();
        m_LiveIndex = -1;
    }
    // With no armature component left (a world reset), the frame count may start over.
    if (live.empty()) m_Factory->Clock().ForgetFrame();
}

void ArmatureComponent::Draw(Renderer& renderer, const Camera2D& camera) {
    if (!renderer.HasBackend() || !m_Armature->Atlas()) return;
    if (m_TextureOwner != &renderer) {
        m_TextureOwner = &renderer;
        m_Texture = renderer.LoadTexture(m_Armature->Atlas()->ImagePath);
    }
    if (!m_Texture) return;
    m_Armature->BuildQuads(m_Quads);
    const Rect viewport = renderer.Viewport();
    const Transform& t = GetTransform();
    for (const ArmatureQuad& q : m_Quads) {
        Vec2 c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = camera.WorldToScreen(t.TransformPoint(Vec3(q.Corners[i])).XY(), viewport);
        // The renderer draws turned rectangles: take the quad's edges for size and turn,
        // and a mirrored quad (negative scale) as a flipped one.
        const Vec2 across = c[1] - c[0];
        const Vec2 down = c[3] - c[0];
        const bool mirrored = across.x * down.y - across.y * down.x < 0;
        const Vec2 right = mirrored ? -across : across;
        const float w = across.Length(), h = down.Length();
        const Vec2 centre = (c[0] + c[2]) * 0.5f;
        const float angle = -std::atan2(right.y, right.x) * RAD2DEG;
        renderer.DrawSprite(m_Texture, &q.Source, Rect{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, angle,
                            mirrored ? Flip::Horizontal : Flip::None, q.Tint);
    }
}

} // namespace zv
