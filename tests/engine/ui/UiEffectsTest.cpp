#include <array>
#include <vector>

#include "engine/app/HeadlessDriver.h"
#include "engine/ui/effects/UiColorEffect.h"
#include "engine/ui/effects/UiDissolve.h"
#include "engine/ui/effects/UiShadow.h"
#include "engine/ui/effects/UiShine.h"
#include "engine/ui/effects/UiTransition.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "tests/engine/ui/UiAssetFixture.h"

namespace zv::test {
namespace {

class UiEffects : public UiAssetTest {
protected:
    // A canvas and one image of the given size at a canvas point.
    Image* MakeImage(Vec2 at, Vec2 size, Color color, const char* sprite = nullptr) {
        if (!m_Canvas) m_Canvas = UiCanvas::Create("Canvas");
        Image* img = UiDefaultControls::CreateImage(&m_Canvas->GetTransform(), "Image", size, color);
        img->GetRectTransform().SetAnchoredPosition(at);
        if (sprite) img->SetSprite(sprite);
        return img;
    }
    Rgba PixelAt(Vec2 canvasPoint) const {
        Vec2 p = ScreenOf(*m_Canvas, canvasPoint);
        return Pixel(int(p.x), int(p.y));
    }
    // Share of the pixels inside a canvas rectangle that differ from the background colour.
    double CoveredShare(Rect canvasRect, Rgba background) const {
        int covered = 0, total = 0;
        for (float y = canvasRect.y + 2; y < canvasRect.y + canvasRect.h - 2; y += 4)
            for (float x = canvasRect.x + 2; x < canvasRect.x + canvasRect.w - 2; x += 4) {
                ++total;
                if (!Near(PixelAt({x, y}), background, 10)) ++covered;
            }
        return double(covered) / double(total);
    }
    UiCanvas* m_Canvas = nullptr;
};

std::vector<std::uint8_t> Solid(int w, int h, std::array<std::uint8_t, 4> c) {
    std::vector<std::uint8_t> p(std::size_t(w * h * 4));
    for (std::size_t i = 0; i < p.size(); i += 4)
        std::copy(c.begin(), c.end(), p.begin() + std::ptrdiff_t(i));
    return p;
}

TEST(UiEffectMathTest, GreyMixesByLuminanceAndKeepsAlpha) {
    struct Case {
        Color in;
        float amount;
        Color out;
    };
    const Case cases[] = {
        {{1, 0, 0, 0.5f}, 1, {0.299f, 0.299f, 0.299f, 0.5f}},
        {{1, 0, 0, 1}, 0, {1, 0, 0, 1}},
        {{0, 0, 1, 1}, 0.5f, {0.057f, 0.057f, 0.557f, 1}},
        {{1, 1, 1, 1}, 1, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Color g = UiEffectMath::Grey(c.in, c.amount);
        EXPECT_NEAR(g.r, c.out.r, 1e-3f);
        EXPECT_NEAR(g.g, c.out.g, 1e-3f);
        EXPECT_NEAR(g.b, c.out.b, 1e-3f);
        EXPECT_FLOAT_EQ(g.a, c.out.a);
    }
    // Bytes agree with the colour form: blue (40, 90, 230) goes to 91 grey.
    auto src = Solid(2, 2, {40, 90, 230, 200});
    std::vector<std::uint8_t> dst(src.size());
    UiEffectMath::GreyPixels(src.data(), 8, 2, 2, 1, dst.data());
    EXPECT_EQ(dst[0], 91);
    EXPECT_EQ(dst[1], 91);
    EXPECT_EQ(dst[2], 91);
    EXPECT_EQ(dst[3], 200);
}

TEST(UiEffectMathTest, DissolveRemovesMoreAsTheFactorGrowsAndTintsTheEdge) {
    const int n = 64;
    auto src = Solid(n, n, {255, 255, 255, 255});
    auto at = [&](float factor) {
        std::vector<std::uint8_t> d(src.size());
        UiEffectMath::DissolvePixels(src.data(), n * 4, n, n, factor, 0.85f, {0, 0.627f, 1, 1}, d.data());
        return d;
    };
    EXPECT_EQ(at(0), src); // untouched
    auto all = at(1);
    for (std::size_t i = 3; i < all.size(); i += 4)
        ASSERT_EQ(all[i], 0) << "pixel " << i / 4;

    auto third = at(0.3f), half = at(0.5f), most = at(0.8f);
    int cut3 = 0, cut5 = 0, cut8 = 0, edge = 0, regrown = 0;
    for (std::size_t i = 0; i < src.size(); i += 4) {
        cut3 += third[i + 3] == 0;
        cut5 += half[i + 3] == 0;
        cut8 += most[i + 3] == 0;
        regrown += third[i + 3] == 0 && half[i + 3] != 0; // once gone, gone for good
        if (half[i + 3] != 0 && half[i] < 200) {
            ++edge;
            EXPECT_GT(half[i + 2], half[i]) << "the edge leans to the edge colour (blue)";
        }
    }
    EXPECT_EQ(regrown, 0);
    EXPECT_LT(cut3, cut5);
    EXPECT_LT(cut5, cut8);
    EXPECT_GT(cut5, n * n / 5);
    EXPECT_LT(cut5, n * n * 4 / 5);
    EXPECT_GT(edge, 0);
    // The pattern tiles, so any picture size samples it whole.
    EXPECT_EQ(UiEffectMath::Noise(0.3f, 0.7f), UiEffectMath::Noise(1.3f, 0.7f)); // tiles
}

// Effects stand in for the element's graphic and hand it back, in any order of adding and
// removing, and follow a graphic that arrives after them.
TEST_F(UiEffects, EffectsWrapTheGraphicAndHandItBack) {
    Image* img = MakeImage({0, 0}, {100, 100}, Color::White());
    RectTransform& rt = img->GetRectTransform();
    auto* shadow = img->Owner().AddComponent<UiShadow>();
    EXPECT_EQ(rt.Graphic(), shadow);
    EXPECT_EQ(shadow->Target(), img);
    auto* grey = img->Owner().AddComponent<UiColorEffect>();
    EXPECT_EQ(rt.Graphic(), grey);
    EXPECT_EQ(grey->Target(), shadow);
    EXPECT_EQ(grey->BaseTarget(), img);

    GameObject::DestroyImmediate(shadow); // the inner one leaves: the outer takes its target
    EXPECT_EQ(rt.Graphic(), grey);
    EXPECT_EQ(grey->Target(), img);
    grey->SetEnabled(false);
    EXPECT_EQ(rt.Graphic(), img);
    grey->SetEnabled(true);
    EXPECT_EQ(rt.Graphic(), grey);

    // Pointer hits are the target's: with its input off the element takes none.
    Vec2 centre = ScreenOf(*m_Canvas, {0, 0});
    EXPECT_EQ(UiSystem::Raycast(centre), grey);
    img->SetRaycastTarget(false);
    UiSystem::MarkDirty();
    EXPECT_EQ(UiSystem::Raycast(centre), nullptr);

    // An effect added before its graphic links up at its next update.
    GameObject* bare = RectTransform::CreateElement("Bare", &m_Canvas->GetTransform());
    auto* dissolve = bare->AddComponent<UiDissolve>();
    Image* late = bare->AddComponent<Image>();
    EXPECT_EQ(RectTransform::Of(*bare)->Graphic(), late);
    Frame();
    EXPECT_EQ(RectTransform::Of(*bare)->Graphic(), dissolve);
    EXPECT_EQ(dissolve->Target(), late);
    // Its graphic destroyed, the element has none rather than a dangling one.
    GameObject::DestroyImmediate(late);
    Frame();
    EXPECT_EQ(RectTransform::Of(*bare)->Graphic(), nullptr);
}

TEST_F(UiEffects, ShadowDrawsAnOffsetCopyUnderTheGraphic) {
    Offscreen();
    Image* img = MakeImage({0, 0}, {100, 100}, {1, 0, 0, 1});
    auto* shadow = img->Owner().AddComponent<UiShadow>();
    shadow->SetEffectDistance({40, -40});
    shadow->SetEffectColor({0, 0, 1, 1});
    Draw(Color::White());
    EXPECT_TRUE(Near(PixelAt({0, 0}), {255, 0, 0, 255}));    // the graphic over its shadow
    EXPECT_TRUE(Near(PixelAt({70, -70}), {0, 0, 255, 255})); // only the shadow reaches here
    EXPECT_TRUE(Near(PixelAt({-70, 70}), {255, 255, 255, 255}));
    // The game's colour is untouched by the shadow's draw.
    EXPECT_EQ(img->GetColor(), (Color{1, 0, 0, 1}));

    // Tweened back to zero distance, the shadow hides under the graphic.
    shadow->SetEffectDistance({0, 0});
    Draw(Color::White());
    EXPECT_TRUE(Near(PixelAt({70, -70}), {255, 255, 255, 255}));
}

TEST_F(UiEffects, GreyScaleTurnsPicturesAndColoursGreyAndBack) {
    Offscreen();
    Image* badge = MakeImage({-100, 0}, {128, 128}, Color::White(), "sprites/badge.png");
    Image* plain = MakeImage({100, 0}, {100, 100}, {1, 0, 0, 1});
    auto* g1 = badge->Owner().AddComponent<UiColorEffect>();
    auto* g2 = plain->Owner().AddComponent<UiColorEffect>();
    Draw();
    EXPECT_TRUE(Near(PixelAt({-100, 0}), {40, 90, 230, 255})) << "off: unchanged";
    g1->SetGreyScale(true);
    g2->SetGreyScale(true);
    Draw();
    EXPECT_TRUE(Near(PixelAt({-100, 0}), {91, 91, 91, 255})) << "the blue core in grey";
    EXPECT_TRUE(Near(PixelAt({100, 0}), {76, 76, 76, 255})) << "red in grey";
    // The badge's corners stay transparent in the grey copy.
    EXPECT_TRUE(Near(PixelAt({-100 + 62, 62}), {0, 0, 0, 255}));
    g1->SetGreyScale(false);
    Draw();
    EXPECT_TRUE(Near(PixelAt({-100, 0}), {40, 90, 230, 255}));

    // A filled image keeps its fill through the grey copy.
    g1->SetGreyScale(true);
    badge->SetType(Image::ImageType::Filled);
    badge->SetFillAmount(0.5f);
    Draw();
    EXPECT_TRUE(Near(PixelAt({-100 - 20, 0}), {91, 91, 91, 255}));
    EXPECT_TRUE(Near(PixelAt({-100 + 20, 0}), {0, 0, 0, 255}));
}

TEST_F(UiEffects, DissolvePlaysOnceAfterItsDelay) {
    Image* img = MakeImage({0, 0}, {100, 100}, Color::White());
    auto* d = img->Owner().AddComponent<UiDissolve>();
    d->Delay = 0.6f;
    d->Duration = 1.0f;
    d->SetFactor(0.7f);
    d->Play();
    EXPECT_EQ(d->Factor(), 0); // from the start
    struct Step {
        int frames;
        float factor;
        bool playing;
    };
    // 0.5 s: still waiting; 1.1 s: half way; 1.7 s: done, and it stays done.
    const Step steps[] = {{30, 0.0f, true}, {36, 0.5f, true}, {36, 1.0f, false}, {60, 1.0f, false}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.frames; ++i)
            Frame();
        EXPECT_NEAR(d->Factor(), s.factor, 0.02f);
        EXPECT_EQ(d->IsPlaying(), s.playing);
    }
}

TEST_F(UiEffects, DissolvedPanelShowsLessAsTheFactorGrows) {
    Offscreen();
    Image* img = MakeImage({0, 0}, {300, 200}, Color::White(), "sprites/panel.png");
    auto* d = img->Owner().AddComponent<UiDissolve>();
    const Rect area{-150, -100, 300, 200};
    const Rgba black{0, 0, 0, 255};
    d->SetFactor(0);
    Draw();
    EXPECT_GT(CoveredShare(area, black), 0.99);
    d->SetFactor(0.5f);
    Draw();
    double half = CoveredShare(area, black);
    EXPECT_GT(half, 0.2);
    EXPECT_LT(half, 0.8);
    d->SetFactor(1);
    Draw();
    EXPECT_EQ(CoveredShare(area, black), 0.0);
}

TEST_F(UiEffects, ShineBandSweepsAndLoops) {
    Offscreen();
    Image* img = MakeImage({0, 0}, {200, 60}, {0, 0, 0, 1});
    auto* shine = img->Owner().AddComponent<UiShine>();
    shine->Duration = 1;
    shine->Rotation = 0;
    shine->ShineColor = {1, 1, 1, 1};
    shine->Loop = true;
    for (int i = 0; i < 30; ++i)
        Frame(); // half way through the first sweep
    EXPECT_NEAR(shine->Location(), 0.5f, 0.02f);
    Draw(Color::Black());
    EXPECT_TRUE(Near(PixelAt({0, 0}), {255, 255, 255, 255})) << "the band is in the middle";
    EXPECT_TRUE(Near(PixelAt({-90, 0}), {0, 0, 0, 255}));
    for (int i = 0; i < 45; ++i)
        Frame(); // 1.25 s: the second sweep has begun
    EXPECT_NEAR(shine->Location(), 0.25f, 0.02f);
    EXPECT_TRUE(shine->IsPlaying());
    shine->Loop = false;
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FALSE(shine->IsPlaying());
}

TEST_F(UiEffects, CurtainCoversByItsFactor) {
    Offscreen();
    m_Canvas = UiCanvas::Create("Canvas");
    UiTransition* curtain = UiTransition::Create();
    curtain->SetColor({1, 1, 1, 1});
    const Rect area{-300, -540, 600, 1080};
    const Rgba black{0, 0, 0, 255};
    struct Case {
        float factor;
        double low, high;
    };
    for (Case c : {Case{0, 0, 0}, Case{0.5f, 0.3, 0.7}, Case{1, 1, 1}}) {
        curtain->SetFactor(c.factor);
        Draw();
        double share = CoveredShare(area, black);
        EXPECT_GE(share, c.low) << c.factor;
        EXPECT_LE(share, c.high) << c.factor;
    }
}

// The loading curtain stops every press while it is not open and lets them through at 0.
TEST_F(UiEffects, CurtainBlocksInputUnlessOpen) {
    m_Canvas = UiCanvas::Create("Canvas");
    UiEventSystem::Create();
    Button* button = UiDefaultControls::CreateButton(&m_Canvas->GetTransform(), "Play", "play");
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    UiTransition* curtain = UiTransition::Create();
    Vec2 at = ScreenOf(*m_Canvas, {0, 0});

    HeadlessDriver driver;
    curtain->SetFactor(1);
    driver.ScriptTap(0, at);
    driver.RunFrames(4);
    EXPECT_EQ(clicks, 0);
    curtain->SetFactor(0.05f);
    driver.ScriptTap(4, at);
    driver.RunFrames(4);
    EXPECT_EQ(clicks, 0);
    curtain->SetFactor(0);
    driver.ScriptTap(8, at);
    driver.RunFrames(4);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace zv::test
