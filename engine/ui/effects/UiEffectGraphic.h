#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTypes.h"

namespace zv {

class SpriteImage;
class UiEffectTexture;

// Base of the interface effects (shadow, colour, dissolve, shine). An element draws one
// graphic, so an effect put on an element stands in for the element's graphic (its
// target) and draws it with something added or changed. Effects stack: a second one wraps
// the first. The target keeps its own settings (colour, sprite, fill), which the game
// reads and tweens as before; pointer hits and layout sizes are the target's.
//
// Add an effect after the graphic; one added before it (or a graphic replaced later) is
// linked in at the effect's next update. Removing or disabling the effect hands the
// element back to its target.
class UiEffectGraphic : public UiGraphic {
public:
    // The graphic drawn through this effect (an Image, a Text, another effect), or nullptr.
    UiGraphic* Target() const { return m_Target.Get(); }
    // The first non-effect graphic below the chain of effects.
    UiGraphic* BaseTarget() const;

    void Draw(UiDrawContext& ctx) final;
    float PreferredSize(int axis) const override;
    bool HitTest(Vec2 local) const override;
    unsigned Hooks() const override { return HookUpdate; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // Per-frame work of the effect (animations); the link is checked before.
    virtual void Tick() {}
    virtual void DrawEffect(UiDrawContext& ctx, UiGraphic& target) = 0;

    // Draws the target with this effect's colour and the tint its control set multiplied
    // into the target's tint (so a button that drives the effect still highlights).
    void DrawTarget(UiGraphic& target, UiDrawContext& ctx);
    // Draws the target with its colour and tint replaced for this one draw.
    void DrawTargetColored(UiGraphic& target, UiDrawContext& ctx, Color color, Color tint);

    // The picture the base target shows, as CPU pixels: an Image's sprite (its sub-rectangle
    // when atlased) or a RawImage's texture region. False for plain colours, texts, camera
    // textures and missing files. Looked up again only when the sprite or texture changes.
    struct Picture {
        const SpriteImage* Image = nullptr;
        int X = 0, Y = 0, W = 0, H = 0;
    };
    bool FindPicture(Picture& out);
    // Draws the base target the way it draws itself (simple, or filled from a side), with
    // the baked copy in place of its picture. `source` is the copied region's rectangle in
    // the copy. False when the target is drawn some other way (radial fill, text), which
    // the caller then draws unbaked.
    bool DrawBaked(UiDrawContext& ctx, UiGraphic& target, UiEffectTexture& copy, Color color);

private:
    void Attach();
    void Detach();
    bool InChain() const;

    Ref<UiGraphic> m_Target;
    // Change detection for FindPicture.
    UiSprite m_LastSprite;
    const void* m_LastTexture = nullptr;
    Rect m_LastUv;
    unsigned m_LastGeneration = ~0u;
    Picture m_Picture;
    bool m_HasPicture = false;
    bool m_PictureKnown = false;
};

// Effect math shared by the effects and their tests.
namespace UiEffectMath {
// Grey-scale by luminance, mixed by amount (0: unchanged, 1: fully grey).
Color Grey(Color c, float amount);
void GreyPixels(const std::uint8_t* src, int srcPitch, int w, int h, float amount, std::uint8_t* dst);
// The seeded noise pattern (made once) sampled at u, v in 0..1 (tiles), value 0..1.
float Noise(float u, float v);
// Dissolve of one pixel: factor 0 keeps it, 1 removes it; the band of width `softness`
// ahead of the cut is mixed towards rgb x edge colour. Alpha out is 0 where cut.
void DissolvePixels(const std::uint8_t* src, int srcPitch, int w, int h, float factor, float softness,
                    Color edge, std::uint8_t* dst);
} // namespace UiEffectMath

} // namespace zv
