#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontSet.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace zv {

enum class Flip : std::uint8_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

// An image loaded from a content PNG, or a render target the renderer draws into. Owned by
// the Renderer: a loaded image stays valid for the Renderer's lifetime, a render target
// until it is released; both survive backend changes.
class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& Path() const { return m_Path; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool IsRenderTarget() const { return m_Target; }

private:
    friend class Renderer;
    std::string m_Path; // empty for render targets
    int m_Width = 0;
    int m_Height = 0;
    bool m_Target = false;
    // The GPU side is remade by the renderer after a backend change, behind the
    // const pointers the cache hands out.
    mutable SDL_Texture* m_Handle = nullptr; // belongs to backend m_Backend
    mutable std::uint32_t m_Backend = 0;
    // The decoded picture in the offscreen surface's layout, kept while drawing offscreen so
    // that it can be drawn straight into the surface; owned.
    mutable SDL_Surface* m_Pixels = nullptr;
};

// 2D drawing over an SDL_Renderer: a window's renderer, or a software renderer on
// an offscreen surface (headless frames). Without a backend every draw is a no-op,
// so pure headless runs pay nothing. Coordinates are output pixels, y down.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into the window. Tries a vsync renderer first, then one without vsync,
    // then SDL's software renderer on the window surface (dummy video drivers have
    // no vsync). False when none could be made; the renderer then has no backend.
    bool AttachWindow(SDL_Window* window, bool vsync);
    // Draws into a width x height RGBA surface through SDL's software renderer.
    bool CreateOffscreen(int width, int height);
    // Back to no backend. Cached textures are kept and reloaded on the next draw.
    void DetachBackend();

    bool HasBackend() const { return m_Sdl != nullptr; }
    bool IsVsync() const { return m_Vsync; }
    bool IsOffscreen() const { return m_Surface != nullptr; }
    // The size of what is drawn into: the current render target while one is set, else
    // the window's or the offscreen surface's pixels.
    int OutputWidth() const;
    int OutputHeight() const;
    Rect Viewport() const { return {0, 0, float(OutputWidth()), float(OutputHeight())}; }
    SDL_Renderer* Native() const { return m_Sdl; }
    // The offscreen surface, for drawing into it straight, with `area` set to the pixels SDL
    // would let a draw touch now (the clip within the surface); whatever SDL still holds
    // queued is drawn first, so the order of drawing stays. nullptr where drawing must go
    // through SDL: a window, a render target, a viewport off the corner or a render scale.
    SDL_Surface* DirectSurface(SDL_Rect& area);
    // Changes whenever the backend is replaced or dropped: what was made for an older
    // backend (textures of its own) is gone with it, even if the new one sits at the
    // same address.
    std::uint32_t BackendSerial() const { return m_Backend; }
    // Unique for the process's whole run, so something made in one renderer can tell later
    // whether that renderer still lives (FromId) without holding a pointer that may dangle.
    std::uint64_t Id() const { return m_Id; }
    // The living renderer with this id, nullptr once it is gone.
    static Renderer* FromId(std::uint64_t id);

    // Textures are found by content path ("sprites/logo.png") under the one content root
    // (Content::Root). Setting it here sets that root, for every service.
    void SetContentRoot(const std::string& root);
    std::string ContentRoot() const;
    // Font files for text, in order: the first that opens sets the line's height and draws
    // whatever it has; a word it lacks letters of comes from the next face that has them.
    // Clears the text cache. The default is Noto Sans CJK (Simplified Chinese face), then
    // DejaVu Sans (Polish and Turkish letters the first one lacks).
    using FontFace = FontSet::Face;
    void SetFonts(std::vector<FontFace> faces);

    // The texture of a content PNG, decoded once and cached by path. nullptr (and
    // one log line, once per path) when the file is missing or not an image.
    const Texture* LoadTexture(std::string_view path);
    std::size_t CachedTextureCount() const { return m_Textures.size(); }

    // A width x height texture to draw into (a camera's view shown by the interface), clear
    // to transparent. Owned by the renderer until ReleaseRenderTarget; its GPU side is
    // remade, cleared, after a backend change. nullptr for a size that is not drawable.
    const Texture* CreateRenderTarget(int width, int height);
    // New size, cleared; false (size kept) when the size is not drawable or the texture is
    // not one of this renderer's targets.
    bool ResizeRenderTarget(const Texture* target, int width, int height);
    // Frees the target; it must not be drawn or set afterwards. If it is the current
    // target, drawing goes back to the output first. Unknown pointers are ignored.
    void ReleaseRenderTarget(const Texture* target);
    std::size_t RenderTargetCount() const { return m_Targets.size(); }
    // Draws into the target from now on; nullptr goes back to the window or surface.
    // False (drawing stays where it was) for an unknown texture or one that cannot be made.
    bool SetRenderTarget(const Texture* target);
    const Texture* CurrentRenderTarget() const { return m_CurrentTarget; }
    // Fills what is drawn into (the current target or the output) with the colour,
    // alpha included, ignoring the clip.
    void Clear(Color color);

    // Starts a frame: draws into the output again and clears it to the colour.
    void BeginFrame(Color clear);
    void FillRect(const Rect& rect, Color color);
    // Draws the source rect of the texture (all of it when null) into the destination.
    // rotationDeg turns counter-clockwise as seen on screen, about the destination's
    // centre; tint multiplies colour and alpha. A null texture draws nothing.
    void DrawSprite(const Texture* texture, const Rect* source, const Rect& destination,
                    float rotationDeg = 0.0f, Flip flip = Flip::None, Color tint = Color::White());
    // Draws one line of UTF-8 text, faces mixed as SetFonts says. pivot says which point of
    // the text's box sits at position: (0,0) top-left, (0.5,0.5) centre. Rendered lines are
    // cached by (size, text), so a steady frame allocates nothing. Returns the line's size
    // in pixels, {0,0} when nothing was drawn. stretch scales the rendered line as a picture
    // (about the pivot point), so a line whose size animates is rendered once.
    Vec2 DrawText(std::string_view text, int fontSize, Vec2 position, Color color, Vec2 pivot = {0, 0},
                  float stretch = 1.0f);
    std::size_t CachedTextCount() const { return m_Texts.size(); }

    // Writes what has been drawn so far this frame as a PNG. False without a backend
    // or when the file cannot be written.
    bool SavePng(const std::string& path);
    // Shows the frame (window backends; nothing to do offscreen).
    void Present();

private:
    struct TextKeyView {
        int Size;
        std::string_view Text;
    };
    struct TextKey {
        int Size;
        std::string Text;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(const TextKey& k) const { return Hash(k.Size, k.Text); }
        std::size_t operator()(const TextKeyView& k) const { return Hash(k.Size, k.Text); }
        static std::size_t Hash(int size, std::string_view text);
    };
    struct TextEqual {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return a.Size == b.Size && std::string_view(a.Text) == std::string_view(b.Text);
        }
    };
    struct TextLine {
        SDL_Texture* Handle = nullptr;
        SDL_Surface* Pixels = nullptr; // offscreen: the line in the surface's layout, owned
        int Width = 0;
        int Height = 0;
        std::uint64_t LastFrame = 0;
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    bool SetBackend(SDL_Renderer* sdl, SDL_Surface* surface);
    bool EnsureHandle(const Texture& texture);
    bool MakeTargetHandle(const Texture& target);
    Texture* OwnTarget(const Texture* target);
    const TextLine* TextFor(std::string_view text, int size);
    // Keeps a copy of the decoded picture for drawing straight into the offscreen surface.
    void KeepPixels(const Texture& texture, SDL_Surface* decoded);
    // Draws the upright (or turned) picture straight into the offscreen surface; false when
    // SDL must draw it (not offscreen, a render target, another pixel layout).
    bool DrawStraight(SDL_Surface* pixels, const Vec2 (&corners)[4], float u0, float v0, float u1, float v1,
                      Color tint);
    void ClearTexts();

    std::uint64_t m_Id = 0;
    SDL_Renderer* m_Sdl = nullptr;
    SDL_Surface* m_Surface = nullptr; // offscreen target, owned
    bool m_Vsync = false;
    std::uint32_t m_Backend = 0; // a new serial, unique to the process, on every backend change
    std::uint64_t m_Frame = 0;
    bool m_FontMissingLogged = false;
    FontSet m_Fonts;
    std::vector<std::unique_ptr<Texture>> m_Targets;
    const Texture* m_CurrentTarget = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Texture>, StringHash, std::equal_to<>> m_Textures;
    std::unordered_map<TextKey, TextLine, TextHash, TextEqual> m_Texts;
};

} // namespace zv
