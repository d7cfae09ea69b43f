/*
 * Draws sprites, rectangles and cached text lines through an SDL renderer that belongs either to a
 * window or to an in-memory surface. A backend has to be attached before anything is drawn.
 * Textures, targets and text lines hold handles made for that backend; DetachBackend destroys
 * them, and textures and targets get new ones when next used. On the offscreen surface, fills and
 * quads first try to write pixels directly and go through SDL where its state rules that out.
 * BeginFrame advances the frame count that decides which cached text lines may be dropped.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/SurfaceQuad.h"

namespace zv {

namespace {

// Above this many cached text lines, lines not drawn in the current frame are
// dropped, so a changing counter cannot grow the cache without bound.
constexpr std::size_t TEXT_CACHE_LIMIT = 1024;

// Backend serials are unique across renderers: a texture kept from a renderer that is gone
// never passes for one of a new renderer made at the same address.
std::uint32_t s_LastBackend = 0;

// Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and then 128. The clamp has
// to come before the narrowing to Uint8, which would wrap larger values.
Uint8 Channel(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.0f));
}

// The one place that reads texture files: a content path under the content root, kept
// inside it.
std::optional<std::string> ReadContentFile(std::string_view path) {
    const std::optional<std::filesystem::path> file = Content::Resolve(path);
    if (!file) return std::nullopt;
    return Content::ReadWholeFile(*file);
}

// The memory stream reads the bytes in place without copying, so they must live until IMG_Load_RW
// returns. Its second argument, 1, makes SDL_image close the stream on success and failure alike.
// The caller frees the surface.
SDL_Surface* DecodePng(std::string_view path) {
    auto bytes = ReadContentFile(path);
    if (!bytes || bytes->empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

// A blended rectangle fill straight into the offscreen surface, with the very arithmetic of
// SDL's software renderer (the same pixels come out), four channels at a time: SDL fills a
// 32-bit surface whose channels are not in ARGB order one pixel and one channel at a time,
// which made a translucent full-screen panel cost more than the whole arena. False, with
// nothing drawn, where SDL's own fill must do it (another pixel layout, blend mode or scale).
bool BlendFillSurface(SDL_Renderer* sdl, SDL_Surface* surface, const Rect& rect, Uint8 r, Uint8 g, Uint8 b,
                      Uint8 a) {
    const SDL_PixelFormat* f = surface->format;
    // Zero loss means each channel has a full 8 bits, which the lane masks below depend on. The
    // order of the channels does not matter, because SDL_MapRGBA builds the source in the
    // surface's own order.
    if (f->BytesPerPixel != 4 || f->Amask == 0 || f->Rloss != 0 || f->Gloss != 0 || f->Bloss != 0 ||
        f->Aloss != 0 || SDL_MUSTLOCK(surface))
        return false;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    float scaleX = 0, scaleY = 0;
    SDL_GetRenderDrawBlendMode(sdl, &mode);
    SDL_RenderGetScale(sdl, &scaleX, &scaleY);
    if (mode != SDL_BLENDMODE_BLEND || scaleX != 1.0f || scaleY != 1.0f) return false;

    // The rectangle as SDL's software renderer rounds it, then clipped as it clips.
    SDL_Rect view{};
    SDL_RenderGetViewport(sdl, &view);
    // Positions are cut to whole pixels and sizes are at least one: a rectangle at x 10.7 with
    // width 0.4 fills the single column 10.
    SDL_Rect fill{static_cast<int>(rect.x) + view.x, static_cast<int>(rect.y) + view.y,
                  std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
    SDL_Rect clip = view;
    if (SDL_RenderIsClipEnabled(sdl)) {
        SDL_Rect c{};
        SDL_RenderGetClipRect(sdl, &c);
        // SDL gives the clip rectangle relative to the viewport; adding the viewport's origin puts
        // it in surface coordinates like the fill.
        c.x += view.x;
        c.y += view.y;
        if (!SDL_IntersectRect(&view, &c, &clip)) return true;
    }
    const SDL_Rect bounds{0, 0, surface->w, surface->h};
    SDL_Rect area{};
    // An empty overlap returns true, since the fill is complete with nothing to draw; false would
    // send the caller to SDL for the same empty result.
    if (!SDL_IntersectRect(&clip, &bounds, &clip) || !SDL_IntersectRect(&fill, &clip, &area)) return true;

    // Whatever SDL still holds queued lands first, so the order of drawing stays.
    SDL_RenderFlush(sdl);
    // Per channel: c = c * (255 - a) / 255 + src * a / 255, alpha included (its src is a);
    // each channel in a 16-bit lane, each product below 65536, and t / 255 taken as
    // (t + 1 + (t >> 8)) >> 8, which equals it for every such t.
    const auto mul = [](unsigned x, unsigned y) { return x * y / 255u; };
    // The source share is worked out once for the whole fill. White at alpha 128 adds 128 to each
    // channel; a channel holding 200 keeps 200 * 127 / 255 = 99 and ends at 227. The kept part is
    // at most 255 - a and the added part at most a, so a sum never passes 255 or carries into the
    // next lane.
    const Uint32 add = SDL_MapRGBA(f, static_cast<Uint8>(mul(r, a)), static_cast<Uint8>(mul(g, a)),
                                   static_cast<Uint8>(mul(b, a)), a);
    // Two pixels at a time: four lanes of 16 bits, each holding one channel.
    constexpr std::uint64_t lanes = 0x00FF00FF00FF00FFull, ones = 0x0001000100010001ull;
    const std::uint64_t inva = 255u - a;
    const std::uint64_t add2 = (std::uint64_t{add} << 32) | add;
    // Every other byte goes into each half, which leaves an empty byte above each channel for its
    // product.
    const std::uint64_t addLow = add2 & lanes, addHigh = (add2 >> 8) & lanes;
    const auto scale = [inva](std::uint64_t channels) {
        const std::uint64_t t = channels * inva;
        // The largest product is 255 * 255 = 65025, and 65025 + 1 + 254 = 65280 still fits in 16
        // bits, so no lane spills into its neighbour.
        return ((t + ones + ((t >> 8) & lanes)) >> 8) & lanes;
    };
    const auto blend = [&](std::uint64_t p) {
        return (scale(p & lanes) + addLow) | ((scale((p >> 8) & lanes) + addHigh) << 8);
    };
    for (int y = area.y; y < area.y + area.h; ++y) {
        Uint8* row = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch +
                     static_cast<std::ptrdiff_t>(area.x) * 4;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time where the processor has 16-byte lanes: the same sums, eight
        // channels to a register.
        const __m128i zero = _mm_setzero_si128(), one16 = _mm_set1_epi16(1);
        const __m128i keep16 = _mm_set1_epi16(static_cast<short>(inva));
        const __m128i add16 = _mm_unpacklo_epi8(_mm_set1_epi64x(static_cast<long long>(add2)), zero);
        const auto scale16 = [&](__m128i c) {
            const __m128i t = _mm_mullo_epi16(c, keep16);
            return _mm_add_epi16(
                _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one16), _mm_srli_epi16(t, 8)), 8), add16);
        };
        for (; x + 4 <= area.w; x += 4) {
            Uint8* at = row + x * 4;
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i low = scale16(_mm_unpacklo_epi8(p, zero)),
                          high = scale16(_mm_unpackhi_epi8(p, zero));
            // Packing narrows the lanes back to bytes with saturation, which changes nothing here
            // because each lane is already at most 255. The load and store are the unaligned kind,
            // as a row may start at any pixel.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(low, high));
        }
#endif
        // Takes what the wider loop left, or the whole row without SSE2: a row of 7 pixels goes as
        // 4, 2 and 1. memcpy keeps the 8-byte access valid at any pixel address.
        for (; x + 2 <= area.w; x += 2) {
            std::uint64_t p = 0;
            std::memcpy(&p, row + x * 4, 8);
            p = blend(p);
            std::memcpy(row + x * 4, &p, 8);
        }
        if (x < area.w) {
            Uint32 one = 0;
            std::memcpy(&one, row + x * 4, 4);
            // The single pixel sits in the low half; the upper half is blended as an empty pixel
            // and dropped by the cast.
            one = static_cast<Uint32>(blend(one));
            std::memcpy(row + x * 4, &one, 4);
        }
    }
    return true;
}

// Living renderers by id; a process has one or two, so a plain list does.
std::vector<Renderer*>& LiveRenderers() {
    // Built on the first call, which a Renderer's constructor makes, so the list outlives even a
    // renderer with static storage and its destructor can still take itself off.
    static std::vector<Renderer*> live;
    return live;
}

} // namespace

Texture::~Texture() {
    // Only the pixel copy is freed here. The SDL handle belongs to a backend, so the renderer must
    // destroy it before the texture goes.
    if (m_Pixels) SDL_FreeSurface(m_Pixels);
}

std::size_t Renderer::TextHash::Hash(int size, std::string_view text) {
    // The multiplier is odd, so two sizes never give the same product, and the same text at 14 and
    // at 15 pixels hashes differently.
    return std::hash<std::string_view>{}(text) ^
           (static_cast<std::size_t>(size) * std::size_t{0x9E3779B97F4A7C15ull});
}

// The order of the faces matters: the first that opens sets the height and baseline of every line,
// and the next supplies characters it lacks. No font file is opened yet; that waits for the first
// text.
Renderer::Renderer()
    : m_Fonts({{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
               {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}}) {
    static std::uint64_t nextId = 0;
    // Ids start at 1 and are not reused, so an id kept after its renderer is gone finds nullptr in
    // FromId, not a newer renderer.
    m_Id = ++nextId;
    LiveRenderers().push_back(this);
}

Renderer::~Renderer() {
    DetachBackend();
    std::erase(LiveRenderers(), this);
}

Renderer* Renderer::FromId(std::uint64_t id) {
    for (Renderer* r : LiveRenderers())
        if (r->m_Id == id) return r;
    return nullptr;
}

bool Renderer::AttachWindow(SDL_Window* window, bool vsync) {
    // The old backend goes first, even when the window turns out to be null, so a failed call
    // leaves the renderer detached.
    DetachBackend();
    if (!window) return false;
    SDL_Renderer* sdl = nullptr;
    // Each step asks for less: accelerated with vsync, accelerated without, then software. A
    // display that refuses vsync therefore still gets hardware drawing.
    if (vsync) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        Log::ErrorF("No renderer for the window: {}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    // SDL's software renderer reports vsync but never waits for the display.
    m_Vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    Log::InfoF("Renderer: {}{}", info.name ? info.name : "?", m_Vsync ? ", vsync" : ", no vsync");
    // The null surface marks a window backend; the direct pixel paths, the kept pixel copies and
    // Present all test for it.
    return SetBackend(sdl, nullptr);
}

bool Renderer::CreateOffscreen(int width, int height) {
    DetachBackend();
    if (width <= 0 || height <= 0) {
        Log::ErrorF("Offscreen frame size {}x{} is not drawable", width, height);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The software renderer draws into the surface but does not own it, so it is freed separately,
    // here on failure and in DetachBackend otherwise.
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        Log::ErrorF("No offscreen renderer: {}", SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    return SetBackend(sdl, surface);
}

bool Renderer::SetBackend(SDL_Renderer* sdl, SDL_Surface* surface) {
    m_Sdl = sdl;
    m_Surface = surface;
    // A new serial makes every handle from an earlier backend stale at once, without visiting the
    // textures.
    m_Backend = ++s_LastBackend;
    SDL_SetRenderDrawBlendMode(m_Sdl, SDL_BLENDMODE_BLEND);
    return true;
}

// Tears down in order of dependence: text lines, texture handles and targets first, then the SDL
// renderer that made them, and last the surface it draws into. Texture and target objects survive
// with null handles, so pointers held by callers stay usable with the next backend.
void Renderer::DetachBackend() {
    if (!m_Sdl) return;
    ClearTexts();
    SDL_SetRenderTarget(m_Sdl, nullptr);
    m_CurrentTarget = nullptr;
    for (auto& [path, texture] : m_Textures) {
        // A path that failed to load is kept as a null entry, hence the first test.
        if (texture && texture->m_Handle) {
            SDL_DestroyTexture(texture->m_Handle);
            texture->m_Handle = nullptr;
        }
    }
    for (auto& target : m_Targets) {
        if (target->m_Handle) SDL_DestroyTexture(target->m_Handle);
        target->m_Handle = nullptr;
    }
    SDL_DestroyRenderer(m_Sdl);
    m_Sdl = nullptr;
    if (m_Surface) SDL_FreeSurface(m_Surface);
    m_Surface = nullptr;
    m_Vsync = false;
    m_Backend = ++s_LastBackend;
}

int Renderer::OutputWidth() const {
    if (!m_Sdl) return 0;
    // While a render target is set, its size is the output size, so layout code follows whatever
    // is being drawn into.
    if (m_CurrentTarget) return m_CurrentTarget->m_Width;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Sdl, &w, &h);
    return w;
}

int Renderer::OutputHeight() const {
    if (!m_Sdl) return 0;
    if (m_CurrentTarget) return m_CurrentTarget->m_Height;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Sdl, &w, &h);
    return h;
}

void Renderer::SetFonts(std::vector<FontFace> faces) {
    // Cached lines were drawn with the old faces and would otherwise still be found by size and
    // text.
    ClearTexts();
    m_Fonts.SetFaces(std::move(faces));
    m_FontMissingLogged = false;
}

const Texture* Renderer::LoadTexture(std::string_view path) {
    if (auto it = m_Textures.find(path); it != m_Textures.end()) return it->second.get();
    SDL_Surface* surface = DecodePng(path);
    if (!surface) {
        Log::ErrorF("Texture not found or not an image: {}", path);
        // The failure is remembered as a null entry, so a missing file is read and logged once and
        // not on every frame that asks for it.
        m_Textures.emplace(std::string(path), nullptr);
        return nullptr;
    }
    auto texture = std::make_unique<Texture>();
    texture->m_Path = std::string(path);
    texture->m_Width = surface->w;
    texture->m_Height = surface->h;
    // Without a backend the texture still has its size and path; EnsureHandle makes the handle at
    // the first draw.
    if (m_Sdl) {
        texture->m_Handle = SDL_CreateTextureFromSurface(m_Sdl, surface);
        texture->m_Backend = m_Backend;
    }
    KeepPixels(*texture, surface);
    SDL_FreeSurface(surface);
    Texture* raw = texture.get();
    m_Textures.emplace(std::string(path), std::move(texture));
    return raw;
}

bool Renderer::EnsureHandle(const Texture& texture) {
    if (texture.m_Handle && texture.m_Backend == m_Backend) return true;
    // A target has no file to decode again, so after a backend change it comes back transparent
    // and its content must be redrawn.
    if (texture.m_Target) return MakeTargetHandle(texture);
    // The backend changed since the texture was made: decode it again for this one.
    if (texture.m_Handle) SDL_DestroyTexture(texture.m_Handle);
    texture.m_Handle = nullptr;
    texture.m_Backend = m_Backend;
    SDL_Surface* surface = DecodePng(texture.m_Path);
    if (!surface) return false;
    texture.m_Handle = SDL_CreateTextureFromSurface(m_Sdl, surface);
    KeepPixels(texture, surface);
    SDL_FreeSurface(surface);
    return texture.m_Handle != nullptr;
}

// Only an offscreen backend needs a copy for direct drawing. One already made is kept across
// backends, because each offscreen surface is created in the same pixel format.
void Renderer::KeepPixels(const Texture& texture, SDL_Surface* decoded) {
    if (!m_Surface || texture.m_Pixels || !decoded) return;
    texture.m_Pixels = SDL_ConvertSurfaceFormat(decoded, m_Surface->format->format, 0);
}

// False means nothing was drawn and the caller must use SDL. Textures without a pixel copy, such
// as render targets, end at the first test.
bool Renderer::DrawStraight(SDL_Surface* pixels, const Vec2 (&corners)[4], float u0, float v0, float u1,
                            float v1, Color tint) {
    if (!pixels) return false;
    SDL_Rect area{};
    SDL_Surface* target = DirectSurface(area);
    if (!target || !CanDrawSurfaceQuads(*target, *pixels)) return false;
    return DrawSurfaceQuad(*target, area, *pixels, corners, {u0, v0, u1, v1},
                           {Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)});
}

bool Renderer::MakeTargetHandle(const Texture& target) {
    // Only while a backend is attached (callers check): the handle belongs to it.
    if (target.m_Handle && target.m_Backend == m_Backend) return true;
    // A handle of an older backend went with it (DetachBackend destroyed it).
    target.m_Handle = SDL_CreateTexture(m_Sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                        target.m_Width, target.m_Height);
    target.m_Backend = m_Backend;
    if (!target.m_Handle) {
        Log::ErrorF("No {}x{} render target: {}", target.m_Width, target.m_Height, SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(target.m_Handle, SDL_BLENDMODE_BLEND);
    // A new texture holds whatever memory it got: start it transparent.
    SDL_Texture* previous = SDL_GetRenderTarget(m_Sdl);
    // Clearing works on the current target, so the new texture is bound for a moment and the
    // previous target put back; this way a target can be made in the middle of another pass.
    SDL_SetRenderTarget(m_Sdl, target.m_Handle);
    SDL_SetRenderDrawColor(m_Sdl, 0, 0, 0, 0);
    SDL_RenderClear(m_Sdl);
    SDL_SetRenderTarget(m_Sdl, previous);
    return true;
}

// Matches by address without reading through the pointer, and gives back the renderer's own
// mutable object. A target of another renderer is refused.
Texture* Renderer::OwnTarget(const Texture* target) {
    if (!target) return nullptr;
    for (auto& t : m_Targets)
        if (t.get() == target) return t.get();
    return nullptr;
}

const Texture* Renderer::CreateRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::ErrorF("Render target size {}x{} is not drawable", width, height);
        return nullptr;
    }
    auto target = std::make_unique<Texture>();
    target->m_Width = width;
    target->m_Height = height;
    target->m_Target = true;
    // Without a backend the GPU side is made on first use.
    if (m_Sdl) MakeTargetHandle(*target);
    m_Targets.push_back(std::move(target));
    return m_Targets.back().get();
}

bool Renderer::ResizeRenderTarget(const Texture* target, int width, int height) {
    Texture* t = OwnTarget(target);
    if (!t || width <= 0 || height <= 0) return false;
    // An unchanged size keeps the content; any real resize replaces the texture and leaves it
    // transparent.
    if (t->m_Width == width && t->m_Height == height) return true;
    const bool current = m_CurrentTarget == t;
    // The target is unbound before its texture is destroyed and bound again below, so drawing
    // carries on into the resized one.
    if (current) SetRenderTarget(nullptr);
    if (t->m_Handle && t->m_Backend == m_Backend && m_Sdl) SDL_DestroyTexture(t->m_Handle);
    t->m_Handle = nullptr;
    t->m_Width = width;
    t->m_Height = height;
    if (m_Sdl) MakeTargetHandle(*t);
    if (current) SetRenderTarget(t);
    return true;
}

void Renderer::ReleaseRenderTarget(const Texture* target) {
    Texture* t = OwnTarget(target);
    if (!t) return;
    if (m_CurrentTarget == t) SetRenderTarget(nullptr);
    // The handle must go before the erase, as the Texture destructor does not destroy it. After
    // that the caller's pointer is dangling.
    if (t->m_Handle && t->m_Backend == m_Backend && m_Sdl) SDL_DestroyTexture(t->m_Handle);
    std::erase_if(m_Targets, [t](const std::unique_ptr<Texture>& p) { return p.get() == t; });
}

// Null switches back to the window or offscreen surface. On failure m_CurrentTarget keeps its
// value.
bool Renderer::SetRenderTarget(const Texture* target) {
    if (!m_Sdl) return false;
    if (!target) {
        SDL_SetRenderTarget(m_Sdl, nullptr);
        m_CurrentTarget = nullptr;
        return true;
    }
    Texture* t = OwnTarget(target);
    if (!t || !MakeTargetHandle(*t)) return false;
    if (SDL_SetRenderTarget(m_Sdl, t->m_Handle) != 0) {
        Log::ErrorF("Cannot draw into a render target: {}", SDL_GetError());
        return false;
    }
    m_CurrentTarget = t;
    return true;
}

void Renderer::Clear(Color color) {
    if (!m_Sdl) return;
    SDL_SetRenderDrawColor(m_Sdl, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderClear(m_Sdl);
}

void Renderer::BeginFrame(Color clear) {
    // The count advances even without a backend; TextFor compares it with each line's last use.
    ++m_Frame;
    if (!m_Sdl) return;
    // A pass that drew into a target and did not switch back must not eat the frame.
    if (m_CurrentTarget) SetRenderTarget(nullptr);
    Clear(clear);
}

// Gives the surface when pixels may be written past SDL, with the area that may be touched. The
// area can be empty while the surface is not null: the draw then counts as done with no pixel
// changed.
SDL_Surface* Renderer::DirectSurface(SDL_Rect& area) {
    if (!m_Sdl || !m_Surface || m_CurrentTarget) return nullptr;
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(m_Sdl, &scaleX, &scaleY);
    SDL_Rect view{};
    SDL_RenderGetViewport(m_Sdl, &view);
    // With no scale and the viewport at the origin, the caller's coordinates and the clip
    // rectangle are already surface pixels.
    if (scaleX != 1.0f || scaleY != 1.0f || view.x != 0 || view.y != 0) return nullptr;
    const SDL_Rect bounds{0, 0, m_Surface->w, m_Surface->h};
    if (!SDL_IntersectRect(&view, &bounds, &area)) area = {0, 0, 0, 0};
    if (SDL_RenderIsClipEnabled(m_Sdl)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(m_Sdl, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) area = {0, 0, 0, 0};
    }
    // Draws that SDL still has queued must land before the caller writes, or they would cover the
    // newer pixels.
    SDL_RenderFlush(m_Sdl);
    return m_Surface;
}

void Renderer::FillRect(const Rect& rect, Color color) {
    if (!m_Sdl) return;
    const Uint8 r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), a = Channel(color.a);
    SDL_SetRenderDrawColor(m_Sdl, r, g, b, a);
    // With a render target set, the surface is not where the fill belongs, so SDL does it.
    if (m_Surface && !m_CurrentTarget && BlendFillSurface(m_Sdl, m_Surface, rect, r, g, b, a)) return;
    SDL_FRect f{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(m_Sdl, &f);
}

void Renderer::DrawSprite(const Texture* texture, const Rect* source, const Rect& destination,
                          float rotationDeg, Flip flip, Color tint) {
    if (!m_Sdl || !texture) return;
    const Texture& t = *texture;
    if (!EnsureHandle(t)) return;
    if (t.m_Pixels) {
        // The quad SDL would draw: the source cut to whole texels, flipped within the
        // destination, then turned about its centre.
        const float tw = float(t.m_Width), th = float(t.m_Height);
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (source) {
            // A source at x 16 and 32 wide in a 64-wide texture gives u0 0.25 and u1 0.75; a
            // horizontal flip swaps them, so the image is mirrored while the corners stay in
            // place.
            u0 = float(std::lround(source->x)) / tw;
            v0 = float(std::lround(source->y)) / th;
            u1 = u0 + float(std::lround(source->w)) / tw;
            v1 = v0 + float(std::lround(source->h)) / th;
        }
        if ((int(flip) & int(Flip::Horizontal)) != 0) std::swap(u0, u1);
        if ((int(flip) & int(Flip::Vertical)) != 0) std::swap(v0, v1);
        const Vec2 centre{destination.x + destination.w * 0.5f, destination.y + destination.h * 0.5f};
        const float hw = destination.w * 0.5f, hh = destination.h * 0.5f;
        const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        Vec2 corners[4];
        // Screen y grows downwards, so these signs turn counter-clockwise as seen: at 90 degrees
        // the point (1, 0) moves to (0, -1), which is up. The negated angle given to SDL below
        // must agree with this.
        const float turn = rotationDeg / RAD2DEG, cs = std::cos(turn), sn = std::sin(turn);
        for (int i = 0; i < 4; ++i)
            corners[i] = rotationDeg == 0.0f ? centre + local[i]
                                             : centre + Vec2{local[i].x * cs + local[i].y * sn,
                                                             -local[i].x * sn + local[i].y * cs};
        if (DrawStraight(t.m_Pixels, corners, u0, v0, u1, v1, tint)) return;
    }
    // Tint is state of the shared SDL texture and stays from the last draw, so it is set every
    // time, even for plain white.
    SDL_SetTextureColorMod(t.m_Handle, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(t.m_Handle, Channel(tint.a));
    SDL_Rect src{};
    if (source) {
        src = {int(std::lround(source->x)), int(std::lround(source->y)), int(std::lround(source->w)),
               int(std::lround(source->h))};
    }
    SDL_FRect dst{destination.x, destination.y, destination.w, destination.h};
    // SDL turns clockwise on screen; ours turns the other way, like the world's z rotation.
    SDL_RenderCopyExF(m_Sdl, t.m_Handle, source ? &src : nullptr, &dst, -double(rotationDeg), nullptr,
                      SDL_RendererFlip(int(flip)));
}

// Finds the line by size and text, or renders and caches it. Colour is not part of the key: lines
// are rendered white and tinted when drawn, so one entry serves all colours. The pointer is for
// immediate use, since a later call may drop the entry.
const Renderer::TextLine* Renderer::TextFor(std::string_view text, int size) {
    if (auto it = m_Texts.find(TextKeyView{size, text}); it != m_Texts.end()) {
        it->second.LastFrame = m_Frame;
        return &it->second;
    }
    if (!m_Fonts.Primary(size)) {
        if (!m_FontMissingLogged) Log::Error("No font could be opened; text is not drawn");
        m_FontMissingLogged = true;
        return nullptr;
    }
    SDL_Surface* surface = m_Fonts.Render(text, size);
    if (!surface) return nullptr;
    std::string owned(text);
    TextLine line;
    line.Handle = SDL_CreateTextureFromSurface(m_Sdl, surface);
    if (m_Surface && line.Handle)
        line.Pixels = SDL_ConvertSurfaceFormat(surface, m_Surface->format->format, 0);
    line.Width = surface->w;
    line.Height = surface->h;
    line.LastFrame = m_Frame;
    SDL_FreeSurface(surface);
    if (!line.Handle) return nullptr;
    // Lines used in the current frame are spared, so the cache can pass the limit in a frame that
    // draws more than that. With 1024 lines cached and 30 of them drawn this frame, the other 994
    // go.
    if (m_Texts.size() >= TEXT_CACHE_LIMIT) {
        for (auto it = m_Texts.begin(); it != m_Texts.end();) {
            if (it->second.LastFrame < m_Frame) {
                SDL_DestroyTexture(it->second.Handle);
                if (it->second.Pixels) SDL_FreeSurface(it->second.Pixels);
                it = m_Texts.erase(it);
            } else {
                ++it;
            }
        }
    }
    auto [it, inserted] = m_Texts.emplace(TextKey{size, std::move(owned)}, line);
    return &it->second;
}

Vec2 Renderer::DrawText(std::string_view text, int fontSize, Vec2 position, Color color, Vec2 pivot,
                        float stretch) {
    if (!m_Sdl || text.empty() || fontSize <= 0) return {};
    const TextLine* line = TextFor(text, fontSize);
    if (!line) return {};
    const float w = float(line->Width) * stretch, h = float(line->Height) * stretch;
    SDL_FRect dst{position.x - pivot.x * w, position.y - pivot.y * h, w, h};
    const Vec2 corners[4] = {{dst.x, dst.y}, {dst.x + w, dst.y}, {dst.x + w, dst.y + h}, {dst.x, dst.y + h}};
    if (DrawStraight(line->Pixels, corners, 0, 0, 1, 1, color)) return {w, h};
    SDL_SetTextureColorMod(line->Handle, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(line->Handle, Channel(color.a));
    SDL_RenderCopyF(m_Sdl, line->Handle, nullptr, &dst);
    return {w, h};
}

void Renderer::ClearTexts() {
    for (auto& [key, line] : m_Texts) {
        SDL_DestroyTexture(line.Handle);
        if (line.Pixels) SDL_FreeSurface(line.Pixels);
    }
    m_Texts.clear();
}

namespace {

// An SDL stream that appends whatever is written to a string, so a PNG is whole in memory
// before any of it reaches the disk.
SDL_RWops* StringWriter(std::string& out) {
    // The stream keeps only a pointer to the string, which must therefore outlive it. Closing
    // frees the stream and leaves the string with its bytes.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // The encoder only ever asks where it is.
        if (whence != RW_SEEK_CUR) return SDL_SetError("seek not supported");
        // Writes only append, so the current position is always the string's length.
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t num) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * num);
        // SDL expects the number of objects written, not bytes.
        return num;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Every byte written and the file closed without an error, or false with the reason.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    // A full disk may only show when the buffer is flushed or the file closed.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // errno is saved at once because the flush and close below may overwrite it. The first failure
    // is the one reported, and the file is closed in either case.
    int err = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) return true;
    // Some failures leave errno at 0, which would read as success in the message, so a general I/O
    // error stands in.
    error = std::strerror(err != 0 ? err : EIO);
    return false;
}

} // namespace

bool Renderer::SavePng(const std::string& path) {
    if (!m_Sdl) return false;
    std::string png;
    // Starts as a failure, so a surface, read-back or stream that could not be made ends in the
    // error branch below. The file is opened only after encoding succeeds, which leaves an
    // existing one untouched until then.
    int rc = -1;
    if (m_Surface) {
        if (SDL_RWops* rw = StringWriter(png)) rc = IMG_SavePNG_RW(m_Surface, rw, 1);
    } else {
        const int w = OutputWidth(), h = OutputHeight();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (shot &&
            SDL_RenderReadPixels(m_Sdl, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0) {
            if (SDL_RWops* rw = StringWriter(png)) rc = IMG_SavePNG_RW(shot, rw, 1);
        }
        if (shot) SDL_FreeSurface(shot);
    }
    if (rc != 0 || png.empty()) {
        Log::ErrorF("Could not encode the frame for {}: {}", path, SDL_GetError());
        return false;
    }
    std::string error;
    if (!WriteWholeFile(path, png, error)) {
        Log::ErrorF("Could not write the frame to {}: {}", path, error);
        return false;
    }
    return true;
}

void Renderer::Present() {
    // An offscreen frame has no display to go to; it stays in the surface for SavePng.
    if (m_Sdl && !m_Surface) SDL_RenderPresent(m_Sdl);
}

void Renderer::SetContentRoot(const std::string& root) {
    // The root is held by Content and not by this renderer, so a change applies to other renderers
    // too. Textures already loaded stay as they are.
    Content::SetRoot(root);
}

std::string Renderer::ContentRoot() const {
    return Content::Root().string();
}

} // namespace zv
