#include "engine/render/SurfaceQuad.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <SDL.h>

namespace zv {
namespace {

// Texel positions step along a row in 16.16 fixed point; a picture side of 2^14 texels still
// leaves a bit to spare in 32 bits.
constexpr int FRACTION_BITS = 16;
constexpr double FIXED_ONE = 65536.0;
constexpr int MAX_PICTURE_SIDE = 1 << 14;
// Far past any surface: coordinates are clamped to it before they become whole numbers.
constexpr double FAR = 1e8;

struct Picture {
    const Uint8* Pixels = nullptr;
    std::ptrdiff_t Pitch = 0;
    int MinU = 0, MaxU = 0, MinV = 0, MaxV = 0; // the texels the quad may take, inclusive
};

// The tint by byte of the pixel: alpha is the top byte of every layout drawn here, the colour
// channels the three below in the layout's own order.
struct ByteTint {
    unsigned Colour[3] = {255, 255, 255};
    unsigned Alpha = 255;
};

std::int32_t Fixed(double texels) {
    return static_cast<std::int32_t>(std::llround(std::clamp(texels, -FAR, FAR) * FIXED_ONE));
}

int Whole(double v) {
    return static_cast<int>(std::clamp(v, -FAR, FAR));
}

// How SDL blends a picture's pixel into the surface. Its general blits (scaled or tinted
// copies) divide by 255: the tint multiplies each channel (x * m / 255), colour is weighted by
// its alpha, then out = src + dst * (255 - alpha) / 255 for every channel, alpha included. Its
// plain copy of an untinted picture shifts instead: out = (src * alpha >> 8) +
// (dst * (255 - alpha) >> 8), alpha taken as src * 255 >> 8 on its own channel.
enum class Blend : std::uint8_t { Divide, Shift };

// Two channels at a time, each in a 16-bit lane of a 32-bit word (no product of two bytes
// carries out of its lane): x * m / 255 lane by lane, the division exact for every such
// product as (t + 1 + (t >> 8)) >> 8; and x * m >> 8.
constexpr Uint32 LANES = 0x00FF00FFu;
inline Uint32 MulDiv255(Uint32 lanes, unsigned m) {
    const Uint32 t = lanes * m;
    return ((t + 0x00010001u + ((t >> 8) & LANES)) >> 8) & LANES;
}
inline Uint32 MulShift8(Uint32 lanes, unsigned m) {
    return ((lanes * m) >> 8) & LANES;
}

// One pixel of the picture over one of the surface.
template <bool Tinted, Blend Arithmetic>
inline void BlendPixel(Uint32 texel, Uint32& out, const ByteTint& tint) {
    unsigned a = texel >> 24;
    if constexpr (Tinted) a = a * tint.Alpha / 255u;
    if (a == 0) return;
    if constexpr (!Tinted) {
        if (a == 255) {
            out = texel;
            return;
        }
    }
    const Uint32 under = out;
    const unsigned keep = 255u - a;
    if constexpr (Tinted) {
        // Each colour channel by its own tint, then weighted by its alpha; alpha counts whole.
        Uint32 colour = 0;
        for (unsigned k = 0; k < 3; ++k) {
            unsigned c = ((texel >> (8 * k)) & 255u) * tint.Colour[k] / 255u;
            if (a < 255) c = c * a / 255u;
            colour |= c << (8 * k);
        }
        const Uint32 rb = colour & LANES, ga = ((colour >> 8) & 255u) | (a << 16);
        out = (rb + MulDiv255(under & LANES, keep)) | ((ga + MulDiv255((under >> 8) & LANES, keep)) << 8);
    } else {
        // The alpha lane's source is taken as 255, so it comes out as a (shifted: a * 255 >> 8).
        const Uint32 rb = texel & LANES, ga = ((texel >> 8) & 255u) | (255u << 16);
        if constexpr (Arithmetic == Blend::Shift)
            out = (MulShift8(rb, a) + MulShift8(under & LANES, keep)) |
                  ((MulShift8(ga, a) + MulShift8((under >> 8) & LANES, keep)) << 8);
        else
            out = (MulDiv255(rb, a) + MulDiv255(under & LANES, keep)) |
                  ((MulDiv255(ga, a) + MulDiv255((under >> 8) & LANES, keep)) << 8);
    }
}

// One row of the quad: `count` pixels from `out`, the texel position starting at (u, v) and
// stepping by (du, dv) from pixel to pixel. Clamped: some position may fall outside the
// picture's part and must be kept to its edge; Level: v does not move along the row.
template <bool Tinted, Blend Arithmetic, bool Clamped, bool Level>
void DrawSpan(Uint32* out, int count, std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
              const Picture& p, const ByteTint& tint) {
    const Uint8* levelRow = nullptr;
    if constexpr (Level) {
        const int ty = Clamped ? std::clamp(v >> FRACTION_BITS, p.MinV, p.MaxV) : v >> FRACTION_BITS;
        levelRow = p.Pixels + ty * p.Pitch;
    }
    for (int i = 0; i < count; ++i, u += du) {
        int tx = u >> FRACTION_BITS;
        if constexpr (Clamped) tx = std::clamp(tx, p.MinU, p.MaxU);
        const Uint8* row = levelRow;
        if constexpr (!Level) {
            int ty = v >> FRACTION_BITS;
            if constexpr (Clamped) ty = std::clamp(ty, p.MinV, p.MaxV);
            row = p.Pixels + ty * p.Pitch;
            v += dv;
        }
        Uint32 texel = 0;
        std::memcpy(&texel, row + std::ptrdiff_t{tx} * 4, 4);
        BlendPixel<Tinted, Arithmetic>(texel, out[i], tint);
    }
}

template <bool Tinted, Blend Arithmetic>
void DrawSpanOf(Uint32* out, int count, std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
                const Picture& p, const ByteTint& tint) {
    // The positions move linearly: when both ends lie inside the part, every one between does.
    const std::int32_t lastU = u + du * (count - 1), lastV = v + dv * (count - 1);
    const auto inside = [](std::int32_t at, int lo, int hi) {
        const int t = at >> FRACTION_BITS;
        return t >= lo && t <= hi;
    };
    const bool clamped = !inside(u, p.MinU, p.MaxU) || !inside(lastU, p.MinU, p.MaxU) ||
                         !inside(v, p.MinV, p.MaxV) || !inside(lastV, p.MinV, p.MaxV);
    if (dv == 0) {
        if (clamped)
            DrawSpan<Tinted, Arithmetic, true, true>(out, count, u, v, du, dv, p, tint);
        else
            DrawSpan<Tinted, Arithmetic, false, true>(out, count, u, v, du, dv, p, tint);
    } else if (clamped) {
        DrawSpan<Tinted, Arithmetic, true, false>(out, count, u, v, du, dv, p, tint);
    } else {
        DrawSpan<Tinted, Arithmetic, false, false>(out, count, u, v, du, dv, p, tint);
    }
}

// Narrows [lo, hi] to the whole x with 0 <= f0 + x * df < 1.
void Narrow(double f0, double df, int& lo, int& hi) {
    constexpr double FLAT = 1e-12;
    if (df > FLAT) {
        lo = std::max(lo, Whole(std::ceil(-f0 / df)));
        hi = std::min(hi, Whole(std::ceil((1.0 - f0) / df)) - 1);
    } else if (df < -FLAT) {
        lo = std::max(lo, Whole(std::floor((1.0 - f0) / df)) + 1);
        hi = std::min(hi, Whole(std::floor(-f0 / df)));
    } else if (f0 < 0 || f0 >= 1) {
        hi = lo - 1;
    }
}

} // namespace

void BlendColourSpan(std::uint32_t* row, int count, std::uint32_t colour, std::int32_t alpha16,
                     std::int32_t step16) {
    const Uint32 rb = colour & LANES, ga = ((colour >> 8) & 255u) | (255u << 16);
    for (int i = 0; i < count; ++i, alpha16 += step16) {
        const unsigned a = static_cast<unsigned>(std::clamp(alpha16 >> FRACTION_BITS, 0, 255));
        if (a == 0) continue;
        const Uint32 under = row[i];
        const unsigned keep = 255u - a;
        row[i] = (MulDiv255(rb, a) + MulDiv255(under & LANES, keep)) |
                 ((MulDiv255(ga, a) + MulDiv255((under >> 8) & LANES, keep)) << 8);
    }
}

bool CanDrawSurfaceQuads(const SDL_Surface& target, const SDL_Surface& picture) {
    const SDL_PixelFormat* t = target.format;
    const SDL_PixelFormat* p = picture.format;
    return t && p && t->format == p->format && t->BytesPerPixel == 4 && t->Amask != 0 && t->Rloss == 0 &&
           t->Gloss == 0 && t->Bloss == 0 && t->Aloss == 0 && t->Ashift == 24 && !SDL_MUSTLOCK(&target) &&
           !SDL_MUSTLOCK(&picture) && picture.w > 0 && picture.h > 0 && picture.w <= MAX_PICTURE_SIDE &&
           picture.h <= MAX_PICTURE_SIDE;
}

bool DrawSurfaceQuad(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& picture,
                     const Vec2 (&c)[4], const SurfaceUv& uv, SurfaceTint tint) {
    // Across: from the top-left corner to the top-right one; down: to the bottom-left one.
    const double ax = double(c[1].x) - c[0].x, ay = double(c[1].y) - c[0].y;
    const double bx = double(c[3].x) - c[0].x, by = double(c[3].y) - c[0].y;
    constexpr double SLACK = 0.05; // pixels
    if (std::fabs(double(c[2].x) - (c[0].x + ax + bx)) > SLACK ||
        std::fabs(double(c[2].y) - (c[0].y + ay + by)) > SLACK)
        return false;
    if (tint.A == 0) return true;
    const int x0 = std::max(clip.x, 0), x1 = std::min(clip.x + clip.w, target.w); // x1, y1 past the end
    const int y0 = std::max(clip.y, 0), y1 = std::min(clip.y + clip.h, target.h);
    if (x0 >= x1 || y0 >= y1) return true;

    // The picture's part in texels; a texel is taken where its square holds the sample point.
    // Its bounds keep the quad off its neighbours on a sheet even where the fractions, made
    // from whole texels, come back a hair short or over.
    const double pw = picture.w, ph = picture.h;
    const double su = double(uv.U0) * pw, eu = double(uv.U1) * pw;
    const double sv = double(uv.V0) * ph, ev = double(uv.V1) * ph;
    constexpr double HAIR = 1e-3;
    Picture p;
    p.Pixels = static_cast<const Uint8*>(picture.pixels);
    p.Pitch = picture.pitch;
    p.MinU = std::clamp(Whole(std::floor(std::min(su, eu) + HAIR)), 0, picture.w - 1);
    p.MaxU = std::clamp(Whole(std::ceil(std::max(su, eu) - HAIR)) - 1, p.MinU, picture.w - 1);
    p.MinV = std::clamp(Whole(std::floor(std::min(sv, ev) + HAIR)), 0, picture.h - 1);
    p.MaxV = std::clamp(Whole(std::ceil(std::max(sv, ev) - HAIR)) - 1, p.MinV, picture.h - 1);
    ByteTint byteTint;
    const SDL_PixelFormat* f = target.format;
    byteTint.Colour[f->Rshift / 8] = tint.R;
    byteTint.Colour[f->Gshift / 8] = tint.G;
    byteTint.Colour[f->Bshift / 8] = tint.B;
    byteTint.Alpha = tint.A;
    const bool tinted = tint.R != 255 || tint.G != 255 || tint.B != 255 || tint.A != 255;
    const auto span = [&](Blend arithmetic, int y, int from, int count, std::int32_t u, std::int32_t v,
                          std::int32_t du, std::int32_t dv) {
        Uint32* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + std::ptrdiff_t{y} * target.pitch) +
            from;
        if (tinted)
            DrawSpanOf<true, Blend::Divide>(row, count, u, v, du, dv, p, byteTint);
        else if (arithmetic == Blend::Shift)
            DrawSpanOf<false, Blend::Shift>(row, count, u, v, du, dv, p, byteTint);
        else
            DrawSpanOf<false, Blend::Divide>(row, count, u, v, du, dv, p, byteTint);
    };

    constexpr double STRAIGHT = 1e-3;
    if (std::fabs(ay) < STRAIGHT && std::fabs(bx) < STRAIGHT) {
        // Upright: placed as SDL's software renderer copies a rectangle. The destination's
        // corner and size and the source's are each cut to whole pixels; each destination
        // pixel takes the source texel SDL's nearest scaling steps to (16.16, from half a
        // step in), mirrored when the corners run backwards.
        const float left = std::min(c[0].x, c[1].x), top = std::min(c[0].y, c[3].y);
        const int rx = Whole(left), ry = Whole(top);
        const int rw = Whole(std::fabs(ax)), rh = Whole(std::fabs(by));
        const float fw = float(picture.w), fh = float(picture.h);
        const int sx = Whole(std::min(uv.U0, uv.U1) * fw), sy = Whole(std::min(uv.V0, uv.V1) * fh);
        const int sw = Whole(std::max(uv.U0, uv.U1) * fw - float(sx));
        const int sh = Whole(std::max(uv.V0, uv.V1) * fh - float(sy));
        if (rw <= 0 || rh <= 0 || sw <= 0 || sh <= 0) return true;
        p.MinU = std::clamp(sx, 0, picture.w - 1);
        p.MaxU = std::clamp(sx + sw - 1, p.MinU, picture.w - 1);
        p.MinV = std::clamp(sy, 0, picture.h - 1);
        p.MaxV = std::clamp(sy + sh - 1, p.MinV, picture.h - 1);
        const std::int64_t incX = (std::int64_t{sw} << FRACTION_BITS) / rw;
        const std::int64_t incY = (std::int64_t{sh} << FRACTION_BITS) / rh;
        const bool backwardsX = (ax < 0) != (uv.U1 < uv.U0), backwardsY = (by < 0) != (uv.V1 < uv.V0);
        // The n-th scaled pixel's texel, in 16.16.
        const auto step = [](int first, std::int64_t inc, int n) {
            return (std::int64_t{first} << FRACTION_BITS) + inc / 2 + inc * n;
        };
        const int from = std::max(rx, x0), to = std::min(rx + rw, x1);
        if (from >= to) return true;
        const std::int64_t u = step(sx, incX, backwardsX ? rw - 1 - (from - rx) : from - rx);
        // SDL blends a plain copy (and a scaled one crossing the surface's edge, which it
        // scales into a scratch picture first) by shifting, the rest by dividing.
        const bool crossing = rx < 0 || ry < 0 || rx + rw > target.w || ry + rh > target.h;
        const Blend arithmetic = (sw == rw && sh == rh) || crossing ? Blend::Shift : Blend::Divide;
        for (int y = std::max(ry, y0); y < std::min(ry + rh, y1); ++y) {
            const std::int64_t v = step(sy, incY, backwardsY ? rh - 1 - (y - ry) : y - ry);
            span(arithmetic, y, from, to - from, static_cast<std::int32_t>(u), static_cast<std::int32_t>(v),
                 static_cast<std::int32_t>(backwardsX ? -incX : incX), 0);
        }
        return true;
    }

    const double det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-9) return true;
    // Where a pixel's centre (x + 0.5, y + 0.5) falls in the quad: s across, t down, 0 to 1.
    const double dsx = by / det, dtx = -ay / det;
    const double minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const double maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    const int rowFrom = std::max(y0, Whole(std::floor(minY))),
              rowTo = std::min(y1 - 1, Whole(std::ceil(maxY)));
    const double du = (eu - su) * dsx, dv = (ev - sv) * dtx;
    for (int y = rowFrom; y <= rowTo; ++y) {
        const double dy = y + 0.5 - c[0].y, dx = 0.5 - c[0].x;
        const double s0 = (dx * by - dy * bx) / det, t0 = (ax * dy - ay * dx) / det;
        int lo = x0, hi = x1 - 1;
        Narrow(s0, dsx, lo, hi);
        Narrow(t0, dtx, lo, hi);
        if (lo > hi) continue;
        const double s = s0 + lo * dsx, t = t0 + lo * dtx;
        span(Blend::Divide, y, lo, hi - lo + 1, Fixed(su + (eu - su) * s), Fixed(sv + (ev - sv) * t),
             Fixed(du), Fixed(dv));
    }
    return true;
}

} // namespace zv
