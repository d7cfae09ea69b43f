#include "tools/art/Screens.h"

#include "tools/art/Canvas.h"
#include "tools/art/Drawings.h"

namespace art {
namespace {

struct Picture {
    const char* Path;
    const char* What;
    int W, H;
    Color Fill;
    Color Rim;
    float Corner;
};

// A rounded plate with a rim, a lighter band along its top and a soft inner shadow at the
// bottom, so a stretched copy still reads as a raised panel.
void DrawPlate(Canvas& c, const Picture& p) {
    const float w = float(p.W), h = float(p.H);
    const Vec2 centre{w * 0.5f, h * 0.5f};
    const Vec2 half{w * 0.5f - 3, h * 0.5f - 3};
    c.RoundRect(centre, half, p.Corner, 0, {p.Fill, p.Rim, 4});
    const float band = h * 0.1f;
    c.RoundRect({centre.x, 4 + band * 0.5f + 2}, {half.x - 6, band * 0.5f}, p.Corner * 0.6f, 0,
                {WithAlpha(Shade(p.Fill, 1.3f), 0.35f), WithAlpha(p.Rim, 0), 0});
    c.RoundRect({centre.x, h - 6.0f - band * 0.25f}, {half.x - 6, band * 0.25f}, p.Corner * 0.4f, 0,
                {WithAlpha(Shade(p.Fill, 0.75f), 0.4f), WithAlpha(p.Rim, 0), 0});
}

} // namespace

bool WriteScreens(const std::string& content, std::vector<Written>& written) {
    const Picture pictures[] = {
        {"ui/startup/toast", "toast box", 240, 150, Rgb(30, 36, 52, 240), Rgb(10, 12, 20), 18},
        {"ui/startup/tab_bar", "tab bar strip", 320, 60, Rgb(26, 31, 46), Rgb(10, 12, 20), 6},
    };
    for (const Picture& p : pictures) {
        Canvas c(p.W, p.H);
        DrawPlate(c, p);
        if (!Save(c, content, std::string("sprites/") + p.Path + ".png", p.What, written)) return false;
    }
    return true;
}

} // namespace art
