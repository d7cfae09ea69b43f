#pragma once
#include <vector>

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
    // follows its resizes and backend changes, and shows nothing once it is destroyed. The
    // interface's draw pass renders it first, at the image's size in window pixels.
    void SetCameraTexture(CameraTexture* source);
    // The raw images showing a camera texture (order not kept).
    static const std::vector<RawImage*>& CameraViews();
    CameraTexture* GetCameraTexture() const { return m_Camera.Get(); }
    Rect UvRect() const { return m_Uv; }
    void SetUvRect(Rect uv);

    void Draw(UiDrawContext& ctx) override;
    float PreferredSize(int axis) const override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void OnDestroy() override;

private:
    void Listed(bool listed);
    int m_ViewIndex = -1;
};

} // namespace zv
