#include "engine/ui/UiFont.h"

#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"

namespace zv {

namespace {

struct State {
    FontSet Fonts{{{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
                   {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}}};
    bool Failed = false;
};

State& S() {
    static State s;
    return s;
}

// Code points, counting wide (CJK and fullwidth) ones twice for the estimate.
float EstimateUnits(std::string_view text) {
    float units = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        units += len >= 3 ? 1.0f : 0.55f;
        i += std::size_t(len);
    }
    return units;
}

// Whether measuring can use real fonts; logs once when it cannot.
bool Usable(int px) {
    State& s = S();
    if (s.Failed) return false;
    if (s.Fonts.Primary(px)) return true;
    // One size failing while others opened means a bad size, not missing files.
    if (s.Fonts.Primary(16)) return false;
    s.Failed = true;
    Log::Warning("Text measuring falls back to estimates: no font file opens");
    return false;
}

} // namespace

void UiFont::SetFaces(std::vector<Face> faces) {
    S().Fonts.SetFaces(std::move(faces));
    S().Failed = false;
    // Texts measure anew in the new faces.
    UiSystem::MarkLayoutDirty();
}

void UiFont::CloseAll() {
    S().Fonts.Close();
}

bool UiFont::HasFont() {
    return Usable(16);
}

int UiFont::FaceWithGlyph(char32_t c) {
    return Usable(16) ? S().Fonts.FaceWithGlyph(c) : -1;
}

Vec2 UiFont::Measure(std::string_view text, int px) {
    if (px <= 0 || text.empty()) return {0, px > 0 ? LineHeight(px) : 0};
    int w = 0, h = 0;
    if (!Usable(px) || !S().Fonts.Measure(text, px, w, h))
        return {EstimateUnits(text) * float(px), float(px) * 1.2f};
    return {float(w), float(h)};
}

float UiFont::LineHeight(int px) {
    int w = 0, h = 0;
    if (Usable(px) && S().Fonts.Measure({}, px, w, h)) return float(h);
    return float(px) * 1.2f;
}

} // namespace zv
