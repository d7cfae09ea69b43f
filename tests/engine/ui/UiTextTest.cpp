/*
 * Exercises the text element from markup to pixels: tags are parsed out of the source, visible
 * characters are counted and revealed over time, and the result is wrapped, aligned and drawn.
 * Parsing, reveal and alignment are read back through the element's own getters, while drawing is
 * checked by counting coloured pixels in an offscreen frame. Tween time moves only when a test
 * calls Update, which makes the reveal steps repeatable. Tests that look up glyphs, draw or
 * measure wrapping skip themselves when there is no font.
 */
#include <string>

#include <SDL.h>

#include "engine/render/Renderer.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace zv;

namespace {
class UiText : public test::UiTest {};
} // namespace

TEST_F(UiText, RichTextTagsStyleAndVanish) {
    UiCanvas* canvas = MakeScreen();
    Text* t = UiDefaultControls::CreateText(&canvas->GetTransform(), "T", "", {400, 100});
    struct Case {
        const char* Source;
        const char* Plain;
        int Visible;
    };
    // Spaces and the sprite's placeholder character count as visible, a line break does not:
    // "line\nnext" holds 9 characters and counts 8. In the bad colour row the opening tag stays as
    // text, 16 characters plus the x, while its closing tag still vanishes.
    const Case cases[] = {
        {"<color=red>Hit</color> 5", "Hit 5", 5},
        {"<color=#28D121>+3</color><color=#FBB20A80>!</color>", "+3!", 3},
        {"<b>FPS</b> 60", "FPS 60", 6},
        {"line\r\nnext", "line\nnext", 8},
        {"<size=30>big</size> small", "big small", 9},
        {"[3]   <sprite=3> Atk", "[3]   \xEF\xBF\xBC Atk", 11},
        {"<colour=red>x", "<colour=red>x", 13},                 // unknown tags stay as written
        {"<color=nocolour>x</color>", "<color=nocolour>x", 17}, // a bad value too
        {"1 < 2 > 0", "1 < 2 > 0", 9},
        {"<color=red>unclosed", "unclosed", 8},
        {"生命 <color=grey>Ⅱ</color>", "生命 Ⅱ", 4},
    };
    for (const Case& c : cases) {
        t->SetText(c.Source);
        EXPECT_EQ(t->PlainText(), c.Plain) << c.Source;
        EXPECT_EQ(t->VisibleCharacterTotal(), c.Visible) << c.Source;
    }
    t->SetRichText(false);
    t->SetText("<b>x</b>");
    EXPECT_EQ(t->PlainText(), "<b>x</b>");
}

// The fonts cover the game's languages and the tier numerals: CJK, Hangul, Cyrillic and the
// numerals in the face texts draw with; Polish and Turkish letters only in the second face.
TEST_F(UiText, ConfiguredFacesCoverTheGamesLanguages) {
    if (!UiFont::HasFont()) GTEST_SKIP() << "no font file on this machine";
    struct Case {
        const char* Sample;
        bool InFirstFace;
    };
    // A false row means that at least one character comes from a later face, not that all of them
    // do.
    const Case cases[] = {
        {"简体中文繁體", true},  {"日本語かなカナ", true},
        {"한국어", true},        {"Русский", true},
        {"Ⅱ Ⅲ Ⅳ Ⅴ Ⅵ", true},     {"Español ñ Français é Deutsch ß Português ã", true},
        {"Zażółć gęślą", false}, {"Türkçe ğış", false},
    };
    for (const Case& c : cases) {
        bool allFirst = true;
        for (char32_t cp : utf8::Decode(c.Sample)) {
            if (cp == ' ') continue;
            int face = UiFont::FaceWithGlyph(cp);
            // A character found in no face would also clear allFirst and so satisfy the false
            // rows, hence the separate check.
            EXPECT_GE(face, 0) << c.Sample << " U+" << std::hex << unsigned(cp);
            allFirst = allFirst && face == 0;
        }
        EXPECT_EQ(allFirst, c.InFirstFace) << c.Sample;
    }
}

TEST_F(UiText, TypewriterRevealsWholeTagsOverItsDuration) {
    UiCanvas* canvas = MakeScreen();
    Text* t = UiDefaultControls::CreateText(&canvas->GetTransform(), "T", "<color=red>AB</color>C<b>D</b>",
                                            {400, 100});
    // Four characters are visible, so each takes 0.25 s and the count is rounded down: 0.26 s
    // gives 1.04, shown as 1, and 0.76 s gives 3.04, shown as 3.
    Tween tw = t->Typewriter(1.0f);
    EXPECT_EQ(t->MaxVisibleCharacters(), 0);
    Tweens::Instance().Update(0.26f, 0.26f);
    EXPECT_EQ(t->MaxVisibleCharacters(), 1);
    Tweens::Instance().Update(0.5f, 0.5f);
    EXPECT_EQ(t->MaxVisibleCharacters(), 3);
    EXPECT_EQ(t->GetText(), "<color=red>AB</color>C<b>D</b>"); // the source is never cut
    // Restart from nothing; stop shows all.
    t->Typewriter(1.0f);
    Tweens::Instance().Update(0.1f, 0.1f);
    EXPECT_EQ(t->MaxVisibleCharacters(), 0);
    // -1 stands for no limit. The update after the stop would bring a limit back if the halted
    // tween were still writing it.
    t->StopTypewriter();
    EXPECT_EQ(t->MaxVisibleCharacters(), -1);
    Tweens::Instance().Update(0.5f, 0.5f);
    EXPECT_EQ(t->MaxVisibleCharacters(), -1);
    t->Typewriter(1.0f);
    // Runs past the full second, so the reveal ends by itself and lifts the limit instead of
    // leaving it at 4.
    Tweens::Instance().Update(1.5f, 1.5f);
    EXPECT_EQ(t->MaxVisibleCharacters(), -1);
    EXPECT_FALSE(tw.IsActive());
}

// What is drawn: only the revealed characters, in their tag's colour.
TEST_F(UiText, RevealedTextDrawsInItsTagColours) {
    if (!UiFont::HasFont()) GTEST_SKIP() << "no font file on this machine";
    UiCanvas* canvas = MakeScreen();
    Text* t = UiDefaultControls::CreateText(&canvas->GetTransform(), "T", "<color=red>WW</color>WW",
                                            {600, 100}, 60);
    t->SetColor(Color::White());
    Renderer r;
    ASSERT_TRUE(r.CreateOffscreen(640, 1136));
    // Draws the frame anew on each call, so it sees the reveal limit set just before. Blended
    // glyph edges are neither red nor white enough and fall in neither count.
    auto count = [&](bool redWanted) {
        r.BeginFrame(Color::Black());
        UiRenderer::DrawAll(r);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_RenderReadPixels(r.Native(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
        int n = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // RGBA32 keeps the bytes in the order R, G, B, A on any machine. Rows are pitch
                // bytes apart, which can be more than 4 * w.
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                bool red = p[0] > 200 && p[1] < 60 && p[2] < 60;
                bool white = p[0] > 200 && p[1] > 200 && p[2] > 200;
                n += redWanted ? red : white;
            }
        SDL_FreeSurface(s);
        return n;
    };
    // The first two characters are the red pair, so no white may appear until the limit is lifted.
    t->SetMaxVisibleCharacters(2);
    EXPECT_GT(count(true), 100);
    EXPECT_EQ(count(false), 0);
    t->SetMaxVisibleCharacters(-1);
    EXPECT_GT(count(false), 100);
}

// A text that stretches by its own scale renders its line once however that scale moves, and
// covers as much of the screen as the scale says; one that does not renders a line per size.
TEST_F(UiText, AStretchingTextRendersItsLineOnceWhileItsScaleAnimates) {
    if (!UiFont::HasFont()) GTEST_SKIP() << "no font file on this machine";
    UiCanvas* canvas = MakeScreen();
    auto whitePixels = [](Renderer& r) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_RenderReadPixels(r.Native(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
        int n = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                n += p[0] > 128 && p[1] > 128 && p[2] > 128;
            }
        SDL_FreeSurface(s);
        return n;
    };
    // Each pass has its own renderer, so its count of cached lines starts afresh. It also destroys
    // its text at the end, or the next pass would draw and count both.
    for (bool stretch : {true, false}) {
        Text* t = UiDefaultControls::CreateText(&canvas->GetTransform(), "T", "8888", {600, 200}, 60);
        t->SetColor(Color::White());
        t->SetStretchesOwnScale(stretch);
        Renderer r;
        ASSERT_TRUE(r.CreateOffscreen(640, 1136));
        int full = 0, half = 0;
        for (float k : {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}) {
            t->GetTransform().SetLocalScale({k, k, 1});
            r.BeginFrame(Color::Black());
            UiRenderer::DrawAll(r);
            if (k == 0.5f) half = whitePixels(r);
            if (k == 1.0f) full = whitePixels(r);
        }
        EXPECT_EQ(r.CachedTextCount(), stretch ? 1u : 6u) << stretch;
        // Half the size covers about a quarter of the pixels.
        ASSERT_GT(full, 0);
        // Both axes shrink, so the share is 0.5 * 0.5 = 0.25; the margin leaves room for glyph
        // edges that round differently at each size.
        EXPECT_NEAR(static_cast<double>(half) / full, 0.25, 0.08) << stretch;
        GameObject::DestroyImmediate(&t->Owner());
    }
}

TEST_F(UiText, LinesWrapAtSpacesAndBetweenChineseCharacters) {
    if (!UiFont::HasFont()) GTEST_SKIP() << "no font file on this machine";
    UiCanvas* canvas = MakeScreen();
    // CreateText gets no font size below, so these measures at 24 fit only while 24 is its
    // default.
    float han = UiFont::Measure("中", 24).x;
    float line = UiFont::LineHeight(24);
    struct Case {
        const char* Text;
        float Width;
        int Lines;
    };
    // A width of two and a half characters holds two whole ones, so six characters take three
    // lines. The extra 1 or 2 pixels keep rounding from breaking a line that just fits, and the
    // empty line in the last row counts too.
    const Case cases[] = {
        {"中文中文中文", han * 2.5f, 3},
        {"中文中文中文", han * 10, 1},
        {"alpha beta", UiFont::Measure("alpha beta", 24).x + 1, 1},
        {"alpha beta", UiFont::Measure("alpha", 24).x + 2, 2},
        {"a\nb\n\nc", 1000, 4},
    };
    for (const Case& c : cases) {
        Text* t = UiDefaultControls::CreateText(&canvas->GetTransform(), "T", c.Text, {c.Width, 10});
        UiSystem::UpdateLayout();
        EXPECT_NEAR(t->PreferredSize(1), line * float(c.Lines), 0.5f) << c.Text << " in " << c.Width;
    }
}

// Floating texts align by the player's facing: the line starts at the left edge, the middle
// or ends at the right edge of the element.
TEST_F(UiText, AlignmentPlacesTheLine) {
    UiCanvas* canvas = MakeScreen();
    Text* t = UiDefaultControls::CreateText(&canvas->GetTransform(), "T", "+12", {300, 60});
    UiSystem::UpdateLayout();
    float w = t->CaretLocalX(3) - t->CaretLocalX(0);
    ASSERT_GT(w, 10);
    struct Case {
        TextAnchor Align;
        float Start;
    };
    // The element is 300 wide with x = 0 at its middle, so its edges are at -150 and 150. With w =
    // 50 the line would start at -150, -25 or 100. LowerRight shares its x with MiddleRight, as
    // the vertical part of the anchor must not move the line sideways.
    for (Case c : {Case{TextAnchor::MiddleLeft, -150}, Case{TextAnchor::MiddleCenter, -w / 2},
                   Case{TextAnchor::MiddleRight, 150 - w}, Case{TextAnchor::LowerRight, 150 - w}}) {
        t->SetAlignment(c.Align);
        EXPECT_NEAR(t->CaretLocalX(0), c.Start, 0.01f) << int(c.Align);
    }
}
