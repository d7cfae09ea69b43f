#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/fx/ColorGradient.h"
#include "game/frame/UpdatableBase.h"

namespace zv {
class Text;
}

// A frames-per-second counter, shown when the player's settings ask for it. Ticked by
// the update dispatcher.
class FrameRate : public UpdatableBase {
public:
    // The rate that maps to the gradient's end is a little below 60.
    static constexpr float GRADIENT_PER_FRAME = 0.017f;
    static constexpr float RATE_SLACK = 1e-3f;

    float updateInterval = 0.4f;
    // {0}: the colour as six hex digits; {1}: the rate.
    std::string textFormat = "<b>FPS:</b> <color=#{0}>{1}</color>";
    zv::ColorGradient textGradient{zv::Color{1, 0, 0, 1}, zv::Color{0, 1, 0, 1}};
    zv::Ref<zv::Text> TextUI;

    std::string framerate;
    float timeleft = 0;
    int rate = 0;
    float accum = 0;
    int frames = 0;
    bool countFPS = true;

    void OnUpdate() override;
    // Reads the player's setting; runs at start only.
    void OnSettingsChanged();

    // "RRGGBB" of a colour.
    static std::string ToHex(zv::Color c);

protected:
    void Start() override;
};
