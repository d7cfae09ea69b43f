#include "engine/ui/UiFont.h"

#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace zv {

namespace {

struct State {
    std::vector<UiFont::Face> Faces{{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
                                    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}};
    std::vector<std::pair<int, TTF_Font*>> Fonts;
    std::vector<TTF_Font*> Probes; // one small font per face, for glyph checks
    std::string Buffer;
    bool TtfReady = false;
    bool Failed = false;
    // Fonts close before the process ends; this keeps its own hold on SDL_ttf, so others
    // quitting it earlier cannot pull the library out from under them.
    ~State() {
        for (auto& [size, font] : Fonts)
            if (font) TTF_CloseFont(font);
        for (TTF_Font* f : Probes)
            if (f) TTF_CloseFont(f);
        if (TtfReady) TTF_Quit();
    }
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

} // namespace

void UiFont::SetFaces(std::vector<Face> faces) {
    CloseAll();
    S().Faces = std::move(faces);
    S().Failed = false;
}

void UiFont::CloseAll() {
    for (auto& [size, font] : S().Fonts)
        if (font) TTF_CloseFont(font);
    S().Fonts.clear();
    for (TTF_Font* f : S().Probes)
        if (f) TTF_CloseFont(f);
    S().Probes.clear();
}

TTF_Font* UiFont::FontFor(int px) {
    State& s = S();
    for (auto& [size, font] : s.Fonts)
        if (size == px) return font;
    if (s.Failed) return nullptr;
    if (!s.TtfReady) {
        if (TTF_Init() != 0) {
            s.Failed = true;
            Log::WarningF("Text measuring falls back to estimates: {}", TTF_GetError());
            return nullptr;
        }
        s.TtfReady = true;
    }
    TTF_Font* font = nullptr;
    for (auto& face : s.Faces)
        if ((font = TTF_OpenFontIndex(face.Path.c_str(), px, face.Index))) break;
    if (!font && s.Fonts.empty()) {
        s.Failed = true;
        Log::Warning("Text measuring falls back to estimates: no font file opens");
        return nullptr;
    }
    s.Fonts.emplace_back(px, font);
    return font;
}

bool UiFont::HasFont() {
    return FontFor(16) != nullptr;
}

TTF_Font* UiFont::FaceFont(std::size_t face) {
    State& s = S();
    std::vector<TTF_Font*>& probes = s.Probes;
    if (!FontFor(16) && s.Failed) return nullptr;
    if (probes.size() < s.Faces.size()) probes.resize(s.Faces.size(), nullptr);
    if (face >= s.Faces.size()) return nullptr;
    if (!probes[face]) probes[face] = TTF_OpenFontIndex(s.Faces[face].Path.c_str(), 16, s.Faces[face].Index);
    return probes[face];
}

int UiFont::FaceWithGlyph(char32_t c) {
    for (std::size_t i = 0; i < S().Faces.size(); ++i)
        if (TTF_Font* f = FaceFont(i); f && TTF_GlyphIsProvided32(f, Uint32(c))) return int(i);
    return -1;
}

Vec2 UiFont::Measure(std::string_view text, int px) {
    if (px <= 0 || text.empty()) return {0, px > 0 ? LineHeight(px) : 0};
    TTF_Font* font = FontFor(px);
    if (!font) return {EstimateUnits(text) * float(px), float(px) * 1.2f};
    State& s = S();
    s.Buffer.assign(text.data(), text.size());
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.Buffer.c_str(), &w, &h) != 0)
        return {EstimateUnits(text) * float(px), float(px) * 1.2f};
    return {float(w), float(h)};
}

float UiFont::LineHeight(int px) {
    TTF_Font* font = FontFor(px);
    return font ? float(TTF_FontHeight(font)) : float(px) * 1.2f;
}

} // namespace zv
