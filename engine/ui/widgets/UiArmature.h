#pragma once
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/ui/UiGraphic.h"

namespace zv {

class ArmatureComponent;
class Texture;

// Draws the interface armature (ArmatureComponent of flavour Ui) of its own element among
// the interface's graphics, in the element's space: one armature unit is one canvas unit
// before the element's scale, y up, the armature's origin at the element's pivot. It takes
// no pointer events by default, so a slot's button under it still gets the clicks.
// Cost per draw: the armature's pose and one sprite per slot quad.
class UiArmature : public UiGraphic {
public:
    // The armature drawn: the element's interface armature, nullptr when it has none.
    ArmatureComponent* Source() const;

    void Draw(UiDrawContext& ctx) override;
    bool HitTest(Vec2) const override { return false; }
    UiBehaviour* CloneTo(GameObject& dst) const override;

    // Adds one to the armature's element when it is an interface element without a graphic
    // of its own; returns the one drawing it (nullptr when it cannot be drawn there).
    static UiArmature* Attach(ArmatureComponent& armature);

protected:
    void Awake() override;

private:
    std::vector<ArmatureQuad> m_Quads; // reused: a steady frame allocates nothing
    const void* m_TextureOwner = nullptr;
    const Texture* m_Texture = nullptr;
};

} // namespace zv
