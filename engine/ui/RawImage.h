#pragma once
#include "engine/ui/UiGraphic.h"

namespace zv {

class Texture;

// A texture shown as it is, through a UV rectangle (0..1, top-left origin): a sprite's
// texture region, or any texture the game hands over.
class RawImage : public UiGraphic {
public:
    const Texture* GetTexture() const { return m_Texture; }
    void SetTexture(const Texture* texture) { m_Texture = texture; }
    Rect UvRect() const { return m_Uv; }
    void SetUvRect(Rect uv) { m_Uv = uv; }

    void Draw(UiDrawContext& ctx) override;
    float PreferredSize(int axis) const override;
    UiBehaviour* CloneTo(GameObject& dst) const override;

private:
    const Texture* m_Texture = nullptr;
    Rect m_Uv{0, 0, 1, 1};
};

} // namespace zv
