/*
 * Draws a curtain that closes through a noise mask as the factor rises from 0 to 1. Draw skips the
 * mask at both ends, with nothing at 0 and a plain quad at 1. In between it fills a small texture
 * on the CPU and stretches it over the element. The texture keeps the key it was written under, so
 * its pixels are remade only when the factor step or the mask height changes. The same factor
 * decides whether HitTest can succeed.
 */
#include "engine/ui/effects/UiTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/effects/UiEffectGraphic.h"
#include "engine/ui/effects/UiEffectTexture.h"

namespace zv {

namespace {

constexpr int MASK_WIDTH = 72;
// Width of the soft edge in noise units; it is also a divisor in Draw, so it must stay above 0.
constexpr float EDGE = 0.08f;

} // namespace

UiTransition::UiTransition() : m_Mask(std::make_unique<UiEffectTexture>()) {
    SetColor(Color::Black());
}

UiTransition::~UiTransition() = default;

UiTransition* UiTransition::Create(std::string name) {
    UiCanvas* canvas = UiCanvas::Create(std::move(name));
    canvas->SetSortOrder(CURTAIN_SORT_ORDER);
    GameObject* obj = RectTransform::CreateElement("Curtain", &canvas->Owner().GetTransform());
    RectTransform::Of(*obj)->Stretch();
    return obj->AddComponent<UiTransition>();
}

void UiTransition::Draw(UiDrawContext& ctx) {
    if (m_Factor <= 0) return;
    Color c = DrawColor(ctx.GroupAlpha);
    if (m_Factor >= 1) {
        UiDraw::Quad(ctx.Target, ctx.ToScreen, ctx.Local, nullptr, nullptr, c);
        return;
    }
    int step = int(std::lround(m_Factor * 64.0f));
    const Rect& r = ctx.Local;
    // The height follows the element's shape: 1920 by 1080 gives 72 * 0.5625 = 40.5, rounded to 41
    // rows. The inner max guards against a zero width.
    int h = std::clamp(int(std::lround(MASK_WIDTH * (r.h / std::max(r.w, 1.0f)))), 1, 512);
    // A step is at most 64 and fits below bit 8, so step and height cannot overlap. The colour is
    // not in the key because it is applied when the mask is drawn.
    std::uint64_t key = std::uint64_t(step) | (std::uint64_t(h) << 8);
    if (m_Mask->Key() != key) {
        float f = float(step) / 64.0f;
        // Covered where the noise lies under the factor, with a short ramp at the edge; the
        // ramp is spread so 0 leaves nothing and 1 everything.
        float cut = f * (1 + EDGE);
        std::uint8_t* p = m_Mask->Write(MASK_WIDTH, h, key);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < MASK_WIDTH; ++x, p += 4) {
                // The pattern keeps its cells square whatever the screen's shape.
                float n = UiEffectMath::Noise((float(x) + 0.5f) / MASK_WIDTH, (float(y) + 0.5f) / MASK_WIDTH);
                // At factor 0.5 the cut is 0.54: noise up to 0.46 is fully covered, 0.5 about
                // half, 0.54 and above is clear.
                float a = Clamp01((cut - n) / EDGE);
                p[0] = p[1] = p[2] = 255;
                p[3] = std::uint8_t(std::lround(a * 255.0f));
            }
        }
    }
    m_Mask->Draw(ctx.Target, ctx.ToScreen, ctx.Local, nullptr, c);
}

bool UiTransition::HitTest(Vec2 local) const {
    return m_Factor > 0 && UiGraphic::HitTest(local);
}

UiBehaviour* UiTransition::CloneTo(GameObject& dst) const {
    return CloneAs<UiTransition>(dst);
}

// The mask is not a setting: each curtain makes its own in the constructor.
void UiTransition::CopySettings(const UiBehaviour& from) {
    UiGraphic::CopySettings(from);
    static_cast<UiTransitionSettings&>(*this) = static_cast<const UiTransition&>(from);
}

bool UiTransition::SameSettings(const UiBehaviour& other) const {
    if (!UiGraphic::SameSettings(other)) return false;
    const UiTransitionSettings& mine = *this;
    const UiTransitionSettings& theirs = static_cast<const UiTransition&>(other);
    return mine == theirs;
}

} // namespace zv
