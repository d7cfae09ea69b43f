#pragma once
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {

class Renderer;

// What a graphic is handed to draw itself: the element's local space to screen pixels,
// its local rectangle and the alpha of the canvas groups above it.
struct UiDrawContext {
    Renderer& Target;
    const Affine2& ToScreen;
    Rect Local;
    float GroupAlpha = 1;
};

// What every graphic draws with.
struct UiGraphicSettings {
    Color m_Color = Color::White();
    Color m_Tint = Color::White();
    bool m_RaycastTarget = true;

    bool operator==(const UiGraphicSettings&) const = default;
};

// Something an element draws (image, text, ...). One per element. A graphic with
// RaycastTarget on takes pointer events for its element (and the element's parents).
class UiGraphic : public UiBehaviour, protected UiGraphicSettings {
public:
    Color GetColor() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float a) { m_Color.a = a; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }
    // A second colour multiplied in, owned by the control that drives this graphic
    // (hover, pressed, disabled), so the graphic's own colour stays what the game set.
    Color Tint() const { return m_Tint; }
    void SetTint(Color c) { m_Tint = c; }
    // The colour drawn: colour x tint, alpha x group alpha.
    Color DrawColor(float groupAlpha) const;

    virtual void Draw(UiDrawContext& ctx) = 0;
    // Size this graphic would like for layouts (canvas units); negative for none.
    virtual float PreferredSize(int /*axis*/) const { return -1; }
    // Whether a point in local units hits the graphic (the rectangle by default).
    virtual bool HitTest(Vec2 local) const;

    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void CopySettings(const UiBehaviour& from) override;
};

} // namespace zv
