#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontSet.h"

namespace zv {

// Text measurement for layout, with the same faces and the same mixing of faces the
// Renderer draws with (Noto Sans CJK, which covers Chinese, Japanese, Korean, Cyrillic,
// most Latin letters and the Roman numerals; then DejaVu Sans for the Polish and Turkish
// letters the first face lacks). Sizes are pixel sizes. Without a usable font file it
// estimates, so layout still works in bare test environments.
class UiFont {
public:
    using Face = FontSet::Face;
    // Replaces the faces (keep them the same as the Renderer's); closes open fonts.
    static void SetFaces(std::vector<Face> faces);
    // Width and height in pixels of one line of UTF-8 text, as the Renderer draws it.
    static Vec2 Measure(std::string_view text, int pixelSize);
    // Height of one line in pixels (what the Renderer's text lines are tall).
    static float LineHeight(int pixelSize);
    static bool HasFont();
    // The first configured face that has this character, -1 for none: the face a character
    // is drawn with, unless its word as a whole comes from a later face.
    static int FaceWithGlyph(char32_t c);
    static void CloseAll();
};

} // namespace zv
