#include "tools/art/Teach.h"

#include "tools/art/Drawings.h"

namespace art {
namespace {

constexpr Color INK = Rgb(31, 23, 36);
constexpr Color SKIN = Rgb(255, 222, 186);
constexpr Color CUFF = Rgb(250, 172, 46);
constexpr Color CREAM = Rgb(255, 244, 222);
constexpr float LINE = 3;

Style Outlined(Color fill) {
    return Style{fill, INK, LINE};
}

// A hand pointing up with its index finger; the tip sits at (40, 10) of a 96 x 128 sprite,
// so the finger's pivot is its top-left area when placed.
void Finger(Canvas& c) {
    const Style skin = Outlined(SKIN);
    c.Capsule({24, 88}, {14, 66}, 9, skin);       // thumb
    c.Capsule({40, 20}, {40, 80}, 11, skin);      // index finger
    c.RoundRect({56, 92}, {28, 22}, 14, 0, skin); // palm
    c.Capsule({58, 72}, {58, 84}, 9, skin);       // folded fingers
    c.Capsule({74, 76}, {74, 88}, 8, skin);
    c.RoundRect({56, 118}, {24, 8}, 5, 0, Outlined(CUFF));                   // cuff
    c.Capsule({36, 22}, {36, 44}, 3, Style{WithAlpha(CREAM, 0.8f), INK, 0}); // shine
}

// A soft ring that marks where the finger points.
void Ring(Canvas& c) {
    c.Glow({48, 48}, 46, WithAlpha(CREAM, 0.45f));
    c.Arc({48, 48}, 30, 0, 360, 6, CUFF);
}

} // namespace

bool WriteTeach(const std::string& content, std::vector<Written>& written) {
    const Drawing sprites[] = {
        {"finger", "tutorial finger pointing up (tip at 40, 10)", 96, 128, Finger},
        {"ring", "tutorial ring under the finger's tip", 96, 96, Ring},
    };
    return WriteDrawings(content, "sprites/ui/teach/", sprites, written);
}

} // namespace art
