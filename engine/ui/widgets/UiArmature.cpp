/*
 * Draws an armature's slot quads as sprites inside the interface. On each draw the pose is built
 * into a reused list of quads, their corners are taken to the screen, and each quad is reduced to
 * the centre, size, angle and flip that the renderer accepts. The texture is kept per renderer.
 */
#include "engine/ui/widgets/UiArmature.h"

#include <cmath>

#include "engine/anim/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace zv {

void UiArmature::Awake() {
    UiGraphic::Awake();
    SetRaycastTarget(false);
}

ArmatureComponent* UiArmature::Source() const {
    ArmatureComponent* a = Owner().GetComponent<ArmatureComponent>();
    return a && a->Flavour() == ArmatureFlavour::Ui ? a : nullptr;
}

UiArmature* UiArmature::Attach(ArmatureComponent& armature) {
    GameObject& o = armature.Owner();
    // Looked up before the graphic check, because an attached UiArmature is itself a graphic and
    // would otherwise make a second call return nullptr.
    if (UiArmature* existing = o.GetComponent<UiArmature>()) return existing;
    RectTransform* rect = RectTransform::Of(o);
    if (!rect || rect->Graphic()) return nullptr;
    return o.AddComponent<UiArmature>();
}

void UiArmature::Draw(UiDrawContext& ctx) {
    ArmatureComponent* source = Source();
    if (!source || !source->Enabled()) return;
    Armature& armature = source->GetArmature();
    const AtlasData* atlas = armature.Atlas();
    Renderer& r = ctx.Target;
    if (!atlas || !r.HasBackend()) return;
    // Loads once per renderer; a failed load is also remembered and not repeated until the
    // renderer changes.
    if (m_TextureOwner != &r) {
        m_TextureOwner = &r;
        m_Texture = r.LoadTexture(atlas->ImagePath);
    }
    if (!m_Texture) return;
    const Color tint = DrawColor(ctx.GroupAlpha);
    if (tint.a <= 0) return;
    armature.BuildQuads(m_Quads);
    for (const ArmatureQuad& q : m_Quads) {
        Vec2 c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = ctx.ToScreen.Apply(q.Corners[i]);
        // The renderer draws turned rectangles: the quad's edges give size and turn, and a
        // quad mirrored on screen is drawn flipped.
        const Vec2 across = c[1] - c[0];
        const Vec2 down = c[3] - c[0];
        // The cross product's sign tells the handedness: across (10,0) and down (0,20) give 200,
        // not mirrored; across (-10,0) gives -200, so right becomes (10,0), the angle 0 and the
        // flip does the mirroring.
        const bool mirrored = across.x * down.y - across.y * down.x < 0;
        const Vec2 right = mirrored ? -across : across;
        const float w = across.Length(), h = down.Length();
        // An edge this short has no usable direction.
        if (w < 1e-4f || h < 1e-4f) continue;
        const Vec2 centre = (c[0] + c[2]) * 0.5f;
        const float angle = -std::atan2(right.y, right.x) * RAD2DEG;
        const Color color{q.Tint.r * tint.r, q.Tint.g * tint.g, q.Tint.b * tint.b, q.Tint.a * tint.a};
        r.DrawSprite(m_Texture, &q.Source, Rect{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, angle,
                     mirrored ? Flip::Horizontal : Flip::None, color);
    }
}

UiBehaviour* UiArmature::CloneTo(GameObject& dst) const {
    return CloneAs<UiArmature>(dst);
}

} // namespace zv
