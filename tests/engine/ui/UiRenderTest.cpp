/*
 * Draws canvases through a HeadlessDriver, captures a frame as a PNG and checks its pixels:
 * letterboxing, viewport clipping, radial fills and inline icons. The tests share one path: build
 * the canvas, enable frames at a window size, set UiRenderer::DrawAll as the draw callback, ask
 * for frame 0, run one frame, then load the picture into Png. The capture has to be requested
 * before that frame runs, and the file can be read after it. Pictures and generated sprites live
 * in a temporary folder that the fixture provides.
 */
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TempFolder.h"

using namespace zv;
namespace fs = std::filesystem;

namespace {

// A captured frame, read back as RGBA.
class Png {
public:
    // Converts whatever pixel format the file has to four bytes in the order R, G, B, A, which At
    // relies on. If loading or converting fails, m_S stays null, so callers check Ok before they
    // use the size or pixels.
    explicit Png(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            m_S = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    // The object owns the converted surface, so it is to be used in place and not copied.
    ~Png() {
        if (m_S) SDL_FreeSurface(m_S);
    }
    bool Ok() const { return m_S != nullptr; }
    int W() const { return m_S->w; }
    int H() const { return m_S->h; }
    // Rows are pitch bytes apart, which may be more than four times the width. There is no range
    // check: x and y must lie inside the picture.
    SDL_Color At(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(m_S->pixels) + y * m_S->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Alpha is not compared. The tolerance counts per channel, so with the default of 3 a red of
    // 40 accepts 37 to 43.
    bool Is(int x, int y, SDL_Color c, int tol = 3) const {
        SDL_Color a = At(x, y);
        return std::abs(a.r - c.r) <= tol && std::abs(a.g - c.g) <= tol && std::abs(a.b - c.b) <= tol;
    }
    // The right and bottom bounds are exclusive, so (0, 0, W, H) covers the whole picture and 222
    // to 258 is 36 columns.
    int Count(SDL_Color c, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Is(x, y, c);
        return n;
    }

private:
    SDL_Surface* m_S = nullptr;
};

// The four colours differ from one another by far more than the tolerance in at least one channel,
// so a pixel cannot pass for two of them.
constexpr SDL_Color BG{40, 80, 160, 255};
constexpr SDL_Color PARKED{0, 255, 0, 255};
constexpr SDL_Color BAR{90, 0, 90, 255};
constexpr SDL_Color FILL{255, 255, 255, 255};
// The result is fully opaque whatever alpha the SDL colour carries.
constexpr Color ToColor(SDL_Color c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
}

class UiRender : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        m_Dir = zv_test::MakeTempFolder("zv_ui");
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        // The letterbox colour is static and would carry over into later tests.
        UiRenderer::SetLetterboxColor(Color::Black());
        // After a failure the folder is kept, so the captured frames can be looked at.
        if (!HasFailure()) fs::remove_all(m_Dir);
        test::UiTest::TearDown();
    }
    fs::path m_Dir;
};

} // namespace

// A portrait screen in a landscape window: fitted by height, centred, bars at the sides, and
// nothing parked at the usual spots (x 640, x -640, y 10000, (10000, 0)) shows anywhere.
TEST_F(UiRender, LandscapeWindowLetterboxesAndHidesParkedPanels) {
    UiCanvas* canvas = MakeScreen();
    Transform* root = &canvas->GetTransform();
    UiDefaultControls::CreateImage(root, "Background", {640, 1136}, ToColor(BG))
        ->GetRectTransform()
        .Stretch();
    // At x 640 a panel 600 wide covers 340 to 940, just past the canvas edge at 320. In this wide
    // window that is about pixel 759 to 1097, right inside the side bar, so the panel stays hidden
    // only if the bars cover or clip it.
    for (Vec2 park : {Vec2{640, 0}, Vec2{-640, 0}, Vec2{0, 10000}, Vec2{10000, 0}}) {
        Image* p = UiDefaultControls::CreateImage(root, "Parked", {600, 1100}, ToColor(PARKED));
        p->GetRectTransform().SetAnchoredPosition(park);
    }
    // A bar half filled from the left, and a caption in both scripts.
    Image* fill = UiDefaultControls::CreateImage(root, "Fill", {400, 40}, ToColor(FILL));
    fill->GetRectTransform().SetAnchoredPosition({0, -300});
    fill->SetType(Image::ImageType::Filled);
    fill->SetFillAmount(0.5f);
    Text* caption = UiDefaultControls::CreateText(root, "Caption", "生命 Life Ⅲ", {400, 80}, 48);
    caption->SetColor(Color::White());
    caption->GetRectTransform().SetAnchoredPosition({0, 300});
    // A colour of its own tells the bars apart from black pixels that were never drawn.
    UiRenderer::SetLetterboxColor(ToColor(BAR));

    HeadlessDriver driver;
    ASSERT_TRUE(driver.EnableFrames(1136, 640));
    driver.SetDrawCallback([](Renderer& r) { UiRenderer::DrawAll(r); });
    std::string path = (m_Dir / "landscape.png").string();
    driver.CaptureFrame(0, path);
    driver.RunFrames(1);
    Png png(path);
    ASSERT_TRUE(png.Ok());
    ASSERT_EQ(png.W(), 1136);
    // Fitted by height: 640 px for 1136 units, 360.6 px wide, from x = 387.7.
    const float k = 640.0f / 1136.0f;
    // Rounding inwards gives 388 and 748, so both columns belong to the screen area and not to a
    // bar.
    const int left = int(std::ceil((1136 - 640 * k) / 2)), right = int(std::floor((1136 + 640 * k) / 2));
    EXPECT_EQ(png.Count(PARKED, 0, 0, png.W(), png.H()), 0) << "a parked panel shows";
    // The middle of a bar, where a panel parked at 640 to that side would show.
    EXPECT_TRUE(png.Is(left / 2, 320, BAR));
    EXPECT_TRUE(png.Is((right + 1136) / 2, 320, BAR));
    EXPECT_TRUE(png.Is(left + 2, 5, BG));
    EXPECT_TRUE(png.Is(right - 2, 634, BG));
    // Half the fill bar is drawn: its left quarter point is white, its right quarter is not.
    int barY = int(320 + 300 * k);
    // The bar is 400 wide around the centre and its filled half ends at x 568, so the two points
    // lie 100 units to either side of that boundary.
    EXPECT_TRUE(png.Is(int(568 - 100 * k), barY, FILL));
    EXPECT_TRUE(png.Is(int(568 + 100 * k), barY, BG));
    // The caption drew something inside its box and nothing beside it.
    int textY0 = int(320 - 340 * k), textY1 = int(320 - 260 * k);
    // Counts ink as the box's area less its background pixels, so blended glyph edges count too.
    // Both terms cover 225 x 45 pixels here; the limit of 50 is low, as the exact ink depends on
    // the fonts.
    int inBox = (int(400 * k) * (textY1 - textY0)) -
                png.Count(BG, int(568 - 200 * k), textY0, int(568 + 200 * k), textY1);
    EXPECT_GT(inBox, 50);
}

TEST_F(UiRender, ScrollViewportsClipTheirContent) {
    UiCanvas* canvas = MakeScreen();
    UiDefaultControls::CreateImage(&canvas->GetTransform(), "Background", {640, 1136}, ToColor(BG))
        ->GetRectTransform()
        .Stretch();
    ScrollRect* scroll = UiDefaultControls::CreateScrollView(&canvas->GetTransform(), "List", {300, 200});
    // The list's own image takes the background colour, so green can come from the tall child
    // alone.
    scroll->Owner().GetComponent<Image>()->SetColor(ToColor(BG));
    Image* tall = UiDefaultControls::CreateImage(&scroll->Content()->GetTransform(), "Tall", {200, 600},
                                                 ToColor(PARKED));
    // Anchor and pivot at the top make the child hang down from the content's top edge. Unclipped
    // it would reach from y 468 to 1068, so the point at y 700 below would be green.
    tall->GetRectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    tall->GetRectTransform().SetPivot({0.5f, 1});
    HeadlessDriver driver;
    ASSERT_TRUE(driver.EnableFrames(640, 1136));
    driver.SetDrawCallback([](Renderer& r) { UiRenderer::DrawAll(r); });
    std::string path = (m_Dir / "clip.png").string();
    driver.CaptureFrame(0, path);
    driver.RunFrames(1);
    Png png(path);
    ASSERT_TRUE(png.Ok());
    // The 600-unit child shows only inside the 200-unit viewport (y 468..668 on screen).
    EXPECT_TRUE(png.Is(310, 568, PARKED));
    EXPECT_TRUE(png.Is(310, 470, PARKED));
    EXPECT_FALSE(png.Is(310, 700, PARKED));
    // The areas above and below the viewport start two pixels away from its edges, which leaves
    // room for rounding there.
    EXPECT_EQ(png.Count(PARKED, 0, 0, 640, 466), 0);
    EXPECT_EQ(png.Count(PARKED, 0, 670, 640, 1136), 0);
}

// A quarter pie swept clockwise from the top: the upper-right quarter only, for a plain
// colour and for a sprite alike.
TEST_F(UiRender, RadialFillSweepsFromItsOrigin) {
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    // The sprite is made on the spot, so the test needs no game content; IMG_SavePNG returns 0 on
    // success.
    ASSERT_EQ(IMG_SavePNG(white, (m_Dir / "white.png").string().c_str()), 0);
    SDL_FreeSurface(white);

    UiCanvas* canvas = MakeScreen();
    Image* plain =
        UiDefaultControls::CreateImage(&canvas->GetTransform(), "Plain", {200, 200}, ToColor(FILL));
    plain->GetRectTransform().SetAnchoredPosition({-150, 0});
    Image* sprite = UiDefaultControls::CreateImage(&canvas->GetTransform(), "Sprite", {200, 200});
    sprite->GetRectTransform().SetAnchoredPosition({150, 0});
    // The name is relative to the content root, which is pointed at the temporary folder before
    // the first frame is drawn.
    sprite->SetSprite("white.png");
    for (Image* img : {plain, sprite}) {
        img->SetType(Image::ImageType::Filled);
        img->SetFillMethod(Image::FillMethod::Radial360);
        img->FillOrigin = 2; // top
        img->SetFillAmount(0.25f);
    }
    HeadlessDriver driver;
    ASSERT_TRUE(driver.EnableFrames(640, 1136));
    driver.GetRenderer().SetContentRoot(m_Dir.string());
    driver.SetDrawCallback([](Renderer& r) { UiRenderer::DrawAll(r); });
    std::string path = (m_Dir / "radial.png").string();
    driver.CaptureFrame(0, path);
    driver.RunFrames(1);
    Png png(path);
    ASSERT_TRUE(png.Ok());
    for (int cx : {320 - 150, 320 + 150}) {
        const int cy = 568;
        EXPECT_TRUE(png.Is(cx + 50, cy - 50, FILL)) << cx << " upper right";
        // This point is about 84 degrees clockwise from the top, just inside the quarter turn of
        // 90, so a sweep that stops short fails here.
        EXPECT_TRUE(png.Is(cx + 90, cy - 10, FILL)) << cx << " just above the right edge's middle";
        EXPECT_FALSE(png.Is(cx - 50, cy - 50, FILL)) << cx << " upper left";
        EXPECT_FALSE(png.Is(cx + 50, cy + 50, FILL)) << cx << " lower right";
        EXPECT_FALSE(png.Is(cx - 50, cy + 50, FILL)) << cx << " lower left";
        // No seams across the filled quarter.
        EXPECT_EQ(png.Count(FILL, cx + 2, cy - 60, cx + 98, cy - 59), 96) << cx;
    }
}

// The stats panel's "[n]" labels carry an icon inline: one character wide, square.
TEST_F(UiRender, InlineIconsDrawInTheLine) {
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(white, (m_Dir / "icon.png").string().c_str()), 0);
    SDL_FreeSurface(white);
    // The tag's number is an index into this table, so entry 0 is only a filler and the icon sits
    // at 1.
    Text::SetIconTable({UiSprite{}, UiSprite{"icon.png", {}, false}});

    UiCanvas* canvas = MakeScreen();
    Text* t = UiDefaultControls::CreateText(&canvas->GetTransform(), "Stat", "<sprite=1>", {200, 100}, 40);
    // Puts the icon in the box's corner at (220, 518), so its edges are known without measuring
    // the font.
    t->SetAlignment(TextAnchor::UpperLeft);
    HeadlessDriver driver;
    ASSERT_TRUE(driver.EnableFrames(640, 1136));
    driver.GetRenderer().SetContentRoot(m_Dir.string());
    driver.SetDrawCallback([](Renderer& r) { UiRenderer::DrawAll(r); });
    std::string path = (m_Dir / "icon-line.png").string();
    driver.CaptureFrame(0, path);
    driver.RunFrames(1);
    // The table is static. It must last until the frame is drawn, and it is cleared before the
    // assertion below, which could leave the test early.
    Text::SetIconTable({});
    Png png(path);
    ASSERT_TRUE(png.Ok());
    // The text box spans x 220..420, y 518..618; the icon is the 40 x 40 square at its top-left.
    EXPECT_EQ(png.Count(FILL, 222, 520, 258, 556), 36 * 36);
    EXPECT_EQ(png.Count(FILL, 262, 518, 420, 618), 0);
    EXPECT_EQ(png.Count(FILL, 220, 562, 420, 618), 0);
}
