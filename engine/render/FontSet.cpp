#include "engine/render/FontSet.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

namespace zv {

namespace {

// Decodes the code point at text[i] and moves i past it; a broken sequence reads as one
// U+FFFD per byte, so every byte lands in exactly one run.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + std::size_t(len) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        const unsigned char n = byte(i + std::size_t(k));
        if ((n & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    i += std::size_t(len);
    return cp;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

} // namespace

FontSet::FontSet(std::vector<Face> faces) : m_Faces(std::move(faces)) {}

FontSet::~FontSet() {
    Close();
    if (m_TtfReady) TTF_Quit();
}

void FontSet::SetFaces(std::vector<Face> faces) {
    Close();
    m_Faces = std::move(faces);
}

void FontSet::Close() {
    for (Opened& o : m_Open)
        for (TTF_Font* f : o.Fonts)
            if (f) TTF_CloseFont(f);
    m_Open.clear();
}

bool FontSet::EnsureTtf() {
    if (m_TtfReady) return true;
    if (m_TtfFailed) return false;
    // SDL_ttf counts its users, so this set's hold keeps it up however others quit it.
    if (TTF_Init() != 0) {
        m_TtfFailed = true;
        return false;
    }
    m_TtfReady = true;
    return true;
}

FontSet::Opened* FontSet::At(int px) {
    for (Opened& o : m_Open)
        if (o.Size == px) return &o;
    if (px <= 0 || !EnsureTtf()) return nullptr;
    Opened o;
    o.Size = px;
    o.Fonts.assign(m_Faces.size(), nullptr);
    o.Tried.assign(m_Faces.size(), 0);
    m_Open.push_back(std::move(o));
    return &m_Open.back();
}

TTF_Font* FontSet::FaceFont(std::size_t face, int px) {
    Opened* o = At(px);
    if (!o || face >= o->Fonts.size()) return nullptr;
    if (!o->Tried[face]) {
        o->Tried[face] = 1; // a face that fails is not retried at this size
        o->Fonts[face] = TTF_OpenFontIndex(m_Faces[face].Path.c_str(), px, m_Faces[face].Index);
    }
    return o->Fonts[face];
}

TTF_Font* FontSet::Primary(int px) {
    for (std::size_t i = 0; i < m_Faces.size(); ++i)
        if (TTF_Font* f = FaceFont(i, px)) return f;
    return nullptr;
}

bool FontSet::Has(std::size_t face, int px, char32_t c) {
    TTF_Font* f = FaceFont(face, px);
    return f && TTF_GlyphIsProvided32(f, Uint32(c)) != 0;
}

int FontSet::FaceWithGlyph(char32_t c) {
    // Glyph coverage does not depend on the size; any size that is open will do.
    const int px = m_Open.empty() ? 16 : m_Open.front().Size;
    for (std::size_t i = 0; i < m_Faces.size(); ++i)
        if (Has(i, px, c)) return int(i);
    return -1;
}

bool FontSet::SplitRuns(std::string_view text, int px) {
    m_Runs.clear();
    int primary = -1;
    for (std::size_t i = 0; i < m_Faces.size() && primary < 0; ++i)
        if (FaceFont(i, px)) primary = int(i);
    if (primary < 0) return false;
    const std::size_t faces = m_Faces.size();
    bool mixed = false;
    auto push = [&](std::size_t b, std::size_t e, int face) {
        if (b == e) return;
        if (!m_Runs.empty() && m_Runs.back().Face == face && m_Runs.back().End == b) {
            m_Runs.back().End = std::uint32_t(e);
            return;
        }
        m_Runs.push_back({std::uint32_t(b), std::uint32_t(e), face});
        mixed = mixed || face != primary;
    };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i;
        const char32_t first = NextCodePoint(text, j);
        if (IsSpace(first)) {
            // Spaces stay with the face before them, so "ż ł" is one run, not three.
            const int face = m_Runs.empty() ? primary : m_Runs.back().Face;
            push(i, j, Has(std::size_t(face), px, first) ? face : primary);
            i = j;
            continue;
        }
        // A word: up to the next space.
        std::size_t end = j;
        while (end < text.size()) {
            std::size_t k = end;
            if (IsSpace(NextCodePoint(text, k))) break;
            end = k;
        }
        const std::string_view word = text.substr(i, end - i);
        int whole = -1;
        for (std::size_t f = std::size_t(primary); f < faces && whole < 0; ++f) {
            bool all = FaceFont(f, px) != nullptr;
            for (std::size_t k = 0; all && k < word.size();)
                all = Has(f, px, NextCodePoint(word, k));
            if (all) whole = int(f);
        }
        if (whole >= 0) {
            push(i, end, whole);
        } else {
            // No face has the whole word: each character from the first face that has it,
            // the primary's missing-glyph box where none does.
            for (std::size_t k = i; k < end;) {
                const std::size_t b = k;
                const char32_t c = NextCodePoint(text, k);
                int face = primary;
                for (std::size_t f = std::size_t(primary); f < faces; ++f) {
                    if (Has(f, px, c)) {
                        face = int(f);
                        break;
                    }
                }
                push(b, k, face);
            }
        }
        i = end;
    }
    return mixed;
}

const char* FontSet::Terminated(std::string_view text) {
    m_Buffer.assign(text.data(), text.size());
    return m_Buffer.c_str();
}

bool FontSet::Measure(std::string_view text, int px, int& width, int& height) {
    width = height = 0;
    TTF_Font* primary = Primary(px);
    if (!primary) return false;
    height = TTF_FontHeight(primary);
    if (text.empty()) return true;
    if (!SplitRuns(text, px)) {
        int h = 0;
        return TTF_SizeUTF8(primary, Terminated(text), &width, &h) == 0;
    }
    for (const Run& r : m_Runs) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(FaceFont(std::size_t(r.Face), px), Terminated(text.substr(r.Begin, r.End - r.Begin)),
                         &w, &h) != 0)
            return false;
        width += w;
    }
    return true;
}

SDL_Surface* FontSet::Render(std::string_view text, int px) {
    TTF_Font* primary = Primary(px);
    if (!primary || text.empty()) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    if (!SplitRuns(text, px)) return TTF_RenderUTF8_Blended(primary, Terminated(text), white);

    // Each run on its own, then side by side on the primary face's baseline.
    std::vector<SDL_Surface*> parts;
    parts.reserve(m_Runs.size());
    int width = 0;
    for (const Run& r : m_Runs) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(FaceFont(std::size_t(r.Face), px),
                                                Terminated(text.substr(r.Begin, r.End - r.Begin)), white);
        parts.push_back(s);
        if (s) width += s->w;
    }
    const int height = TTF_FontHeight(primary);
    SDL_Surface* line =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (line) {
        SDL_FillRect(line, nullptr, 0);
        int x = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SDL_Surface* s = parts[i];
            if (!s) continue;
            TTF_Font* font = FaceFont(std::size_t(m_Runs[i].Face), px);
            SDL_Rect at{x, TTF_FontAscent(primary) - TTF_FontAscent(font), s->w, s->h};
            // Runs sit side by side: a plain copy keeps their coverage as rendered.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, nullptr, line, &at);
            x += s->w;
        }
    }
    for (SDL_Surface* s : parts)
        if (s) SDL_FreeSurface(s);
    return line;
}

} // namespace zv
