#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera2D.h"

namespace zv {

class Renderer;
class Texture;
class WorldRenderer;

// What a camera of its own sees of the world, drawn every frame into a texture for the
// interface to show through a raw image (the character preview in the menus). The texture
// is the component's: made on the first render, resized with SetSize, remade after the
// renderer's backend changes, and released with the component.
class CameraTexture : public Component {
public:
    static constexpr int DEFAULT_SIZE = 256;

    ~CameraTexture() override;

    // The view drawn; its Size and position are in world units as for the main camera.
    Camera2D& GetCamera() { return m_Camera; }
    const Camera2D& GetCamera() const { return m_Camera; }
    // Pixel size of the texture; sizes below one pixel are raised to one.
    void SetSize(int width, int height);
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Filled before the world is drawn; transparent by default, so the interface shows
    // through around the sprites.
    Color Background() const { return m_Background; }
    void SetBackground(Color c) { m_Background = c; }

    // The texture with the last render, nullptr before the first one.
    const Texture* Target() const { return m_Target; }

    // Draws the world through this camera into the texture, then drawing goes back where it
    // was. Nothing without a backend.
    void Render(Renderer& renderer, WorldRenderer& world);
    // Renders every enabled camera texture on an active object. Call once per frame in the
    // draw pass, before the interface draws the images that show them.
    static void RenderAll(Renderer& renderer, WorldRenderer& world);
    static const std::vector<CameraTexture*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ReleaseTarget();

    Camera2D m_Camera;
    int m_Width = DEFAULT_SIZE;
    int m_Height = DEFAULT_SIZE;
    Color m_Background = Color::Clear();
    const Texture* m_Target = nullptr;
    std::uint64_t m_RendererId = 0; // the renderer that owns m_Target
    int m_LiveIndex = -1;
};

} // namespace zv
