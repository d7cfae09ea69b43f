#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace zv {

// Text measurement for layout, with the same faces the Renderer draws with (Noto Sans CJK,
// which covers Chinese, Japanese, Korean, Cyrillic, Latin with Polish and Turkish letters
// and the Roman numerals, then DejaVu Sans). Sizes are pixel sizes. Without a usable font
// file it estimates, so layout still works in bare test environments.
class UiFont {
public:
    struct Face {
        std::string Path;
        long Index = 0;
    };
    // Replaces the faces (keep them the same as the Renderer's); closes open fonts.
    static void SetFaces(std::vector<Face> faces);
    // Width and height in pixels of one line of UTF-8 text.
    static Vec2 Measure(std::string_view text, int pixelSize);
    // Height of one line in pixels (what the Renderer's text lines are tall).
    static float LineHeight(int pixelSize);
    static bool HasFont();
    // The first configured face that has this character, -1 for none. Texts draw with the
    // first face only (the Renderer's line cache has one font), so anything outside face 0
    // shows as a missing glyph until drawing falls back per character.
    static int FaceWithGlyph(char32_t c);
    static void CloseAll();

private:
    static TTF_Font* FontFor(int pixelSize);
    static TTF_Font* FaceFont(std::size_t face);
};

} // namespace zv
