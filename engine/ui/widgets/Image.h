#pragma once
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTypes.h"

namespace zv {

class Texture;

// What an image is set up with.
struct ImageSettings {
    enum class ImageType : std::uint8_t { Simple, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin = 0;
    bool FillClockwise = true;
    bool PreserveAspect = false;

    UiSprite m_Sprite;
    const Texture* m_Texture = nullptr; // the texture given instead of a sprite (m_Direct)
    bool m_Direct = false;
    ImageType m_Type = ImageType::Simple;
    FillMethod m_Method = FillMethod::Horizontal;
    float m_FillAmount = 1;

    bool operator==(const ImageSettings&) const = default;
};

// A sprite (or a plain colour without one) over the element's rectangle. A filled image
// shows only FillAmount (0..1) of itself: from one side (horizontal, vertical) or as a
// pie swept from an origin (radial; drawn exactly for plain colours, by whole quadrants
// and a staircase edge for sprites).
class Image : public UiGraphic, protected ImageSettings {
public:
    using ImageType = ImageSettings::ImageType;
    using FillMethod = ImageSettings::FillMethod;
    using ImageSettings::FillClockwise;
    using ImageSettings::FillOrigin;
    using ImageSettings::PreserveAspect;

    const UiSprite& Sprite() const { return m_Sprite; }
    void SetSprite(UiSprite sprite);
    void SetSprite(std::string path) { SetSprite(UiSprite{std::move(path), {}, false}); }
    // A texture already loaded (a render target, a shared texture); clears the sprite path.
    void SetTexture(const Texture* texture, const Rect* source = nullptr);

    ImageType Type() const { return m_Type; }
    void SetType(ImageType t) { m_Type = t; }
    FillMethod Method() const { return m_Method; }
    void SetFillMethod(FillMethod m) { m_Method = m; }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount) { m_FillAmount = Clamp01(amount); }

    void Draw(UiDrawContext& ctx) override;
    float PreferredSize(int axis) const override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;

private:
    const Texture* Resolve(Renderer& r);
    void DrawRadial(UiDrawContext& ctx, const Texture* tex, const Rect& src, Color color);

    // The texture the sprite path names, looked up once per renderer.
    const Texture* m_Resolved = nullptr;
    const Renderer* m_ResolvedBy = nullptr;
};

} // namespace zv
