/*
 * Renders small scenes offscreen and checks the resulting pixels, together with the renderer's
 * counts of items and draw calls. Make puts a sprite object into the scene, Draw clears the frame
 * and has a WorldRenderer collect and paint what is there, and PixelAt or ReadFrame reads the
 * result. Nothing hands the sprites to the WorldRenderer; it finds them itself, so a test that
 * loops over cases has to empty the scene between them. Frames and counts describe the latest
 * draw, so they must be read before the next one.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "tests/engine/render/WorldFixture.h"

namespace zv {
namespace {

using test::Near;
using test::Rgba;

constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba GREEN{0, 255, 0, 255};
constexpr Rgba BLUE{0, 0, 255, 255};
constexpr Rgba BLACK{0, 0, 0, 255};

// A 100 x 100 frame showing one world unit per pixel, the world origin at pixel (50, 50).
class SpriteRendererTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_TRUE(m_Renderer.CreateOffscreen(100, 100));
        // Size is half the height of the view: 50 units above and below the centre fill the 100
        // pixels.
        m_Camera.Size = 50;
        WriteSolid("red.png", 20, 20, RED);
        WriteSolid("green.png", 20, 20, GREEN);
        WriteSolid("blue.png", 20, 20, BLUE);
        WritePng("halves.png", 20, 20, RED, BLUE);
    }
    // One pixel per unit makes a 20 x 20 picture 20 units wide, so with its centre pivot it
    // reaches 10 pixels to each side of its object. At the origin it covers pixels 40 to 59 both
    // ways.
    SpriteRenderer* Make(const char* sprite, Vec2 at, const char* layer = "Default", int order = 0) {
        GameObject* o = GameObject::Create(sprite);
        o->GetTransform().SetPosition(Vec3(at));
        auto* s = o->AddComponent<SpriteRenderer>(sprite);
        s->SetPixelsPerUnit(1);
        s->SetSortingLayerName(layer);
        s->SetSortingOrder(order);
        return s;
    }
    // The frame is cleared to black first, so a pixel that no sprite covers reads as BLACK.
    void Draw(WorldRenderer& world) {
        m_Renderer.BeginFrame(Color::Black());
        world.DrawAll(m_Renderer, m_Camera);
    }
    Camera2D m_Camera;
};

TEST_F(SpriteRendererTest, OverlapsDrawByLayerThenOrderThenCreation) {
    struct Case {
        const char* Name;
        const char* LayerA;
        int OrderA;
        const char* LayerB;
        int OrderB;
        Rgba Top; // A is red and made first, B is green
    };
    const Case cases[] = {
        {"same layer and order: the later one on top", "Default", 0, "Default", 0, GREEN},
        {"higher order on top", "Default", 5, "Default", 1, RED},
        {"layer beats order", "Player", -10, "Default", 10, RED},
        {"lower layer under", "Background", 0, "Effect", -3, GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Sprites of the previous case would otherwise still lie at the same spot and could cover
        // this pair.
        ResetObjects();
        Make("red.png", {0, 0}, c.LayerA, c.OrderA);
        Make("green.png", {0, 0}, c.LayerB, c.OrderB);
        WorldRenderer world;
        Draw(world);
        EXPECT_TRUE(Near(PixelAt(50, 50), c.Top)) << PixelAt(50, 50);
    }
}

TEST_F(SpriteRendererTest, PlacesPivotOnTheObjectAndFollowsRotationScaleAndFlip) {
    SpriteRenderer* s = Make("halves.png", {10, 0});
    WorldRenderer world;
    Draw(world);
    // Centre pivot: x 0..20 pixels spans screen 50..70; red left half, blue right half.
    EXPECT_TRUE(Near(PixelAt(53, 50), RED));
    EXPECT_TRUE(Near(PixelAt(67, 50), BLUE));
    EXPECT_TRUE(Near(PixelAt(45, 50), BLACK));

    // The change is made on the live component and must show on the next draw by the same
    // WorldRenderer.
    s->SetFlipX(true);
    Draw(world);
    EXPECT_TRUE(Near(PixelAt(53, 50), BLUE));
    EXPECT_TRUE(Near(PixelAt(67, 50), RED));

    // A quarter turn counter-clockwise puts the picture's left (red) half at the bottom.
    s->SetFlipX(false);
    // The turn is about the pivot, which sits at screen (60, 50), so the two halves now lie below
    // and above that point.
    s->GetTransform().SetLocalRotationZ(90);
    Draw(world);
    EXPECT_TRUE(Near(PixelAt(60, 57), RED)) << PixelAt(60, 57);
    EXPECT_TRUE(Near(PixelAt(60, 43), BLUE)) << PixelAt(60, 43);

    // Pivot at the picture's top-left corner and double scale: 40 x 40 pixels right and down.
    s->GetTransform().SetLocalRotationZ(0);
    s->GetTransform().SetLocalScale({2, 2, 1});
    // The pivot is given in picture pixels from the top-left corner. The object stays at screen
    // (60, 50), so the picture now spans 60..100 across and 50..90 down, red up to 80 and blue
    // after it.
    s->SetPivot({0, 0});
    Draw(world);
    EXPECT_TRUE(Near(PixelAt(62, 52), RED));
    EXPECT_TRUE(Near(PixelAt(98, 88), BLUE));
    EXPECT_TRUE(Near(PixelAt(58, 48), BLACK));
}

TEST_F(SpriteRendererTest, ColourMultipliesAndAlphaBlends) {
    SpriteRenderer* s = Make("halves.png", {0, 0});
    // Half alpha over the black frame leaves half of the red: 255 * 0.5 is about 128.
    s->SetColor({1, 1, 1, 0.5f});
    WorldRenderer world;
    Draw(world);
    EXPECT_TRUE(Near(PixelAt(45, 50), Rgba{128, 0, 0, 255}, 4)) << PixelAt(45, 50);
    // Each channel is multiplied, so a zero red factor turns the red half black while the blue
    // half keeps its full value.
    s->SetColor({0, 1, 1, 1});
    Draw(world);
    EXPECT_TRUE(Near(PixelAt(45, 50), BLACK));
    EXPECT_TRUE(Near(PixelAt(55, 50), BLUE));
}

TEST_F(SpriteRendererTest, MaterialFlashOutlineAndGrey) {
    SpriteRenderer* s = Make("red.png", {0, 0});
    WorldRenderer world;
    struct Case {
        const char* Name;
        float Flash;
        float Grey;
        Rgba Centre;
    };
    // Flash reaches full strength at 0.5, so 0.25 mixes half white into red: green and blue rise
    // from 0 to about 128. Grey weighs red at about 0.3, and 0.3 * 255 gives 77.
    const Case cases[] = {
        {"plain", 0, 0, RED},
        {"half the flash range is fully white", 0.5f, 0, {255, 255, 255, 255}},
        {"a quarter is halfway to white", 0.25f, 0, {255, 128, 128, 255}},
        {"full grey is the red's luminance", 0, 1, {77, 77, 77, 255}},
        {"flash goes over grey", 0.5f, 1, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both values are set for every case, zeros included, because the material keeps what the
        // previous case left in it.
        s->GetMaterial().SetFloat("_hint_range", c.Flash);
        s->GetMaterial().SetFloat(Material::GreyId(), c.Grey);
        Draw(world);
        EXPECT_TRUE(Near(PixelAt(50, 50), c.Centre, 4)) << PixelAt(50, 50);
        EXPECT_TRUE(Near(PixelAt(38, 50), BLACK)) << "nothing drawn beside the sprite";
    }

    // The last case leaves full flash and full grey behind; without this the centre could not be
    // red again below.
    s->GetMaterial().Clear();
    s->GetMaterial().SetColor("_lineColor", {1, 1, 0, 1});
    Draw(world);
    // The outline hugs the shape from outside; the picture itself is unchanged.
    EXPECT_TRUE(Near(PixelAt(39, 50), Rgba{255, 255, 0, 255})) << PixelAt(39, 50);
    // This pixel touches the sprite only diagonally, so the outline has to go round the corners as
    // well as along the sides.
    EXPECT_TRUE(Near(PixelAt(60, 60), Rgba{255, 255, 0, 255})) << PixelAt(60, 60);
    EXPECT_TRUE(Near(PixelAt(50, 50), RED));
    // Four pixels out from the edge at 40, which bounds the outline's width to three.
    EXPECT_TRUE(Near(PixelAt(36, 50), BLACK));
}

TEST_F(SpriteRendererTest, BatchingDrawsTheSamePictureWithFewerCalls) {
    // The seed is fixed, and both frames are drawn from the one scene built here, so they can be
    // compared byte for byte.
    Random random(11);
    const char* sprites[] = {"red.png", "green.png", "blue.png", "halves.png"};
    const char* layers[] = {"Background", "Default", "Player"};
    // Centres lie up to 55 units out, yet a sprite reaches at least 10 units from its centre, past
    // the frame's edge at 50. All 300 therefore stay in view, and some can be cut by the edge.
    for (int i = 0; i < 300; ++i) {
        SpriteRenderer* s =
            Make(sprites[random.Range(0, 4)], {random.Range(-55.0f, 55.0f), random.Range(-55.0f, 55.0f)},
                 layers[random.Range(0, 3)], random.Range(-2, 3));
        if (i % 3 == 0) s->GetTransform().SetLocalRotationZ(random.Range(0.0f, 360.0f));
        if (i % 5 == 0) s->SetFlipX(true);
        // Translucent sprites make the blending order visible: a batch that moved one sprite past
        // another it overlaps would change the pixels.
        s->SetColor({1, 1, 1, random.Range(0.3f, 1.0f)});
        if (i % 17 == 0) s->GetMaterial().SetFloat(Material::FlashId(), 0.3f);
    }
    WorldRenderer world;
    Draw(world);
    // The pixels and the call count are both taken now, since the second draw replaces them.
    const auto batched = ReadFrame();
    const int batchedCalls = world.LastSpriteDrawCalls();

    world.Batch().SetBatching(false);
    Draw(world);
    const auto single = ReadFrame();
    ASSERT_EQ(batched.size(), single.size());
    EXPECT_TRUE(batched == single) << "the batched frame differs from one drawn quad by quad";
    // There are 300 sprites, so the count passes 300 only when some of them take more than one
    // call. The flash is set on 18 of them (0, 17, ... 289).
    EXPECT_GT(world.LastSpriteDrawCalls(), 300);
    EXPECT_LT(batchedCalls, world.LastSpriteDrawCalls());
}

TEST_F(SpriteRendererTest, OneCallPerRunOfTheSameTextureInDrawingOrder) {
    struct Case {
        std::vector<const char*> Sprites; // drawn in this order (rising sort order)
        int Calls;
    };
    // A batch ends where the texture changes. Red, green, red needs three calls for two textures,
    // because joining the reds would move one of them past the green it overlaps.
    const Case cases[] = {
        {{"red.png", "red.png", "red.png"}, 1},
        {{"red.png", "red.png", "green.png", "green.png"}, 2},
        {{"red.png", "green.png", "red.png"}, 3},
    };
    for (const Case& c : cases) {
        ResetObjects();
        // The sort order rises with i: three sprites get -3, -2 and -1. Steps of 5 pixels keep the
        // 20-pixel sprites overlapping.
        for (std::size_t i = 0; i < c.Sprites.size(); ++i)
            Make(c.Sprites[i], {float(i) * 5, 0}, "Default", int(c.Sprites.size() - i) * -1);
        WorldRenderer world;
        Draw(world);
        EXPECT_EQ(world.LastSpriteDrawCalls(), c.Calls) << c.Sprites.size() << " sprites";
        EXPECT_EQ(world.LastItemCount(), int(c.Sprites.size()));
    }
}

TEST_F(SpriteRendererTest, OffscreenAndHiddenSpritesAreLeftOut) {
    // Its left edge is at 490, far beyond the view's right edge at 50.
    Make("red.png", {500, 0});
    Make("green.png", {0, 0})->SetEnabled(false);
    GameObject* parent = GameObject::Create("parent");
    SpriteRenderer* child = Make("blue.png", {0, 0});
    child->GetTransform().SetParent(&parent->GetTransform());
    Make("blue.png", {20, 0})->GetTransform().SetParent(&parent->GetTransform());
    WorldRenderer world;
    Draw(world);
    EXPECT_EQ(world.LastItemCount(), 2);
    EXPECT_TRUE(Near(PixelAt(50, 50), BLUE));

    SpriteRenderer::SetEnabledInChildren(*parent, false);
    Draw(world);
    EXPECT_EQ(world.LastItemCount(), 0);
    // Black here also shows that the disabled green sprite at the same spot was not drawn.
    EXPECT_TRUE(Near(PixelAt(50, 50), BLACK));
    SpriteRenderer::SetEnabledInChildren(*parent, true);
    Draw(world);
    // Only the two children return; the green sprite is not under the parent and stays disabled.
    EXPECT_EQ(world.LastItemCount(), 2);
}

// Without a backend nothing is collected or drawn, and the sprite's metadata still holds.
TEST_F(SpriteRendererTest, HeadlessRunsKeepMetadataAndWorldCorners) {
    m_Renderer.DetachBackend();
    WriteSolid("weapons/axe.png", 40, 24, RED);
    SpriteRenderer* s = Make("weapons/axe", {100, 50});
    ASSERT_NE(s->Image(), nullptr) << "the .png is added to a bare path";
    s->SetPixelsPerUnit(SpriteRenderer::DEFAULT_PIXELS_PER_UNIT);
    EXPECT_EQ(s->SpriteSize(), Vec2(40, 24));
    EXPECT_EQ(s->Pivot(), Vec2(20, 12));
    // From (30, 20) the 40 x 24 picture has just 10 x 4 pixels left, so the size is cut while the
    // corner stays.
    s->SetRect({30, 20, 50, 50});
    EXPECT_EQ(s->SpriteRect(), (Rect{30, 20, 10, 4})) << "the rect is clamped to the picture";
    // The whole picture has to be back before the corners are measured.
    s->SetRect({0, 0, 40, 24});
    s->GetTransform().SetLocalScale({2, 1, 1});
    Vec2 c[4];
    // The corners start at the top left, and c[2] is the bottom right. World y grows upwards, so
    // the top is 50 + 12 / 4 = 53 and the bottom 47; across, 100 - 2 * 20 / 4 = 90.
    ASSERT_TRUE(s->WorldCorners(c));
    // 40 pixels at 4 per unit, doubled: 20 units wide; 24 pixels: 6 units tall.
    EXPECT_FLOAT_EQ(c[0].x, 90);
    EXPECT_FLOAT_EQ(c[0].y, 53);
    EXPECT_FLOAT_EQ(c[2].x, 110);
    EXPECT_FLOAT_EQ(c[2].y, 47);

    WorldRenderer world;
    world.DrawAll(m_Renderer, m_Camera);
    EXPECT_EQ(world.LastItemCount(), 0);
}

TEST_F(SpriteRendererTest, MissingSpritesAndUnknownLayersAreReportedOnce) {
    // The capture has to exist before the first Make, which already loads the sprite and sets the
    // layer.
    Log::Capture capture;
    SpriteRenderer* s = Make("nothing_here.png", {0, 0}, "Sky");
    // Repeats the same bad sprite and layer names, so the counts below would be 2 if each use were
    // reported.
    Make("nothing_here.png", {0, 0}, "Sky");
    EXPECT_EQ(s->Image(), nullptr);
    EXPECT_FALSE(s->SetSprite("../outside"));
    EXPECT_EQ(s->SortingLayerName(), "Default");
    EXPECT_EQ(capture.Count("Sprite not found or not an image: nothing_here.png"), 1u);
    EXPECT_EQ(capture.Count("Unknown sorting layer \"Sky\", drawn on the default layer"), 1u);
    WorldRenderer world;
    Draw(world);
    // Both renderers are enabled and in view, but without an image they are not collected.
    EXPECT_EQ(world.LastItemCount(), 0);
}

TEST_F(SpriteRendererTest, VignetteDarkensTheEdgesMoreAsTheMultiplierFalls) {
    // The picture covers the whole frame in white, so darkening can come only from the vignette.
    WriteSolid("white.png", 100, 100, {255, 255, 255, 255});
    Make("white.png", {0, 0});
    WorldRenderer world;
    // This is the world's own vignette, drawn as part of DrawAll, so changes made through the
    // reference show on the next Draw.
    ScreenVignette& v = world.Vignette();
    v.SetEnabled(true);
    v.GetMaterial().SetColor(ScreenVignette::ColorId(), {0, 0, 0, 1});
    v.GetMaterial().SetFloat("_multiplier", 0.8f);
    Draw(world);
    // The side sample is the middle of the left edge, which darkens later than the corner as the
    // multiplier falls.
    const Rgba centre = PixelAt(50, 50), corner = PixelAt(1, 1), side = PixelAt(1, 50);
    EXPECT_TRUE(Near(centre, {255, 255, 255, 255}));
    EXPECT_LT(corner.r, 60) << corner;
    EXPECT_TRUE(Near(side, {255, 255, 255, 255})) << "at 0.8 only the corners darken: " << side;

    v.GetMaterial().SetFloat("_multiplier", 0.3f);
    Draw(world);
    EXPECT_LT(PixelAt(1, 50).r, 200) << PixelAt(1, 50);
    EXPECT_TRUE(Near(PixelAt(50, 50), {255, 255, 255, 255}));

    v.SetEnabled(false);
    Draw(world);
    EXPECT_TRUE(Near(PixelAt(1, 1), {255, 255, 255, 255}));
}

// The offscreen surface takes the vignette by a path of its own: it must shade as SDL's own
// triangles do (drawn here into a render target, which SDL's renderer fills itself), within
// three levels of a channel (the two interpolate the corners' alpha a little differently).
TEST_F(SpriteRendererTest, TheStraightVignetteShadesAsSdlsOwnTriangles) {
    struct Case {
        float Multiplier;
        Color Edge;
    };
    const Case cases[] = {
        {0.8f, {0.35f, 0.0f, 0.0f, 0.85f}}, {0.3f, {0.1f, 0.5f, 0.9f, 1.0f}}, {0.0f, {1, 1, 1, 0.4f}}};
    const Color backdrop{0.4f, 0.6f, 0.2f, 1.0f};
    ASSERT_TRUE(m_Renderer.CreateOffscreen(320, 480));
    // The target has the same size as the offscreen surface, so the two frames can be compared
    // byte by byte.
    const Texture* target = m_Renderer.CreateRenderTarget(320, 480);
    ASSERT_NE(target, nullptr);
    for (const Case& c : cases) {
        ScreenVignette v;
        v.SetEnabled(true);
        v.GetMaterial().SetFloat(ScreenVignette::MultiplierId(), c.Multiplier);
        v.GetMaterial().SetColor(ScreenVignette::ColorId(), c.Edge);
        m_Renderer.BeginFrame(backdrop);
        ASSERT_TRUE(m_Renderer.SetRenderTarget(target));
        // BeginFrame cleared the offscreen surface; the target is a separate picture and needs the
        // same backdrop before it is drawn on.
        m_Renderer.Clear(backdrop);
        v.Draw(m_Renderer);
        const auto sdl = ReadFrame();
        // Drawing goes back to the offscreen surface, which still holds the plain backdrop from
        // BeginFrame.
        ASSERT_TRUE(m_Renderer.SetRenderTarget(nullptr));
        v.Draw(m_Renderer);
        const auto straight = ReadFrame();
        ASSERT_EQ(sdl.size(), straight.size());
        int worst = 0, shaded = 0;
        for (std::size_t i = 0; i < sdl.size(); ++i) {
            worst = std::max(worst, std::abs(int(sdl[i]) - int(straight[i])));
            // Counts pixels by their red byte, where the backdrop is 0.4 * 255 = 102, so that two
            // unshaded frames cannot pass as equal. The limit of 8 has little room: in the first
            // case the edge red is 89 at alpha 0.85, which moves the backdrop by 11 at most.
            if (i % 4 == 0 && std::abs(int(straight[i]) - 102) > 8) ++shaded;
        }
        EXPECT_LE(worst, 3) << "multiplier " << c.Multiplier;
        EXPECT_GT(shaded, 100) << "multiplier " << c.Multiplier;
    }
    m_Renderer.ReleaseRenderTarget(target);
}

} // namespace
} // namespace zv
