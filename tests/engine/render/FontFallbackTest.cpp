#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/FontSet.h"
#include "engine/render/Renderer.h"

using zv::Color;
using zv::Renderer;
using zv::Vec2;

namespace {

const zv::FontSet::Face CJK{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2};
const zv::FontSet::Face DEJAVU{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0};
constexpr int SIZE = 28;

// Ink per pixel column of a line drawn alone: it tells glyphs apart while staying blind to
// where each face puts its baseline.
using Columns = std::vector<int>;

class FontFallback : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::SetConsole(false);
        zv::FontSet probe({CJK, DEJAVU});
        if (!probe.Primary(SIZE) || probe.FaceWithGlyph(U'ł') != 1)
            GTEST_SKIP() << "the game's fonts are missing";
        ASSERT_TRUE(m_Mixed.CreateOffscreen(900, 60));
        ASSERT_TRUE(m_CjkOnly.CreateOffscreen(900, 60));
        ASSERT_TRUE(m_DejaVuOnly.CreateOffscreen(900, 60));
        m_CjkOnly.SetFonts({CJK});
        m_DejaVuOnly.SetFonts({DEJAVU});
    }

    static Columns Draw(Renderer& r, const std::string& text) {
        r.BeginFrame(Color::Black());
        const Vec2 size = r.DrawText(text, SIZE, {0, 0}, Color::White());
        const int w = int(size.x), h = r.OutputHeight();
        std::vector<Uint8> px(std::size_t(r.OutputWidth()) * std::size_t(h) * 4);
        SDL_RenderReadPixels(r.Native(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), r.OutputWidth() * 4);
        Columns ink(std::size_t(w), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w && x < r.OutputWidth(); ++x)
                ink[std::size_t(x)] +=
                    px[(std::size_t(y) * std::size_t(r.OutputWidth()) + std::size_t(x)) * 4];
        return ink;
    }
    static bool Same(const Columns& a, const Columns& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i] - b[i]) > 8) return false;
        return true;
    }
    static Columns Join(std::initializer_list<Columns> parts) {
        Columns out;
        for (const Columns& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    Renderer m_Mixed; // the default faces
    Renderer m_CjkOnly;
    Renderer m_DejaVuOnly;
};

} // namespace

// Every Polish and Turkish letter the CJK face lacks is drawn by DejaVu Sans, not as the
// CJK face's missing-glyph box; a character no face has still shows that box.
TEST_F(FontFallback, LettersTheFirstFaceLacksComeFromTheNextFace) {
    for (const char* letter : {"ż", "ł", "ć", "ę", "ś", "ą", "ğ", "ı", "ş", "Ł", "Ż", "Ś", "Ğ", "İ", "Ş"}) {
        const Columns drawn = Draw(m_Mixed, letter);
        EXPECT_TRUE(Same(drawn, Draw(m_DejaVuOnly, letter))) << letter;
        EXPECT_FALSE(Same(drawn, Draw(m_CjkOnly, letter))) << letter << " drew as the missing-glyph box";
    }
    const char* unassigned = "\xCD\xB8"; // U+0378
    EXPECT_TRUE(Same(Draw(m_Mixed, unassigned), Draw(m_CjkOnly, unassigned)));
}

// Whole lines: a word with a letter the first face lacks comes from DejaVu whole (no mix of
// two faces inside one word), while Latin, Turkish the first face covers and Chinese stay
// in the CJK face; the line's size is what measuring says and it is cached as one line.
TEST_F(FontFallback, MixedLinesKeepEachWordInOneFace) {
    struct Case {
        std::string Line;
        std::vector<std::pair<std::string, Renderer*>> Parts;
    };
    const Case cases[] = {
        {"Zażółć gęślą jaźń", {{"Zażółć gęślą jaźń", &m_DejaVuOnly}}},
        {"Punkty: żółw 中文", {{"Punkty: ", &m_CjkOnly}, {"żółw ", &m_DejaVuOnly}, {"中文", &m_CjkOnly}}},
        {"Türkçe ağaç ışık", {{"Türkçe ", &m_CjkOnly}, {"ağaç ışık", &m_DejaVuOnly}}},
        {"开始游戏 Ⅱ", {{"开始游戏 Ⅱ", &m_CjkOnly}}},
    };
    zv::FontSet fonts({CJK, DEJAVU});
    for (const Case& c : cases) {
        Columns expected;
        for (const auto& [part, renderer] : c.Parts)
            expected = Join({expected, Draw(*renderer, part)});
        const Columns drawn = Draw(m_Mixed, c.Line);
        EXPECT_TRUE(Same(drawn, expected)) << c.Line;
        int w = 0, h = 0;
        ASSERT_TRUE(fonts.Measure(c.Line, SIZE, w, h));
        EXPECT_EQ(std::size_t(w), drawn.size()) << c.Line;
    }
    // The line cache holds mixed lines like any other: drawing them again makes nothing new.
    const std::size_t cached = m_Mixed.CachedTextCount();
    for (const Case& c : cases)
        Draw(m_Mixed, c.Line);
    EXPECT_EQ(m_Mixed.CachedTextCount(), cached);
}

// Lines of one size share the first face's height whatever faces they mix, so a label's
// pieces sit on one baseline.
TEST_F(FontFallback, MixedLinesKeepTheFirstFacesHeight) {
    m_Mixed.BeginFrame(Color::Black());
    const Vec2 latin = m_Mixed.DrawText("Wave", SIZE, {0, 0}, Color::White());
    const Vec2 polish = m_Mixed.DrawText("Fala żółw", SIZE, {0, 0}, Color::White());
    m_DejaVuOnly.BeginFrame(Color::Black());
    const Vec2 dejavu = m_DejaVuOnly.DrawText("żółw", SIZE, {0, 0}, Color::White());
    EXPECT_EQ(polish.y, latin.y);
    EXPECT_NE(dejavu.y, latin.y); // the faces do differ, so the equality above means something
}
