#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiGraphic.h"

namespace zv {

class CameraTexture;
class Texture;

// What a raw image is set up with.
struct RawImageSettings {
    const Texture* m_Texture = nullptr;
    Ref<CameraTexture> m_Camera;
    Rect m_Uv{0, 0, 1, 1};

    bool operator==(const RawImageSettings&) const = default;
};

// A texture shown as it is, through a UV rectangle (0..1, top-left origin): a sprite's
// texture region, a render target, or what a camera texture renders.
class RawImage : public UiGraphic, protected RawImageSettings {
public:
    // The texture drawn: the camera texture's current target when one is set, else the
    // texture handed over.
    const Texture* GetTexture() const;
    // Shows this texture (a camera texture set before is dropped).
    void SetTexture(const Texture* texture);
    // Shows what the camera texture renders. Its target is read at each draw, so the image
    // follows its resizes and backend changes, and shows nothing once it is destroyed.
    void SetCameraTexture(CameraTexture* source);
    CameraTexture* GetCameraTexture() const { return m_Camera.Get(); }
    Rect UvRect() const { return m_Uv; }
    void SetUvRect(Rect uv) { m_Uv = uv; }

    void Draw(UiDrawContext& ctx) override;
    float PreferredSize(int axis) const override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
};

} // namespace zv
