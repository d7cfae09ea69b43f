#pragma once
#include "engine/core/Math.h"
#include "engine/core/ReferenceScreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {

class Camera2D;

// What a canvas is set up with.
struct UiCanvasSettings {
    enum class RenderMode : std::uint8_t { ScreenOverlay, WorldSpace };

    RenderMode m_Mode = RenderMode::ScreenOverlay;
    Vec2 m_Reference{float(REFERENCE_SCREEN_WIDTH), float(REFERENCE_SCREEN_HEIGHT)};
    int m_SortOrder = 0;
    const Camera2D* m_Camera = nullptr;

    bool operator==(const UiCanvasSettings&) const = default;
};

// The root of an interface tree. A screen-overlay canvas lays its tree out at the reference
// resolution (640 x 1136 portrait by default), scaled to fit the window whole and centred;
// what lies outside the reference rectangle is clipped, so panels parked off the canvas stay
// hidden at any window shape, and the letterbox bars are painted by UiRenderer. A world-space
// canvas places its tree in arena coordinates (the root's Transform is its world position,
// one canvas unit per world unit) and is drawn through a Camera2D, under the overlays.
class UiCanvas : public UiBehaviour, protected UiCanvasSettings {
public:
    using RenderMode = UiCanvasSettings::RenderMode;
    static constexpr float REFERENCE_WIDTH = float(REFERENCE_SCREEN_WIDTH);
    static constexpr float REFERENCE_HEIGHT = float(REFERENCE_SCREEN_HEIGHT);

    // A new canvas object at the scene root.
    static UiCanvas* Create(std::string name, RenderMode mode = RenderMode::ScreenOverlay);

    RenderMode Mode() const { return m_Mode; }
    void SetMode(RenderMode mode);
    Vec2 ReferenceResolution() const { return m_Reference; }
    void SetReferenceResolution(Vec2 size);
    // Overlay canvases draw in ascending order (later ones over earlier ones on ties).
    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order);
    // The camera of a world-space canvas; without one the renderer's default camera is used.
    const Camera2D* WorldCamera() const { return m_Camera; }
    void SetWorldCamera(const Camera2D* camera) { m_Camera = camera; }

    // For the current screen (UiSystem::ScreenSize): window pixels per canvas unit, the
    // canvas root's space to window pixels, and (overlay) the reference rectangle on screen.
    float ScaleFactor() const;
    Affine2 CanvasToScreen() const;
    Rect ScreenRect() const;
    // Top-level canvases draw; a canvas inside another one is part of its parent.
    bool IsRootCanvas() const;
    std::uint64_t Serial() const { return m_Serial; }

    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyRootSize();

    std::uint64_t m_Serial = 0;
};

} // namespace zv
