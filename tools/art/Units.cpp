/*
 * Draws the characters, monsters, bosses and rest-phase keepers from short descriptions and writes
 * them as skeletons, part sheets and still pictures. WriteUnits holds the tables of looks;
 * WriteUnit and WritePlayers turn looks into parts, hang them on a common rig and add the
 * animations. BodyPart has to run before the rest, since it fills the UnitParts measures by which
 * face, shadow, bones and preview are sized and placed. Pictures count y downwards while bones
 * count it upwards, so signs flip wherever the two meet. Each writer notes what it saved in
 * `written` and stops at the first file that fails.
 */
#include "tools/art/Units.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "tools/art/Canvas.h"
#include "tools/art/SheetWriter.h"

namespace art {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr Color INK = Rgb(31, 23, 36);
constexpr Color WHITE = Rgb(255, 255, 255);

// Besides its case in DrawBodyShape, a kind can change the canvas size and face height in BodyPart
// and the limb drawn by ArmPart. A new kind without entries there gets the plain measures and the
// plain arm.
enum class BodyKind { Round, Square, Spiky, Ghost, Drop, Bat, Crab, Eye, Mushroom, Golem, Worm, Cactus, Imp };
// Pieces drawn above the body by DrawTop. BodyPart reserves 0.4 of the body width for them; the
// tallest, the crown, rises 0.345 of it, so a taller piece needs more room there.
enum class Extra { None, Crown, Horns, Antenna, Hat, Helmet, Hood, Bandana, Ears, Bag, Star };

// Filled by position in the tables of WriteUnits, so the order of the fields matters. Fields left
// off the end of an entry keep the defaults given here.
struct Look {
    std::string Name;
    // Names the folder under sprites/ for the icon. The value "npcs" also selects the keepers'
    // animations in WriteUnit and puts the look among the wearers of the player armature.
    std::string Kind; // "players", "monsters", "bosses", "npcs"
    std::string What;
    BodyKind Body = BodyKind::Round;
    Color Main;
    // Read by the antenna, hat, hood and bandana and by nothing else, so looks without one of
    // those can leave it as {}.
    Color Second;
    float Size = 100; // body height in pixels
    float Wide = 1;   // body width over height
    // 1 and 2 have layouts of their own in DrawFace; every other number gives the layout with
    // three eyes.
    int Eyes = 2;
    bool Legs = true;
    bool Arms = true;
    bool Angry = false;
    Extra Top = Extra::None;
};

Style Fill(Color c, float width = 3) {
    return Style{c, INK, width};
}

// ---- parts --------------------------------------------------------------------------

void DrawEye(Canvas& c, Vec2 at, float r, bool angry, float look) {
    c.Circle(at, r, Fill(WHITE, std::max(2.0f, r * 0.22f)));
    // A positive `look` moves the pupil right by 0.3 of the radius: 6 pixels for a radius of 20.
    // The glint below shifts with it but sits up and to the left of the pupil's centre.
    c.Circle(at + Vec2{r * 0.3f * look, r * 0.05f}, r * 0.5f, Style{INK, INK, 0});
    c.Circle(at + Vec2{r * 0.3f * look - r * 0.18f, -r * 0.2f}, r * 0.16f, Style{WHITE, INK, 0});
    if (angry) {
        const float y = at.y - r * 1.05f;
        // The brow runs downwards to the right when `look` is positive, its ends 0.35 of the
        // radius above and below the line y. Both ends swap height when `look` changes sign.
        c.Capsule({at.x - r * 0.9f, y - r * 0.35f * look}, {at.x + r * 0.9f, y + r * 0.35f * look}, r * 0.18f,
                  Style{INK, INK, 0});
    }
}

// Eyes and mouth, looking right, on a clear canvas.
Canvas DrawFace(const Look& l, float w, float h) {
    // The canvas drops the fraction while the drawing below keeps the exact size. A body 96 high
    // and 0.92 as wide asks for 70.656 by 48 and gets 70 by 48 pixels.
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    const Vec2 mid{w * 0.5f, h * 0.5f};
    // The radius follows the shorter side so that the eyes fit wide and narrow faces alike. A face
    // of 70.656 by 48 has eyes of radius 9.6, or 15.84 if there is a single one.
    const float r = std::min(w, h) * (l.Eyes == 1 ? 0.33f : 0.2f);
    if (l.Eyes == 1) {
        DrawEye(c, mid + Vec2{w * 0.05f, -h * 0.08f}, r, l.Angry, 1);
    } else if (l.Eyes == 2) {
        // The pair is centred 0.03 of the width right of the middle, which together with the
        // shifted pupils turns the face to the right.
        DrawEye(c, mid + Vec2{-w * 0.17f, -h * 0.12f}, r, l.Angry, 1);
        DrawEye(c, mid + Vec2{w * 0.23f, -h * 0.12f}, r, l.Angry, 1);
    } else {
        // The outer eyes are a fifth smaller and sit lower than the middle one, so the three form
        // an arch.
        DrawEye(c, mid + Vec2{-w * 0.24f, -h * 0.05f}, r * 0.8f, l.Angry, 1);
        DrawEye(c, mid + Vec2{w * 0.06f, -h * 0.22f}, r, l.Angry, 1);
        DrawEye(c, mid + Vec2{w * 0.3f, -h * 0.02f}, r * 0.8f, l.Angry, 1);
    }
    const Vec2 mouth = mid + Vec2{w * 0.05f, h * 0.22f};
    if (l.Angry) {
        // A grim line with two fangs.
        c.Capsule(mouth - Vec2{w * 0.16f, 0}, mouth + Vec2{w * 0.16f, 0}, 1.8f, Style{INK, INK, 0});
        for (float s : {-1.0f, 1.0f}) {
            const Vec2 f = mouth + Vec2{s * w * 0.09f, 0};
            c.Polygon({f + Vec2{-3.5f, 0}, f + Vec2{3.5f, 0}, f + Vec2{0, 7}}, Fill(WHITE, 1.5f));
        }
    } else {
        // With y pointing down, angles from 25 to 155 cover the lower part of the circle, which
        // makes a smile. The centre is raised by 0.1 of the height to bring the curve back near
        // the mouth's position.
        c.Arc(mouth - Vec2{0, h * 0.1f}, h * 0.14f, 25, 155, 3.2f, INK);
    }
    return c;
}

// Draws the piece worn on the head over the finished body. `top` is the point where it sits,
// negative y offsets rise from there, and sizes scale with the body width w.
void DrawTop(Canvas& c, const Look& l, Vec2 top, float w) {
    const Color gold = Rgb(255, 204, 64);
    switch (l.Top) {
    case Extra::Crown: {
        const float cw = w * 0.5f, ch = w * 0.3f;
        // The outline climbs the left edge, dips between the points and comes down the right edge.
        // The middle point is 1.15 times as high as the outer two.
        c.Polygon({top + Vec2{-cw * 0.5f, 0}, top + Vec2{-cw * 0.5f, -ch},
                   top + Vec2{-cw * 0.25f, -ch * 0.5f}, top + Vec2{0, -ch * 1.15f},
                   top + Vec2{cw * 0.25f, -ch * 0.5f}, top + Vec2{cw * 0.5f, -ch}, top + Vec2{cw * 0.5f, 0}},
                  Fill(gold));
        c.Circle(top + Vec2{0, -ch * 0.35f}, ch * 0.14f, Fill(Rgb(232, 60, 80), 2));
        break;
    }
    case Extra::Horns:
        // The sign mirrors the same triangle to both sides; its base starts a few pixels below
        // `top`, so it overlaps the body.
        for (float s : {-1.0f, 1.0f})
            c.Polygon({top + Vec2{s * w * 0.14f, 6}, top + Vec2{s * w * 0.32f, 4},
                       top + Vec2{s * w * 0.36f, -w * 0.3f}},
                      Fill(Rgb(240, 232, 214)));
        break;
    case Extra::Antenna:
        c.Capsule(top + Vec2{0, 4}, top + Vec2{w * 0.08f, -w * 0.22f}, 2.2f, Fill(INK, 0));
        c.Circle(top + Vec2{w * 0.08f, -w * 0.24f}, w * 0.07f, Fill(l.Second));
        break;
    case Extra::Hat:
        c.Ellipse(top + Vec2{0, 2}, {w * 0.42f, w * 0.08f}, 0, Fill(Shade(l.Second, 0.8f)));
        c.RoundRect(top + Vec2{0, -w * 0.12f}, {w * 0.24f, w * 0.14f}, 5, 0, Fill(l.Second));
        break;
    case Extra::Helmet:
        c.Ellipse(top + Vec2{0, w * 0.08f}, {w * 0.4f, w * 0.22f}, 0, Fill(Rgb(170, 180, 196)));
        c.Capsule(top + Vec2{0, -w * 0.12f}, top + Vec2{0, -w * 0.22f}, 3, Fill(Rgb(232, 60, 80), 2));
        break;
    case Extra::Hood:
        c.Polygon(
            {top + Vec2{-w * 0.42f, w * 0.2f}, top + Vec2{0, -w * 0.22f}, top + Vec2{w * 0.42f, w * 0.2f}},
            Fill(l.Second));
        break;
    case Extra::Bandana:
        c.RoundRect(top + Vec2{0, w * 0.1f}, {w * 0.4f, w * 0.07f}, 4, 0, Fill(l.Second));
        // The bandana's loose end reaches 0.55 of the width to the left, past the body's half
        // width. On a body 88 wide that is about 4 pixels more, which the 8 pixel margin of
        // BodyPart takes up.
        c.Polygon({top + Vec2{-w * 0.38f, w * 0.1f}, top + Vec2{-w * 0.55f, w * 0.0f},
                   top + Vec2{-w * 0.52f, w * 0.22f}},
                  Fill(l.Second));
        break;
    case Extra::Ears:
        for (float s : {-1.0f, 1.0f})
            c.Ellipse(top + Vec2{s * w * 0.26f, -w * 0.05f}, {w * 0.1f, w * 0.2f}, s * 15, Fill(l.Main));
        break;
    case Extra::Bag:
        c.Ellipse(top + Vec2{0, 2}, {w * 0.45f, w * 0.09f}, 0, Fill(Rgb(120, 78, 48)));
        c.Ellipse(top + Vec2{0, -w * 0.1f}, {w * 0.25f, w * 0.15f}, 0, Fill(Rgb(150, 98, 58)));
        break;
    case Extra::Star:
        c.Polygon(StarPoints(top + Vec2{0, -w * 0.14f}, w * 0.2f, w * 0.09f, 5, 0), Fill(gold));
        break;
    case Extra::None:
        break;
    }
}

// The body shape standing on `foot` (bottom centre), w wide and h tall, with its belly
// and top piece; faces are drawn by DrawFace.
void DrawBodyShape(Canvas& c, const Look& l, Vec2 foot, float w, float h) {
    // Most shapes are laid out from the middle of the w by h box; those that touch the ground with
    // separate points also measure from `foot`.
    const Vec2 mid = foot - Vec2{0, h * 0.5f};
    const Color belly = Shade(l.Main, 1.25f);
    const Style main = Fill(l.Main, 3.5f);
    switch (l.Body) {
    case BodyKind::Round:
        c.Ellipse(mid, {w * 0.5f, h * 0.5f}, 0, main);
        c.Ellipse(mid + Vec2{0, h * 0.2f}, {w * 0.3f, h * 0.22f}, 0, Style{belly, INK, 0});
        break;
    case BodyKind::Square:
    case BodyKind::Golem:
        c.RoundRect(mid, {w * 0.5f, h * 0.5f}, w * 0.18f, 0, main);
        if (l.Body == BodyKind::Golem) {
            c.Capsule(mid + Vec2{-w * 0.3f, h * 0.25f}, mid + Vec2{-w * 0.1f, h * 0.35f}, 2,
                      Style{INK, INK, 0});
            c.Capsule(mid + Vec2{w * 0.2f, -h * 0.38f}, mid + Vec2{w * 0.34f, -h * 0.28f}, 2,
                      Style{INK, INK, 0});
        } else {
            c.RoundRect(mid + Vec2{0, h * 0.22f}, {w * 0.3f, h * 0.18f}, 8, 0, Style{belly, INK, 0});
        }
        break;
    case BodyKind::Spiky:
        // The points reach 0.55 of the height from the middle, so this shape is 1.1 times as tall
        // as h says. BodyPart adds that tenth to the canvas, and the top piece is set higher at
        // the end of this method.
        c.Polygon(StarPoints(mid, h * 0.55f, h * 0.4f, 9, 0), main);
        c.Circle(mid, h * 0.36f, Style{belly, INK, 0});
        break;
    case BodyKind::Ghost: {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 16; ++i) {
            // Angles from 180 to 360 trace the dome from its left end over the top to its right
            // end, since a negative sine points up in a picture. The centre lies 0.05 of the
            // height above mid and the radius is 0.45, so the dome just reaches the top of the
            // box.
            const float a = zv::DEG2RAD * (180 + 180.0f * float(i) / 16);
            pts.push_back(mid + Vec2{std::cos(a) * w * 0.5f, -h * 0.05f + std::sin(a) * h * 0.45f});
        }
        for (int i = 0; i <= 6; ++i) {
            // The hem goes back from right to left, continuing the outline where the dome ended;
            // the other direction would make it cross itself. Odd points are raised by a tenth of
            // the height, which leaves four tips and three notches.
            const float x = w * 0.5f - w * float(i) / 6;
            pts.push_back(foot + Vec2{x, (i % 2) ? -h * 0.1f : 0});
        }
        c.Polygon(pts, main);
        break;
    }
    case BodyKind::Drop:
        c.Polygon({mid + Vec2{0, -h * 0.55f}, mid + Vec2{w * 0.3f, -h * 0.1f},
                   mid + Vec2{w * 0.36f, h * 0.1f}, mid + Vec2{w * 0.1f, h * 0.5f},
                   mid + Vec2{-w * 0.1f, h * 0.5f}, mid + Vec2{-w * 0.36f, h * 0.1f},
                   mid + Vec2{-w * 0.3f, -h * 0.1f}},
                  Style{WithAlpha(l.Main, 1), INK, 3.5f});
        c.Ellipse(mid + Vec2{-w * 0.12f, -h * 0.1f}, {w * 0.06f, h * 0.12f}, 20,
                  Style{Shade(l.Main, 1.6f), INK, 0});
        break;
    case BodyKind::Bat:
        c.Ellipse(mid, {w * 0.36f, h * 0.42f}, 0, main);
        for (float s : {-1.0f, 1.0f})
            c.Polygon({mid + Vec2{s * w * 0.18f, -h * 0.38f}, mid + Vec2{s * w * 0.3f, -h * 0.62f},
                       mid + Vec2{s * w * 0.34f, -h * 0.28f}},
                      main);
        break;
    case BodyKind::Crab:
        c.Ellipse(mid + Vec2{0, h * 0.1f}, {w * 0.5f, h * 0.36f}, 0, main);
        c.Ellipse(mid + Vec2{0, h * 0.2f}, {w * 0.3f, h * 0.14f}, 0, Style{belly, INK, 0});
        break;
    case BodyKind::Eye:
        c.Circle(mid, std::min(w, h) * 0.5f, main);
        for (int i = 0; i < 5; ++i) {
            // Five tendrils at -0.34, -0.17, 0, 0.17 and 0.34 of the width, each 1.2 times as far
            // out at the ground, so they fan apart.
            const float x = (float(i) - 2) * w * 0.17f;
            c.Capsule(foot + Vec2{x, -h * 0.12f}, foot + Vec2{x * 1.2f, 0}, 3.5f,
                      Fill(Shade(l.Main, 0.8f), 2.5f));
        }
        // Drawn again over the tendrils so that their upper ends vanish behind the ball.
        c.Circle(mid, std::min(w, h) * 0.5f, main);
        break;
    case BodyKind::Mushroom:
        c.RoundRect(mid + Vec2{0, h * 0.2f}, {w * 0.3f, h * 0.3f}, 10, 0, Fill(Rgb(244, 226, 196), 3.5f));
        c.Ellipse(mid - Vec2{0, h * 0.15f}, {w * 0.5f, h * 0.33f}, 0, main);
        for (Vec2 d : {Vec2{-0.22f, -0.28f}, Vec2{0.18f, -0.3f}, Vec2{0.02f, -0.1f}})
            c.Circle(mid + Vec2{d.x * w, d.y * h}, w * 0.07f, Style{WHITE, INK, 0});
        break;
    case BodyKind::Worm:
        // Goes from the right end to the left, so each segment overlaps the one before it. Radii
        // grow on the way from 0.2 to 0.28 of the height, and the shade changes from one segment
        // to the next.
        for (int i = 3; i >= 0; --i) {
            const float t = float(i) / 3;
            c.Circle(foot + Vec2{(t - 0.5f) * w * 0.7f, -h * (0.2f + 0.12f * std::sin(t * 3.0f))},
                     h * (0.2f + 0.08f * (1 - t)), Fill(i % 2 ? l.Main : Shade(l.Main, 0.85f), 3.5f));
        }
        // The head comes last, over the segments, and sits right of the middle because the faces
        // look right.
        c.Circle(mid + Vec2{w * 0.18f, -h * 0.05f}, h * 0.34f, main);
        break;
    case BodyKind::Cactus:
        c.RoundRect(mid, {w * 0.3f, h * 0.5f}, w * 0.3f, 0, main);
        for (float s : {-1.0f, 1.0f})
            c.RoundRect(mid + Vec2{s * w * 0.38f, -h * 0.05f}, {w * 0.1f, h * 0.2f}, w * 0.1f, 0, main);
        // The trunk is repeated over the arms to hide their inner ends, which reach 0.02 of the
        // width into it.
        c.RoundRect(mid, {w * 0.3f, h * 0.5f}, w * 0.3f, 0, main);
        // The thorns step down by 0.13 of the height, from 0.35 above the middle to 0.3 below it,
        // even ones on the left and odd ones on the right.
        for (int i = 0; i < 6; ++i)
            c.Capsule(mid + Vec2{(i % 2 ? 1 : -1) * w * 0.2f, -h * 0.35f + float(i) * h * 0.13f},
                      mid + Vec2{(i % 2 ? 1 : -1) * w * 0.26f, -h * 0.37f + float(i) * h * 0.13f}, 1.4f,
                      Style{INK, INK, 0});
        break;
    case BodyKind::Imp:
        c.Polygon({mid + Vec2{-w * 0.4f, -h * 0.3f}, mid + Vec2{0, -h * 0.5f},
                   mid + Vec2{w * 0.4f, -h * 0.3f}, mid + Vec2{w * 0.5f, h * 0.2f},
                   mid + Vec2{w * 0.25f, h * 0.5f}, mid + Vec2{-w * 0.25f, h * 0.5f},
                   mid + Vec2{-w * 0.5f, h * 0.2f}},
                  main);
        c.Ellipse(mid + Vec2{0, h * 0.22f}, {w * 0.25f, h * 0.18f}, 0, Style{belly, INK, 0});
        break;
    }
    // The top piece starts slightly inside the body, at 0.98 of its height, so no gap shows under
    // it. The spiked shape stands higher than h and needs 1.02.
    DrawTop(c, l, foot - Vec2{0, h * (l.Body == BodyKind::Spiky ? 1.02f : 0.98f)}, w);
}

// Measures shared by the parts, the skeleton and the preview. BodyPart fills all of them except
// LegH, which the callers set because it depends on whether the unit has legs.
struct UnitParts {
    float BodyW = 0, BodyH = 0, LegH = 0;
    Vec2 FacePos; // face centre from the body bone, y up
    Vec2 ArmPos;  // front shoulder from the body bone, y up (the back one mirrors x)
};

// Body canvas with its pivot at the body's bottom centre.
Part BodyPart(const std::string& name, const Look& l, UnitParts& u, bool faceOnBody) {
    // These are the nominal sizes, without margins; later parts are scaled from them and not from
    // the canvas.
    u.BodyH = l.Size;
    u.BodyW = l.Size * l.Wide;
    // A slime 70 high and 1.2 as wide has a body of 84 by 70, a canvas of 100 by 86 and its pivot
    // at (50, 78). A top piece would add 0.4 of 84 to the canvas height.
    const float pad = 8, top = l.Top == Extra::None ? 0 : u.BodyW * 0.4f;
    const float extraW = l.Body == BodyKind::Cactus || l.Body == BodyKind::Bat ? u.BodyW * 0.2f : 0;
    Canvas c(int(u.BodyW + 2 * (pad + extraW)),
             int(u.BodyH + 2 * pad + top + (l.Body == BodyKind::Spiky ? u.BodyH * 0.1f : 0)));
    // The margin stays below the foot, so outlines and shapes that dip under the ground line are
    // not cut. The foot is also the pivot, which puts the body's bottom centre on the body bone.
    const Vec2 foot{float(c.Width()) * 0.5f, float(c.Height()) - pad};
    DrawBodyShape(c, l, foot, u.BodyW, u.BodyH);
    // Heights above the foot. A mushroom carries its face lower, nearer the stem: on one 80 high
    // it is centred 33.6 pixels up where other shapes have 46.4.
    u.FacePos = {u.BodyW * 0.06f, u.BodyH * (l.Body == BodyKind::Mushroom ? 0.42f : 0.58f)};
    u.ArmPos = {u.BodyW * 0.46f, u.BodyH * 0.42f};
    // The shared player skeleton swaps whole bodies in one slot, so each body there carries its
    // own face. Other units leave the face out and animate it as a separate part.
    if (faceOnBody) {
        const Canvas face = DrawFace(l, u.BodyW * 0.8f, u.BodyH * 0.5f);
        // FacePos counts up from the foot, hence the subtraction in y. Half the face's size is
        // taken off because Blit is given the top left corner here.
        c.Blit(face, int(foot.x + u.FacePos.x - float(face.Width()) * 0.5f),
               int(foot.y - u.FacePos.y - float(face.Height()) * 0.5f));
    }
    return Part{name, std::move(c), foot};
}

Part ArmPart(const std::string& name, const Look& l, float size) {
    // Limbs scale with the body height alone, so a wide unit does not get thicker arms.
    const float r = size * 0.11f;
    if (l.Body == BodyKind::Crab) {
        Canvas c(int(r * 4.4f), int(r * 5));
        // The arm hangs from a point near the top edge, in the middle of the canvas, so turning
        // the bone swings it from the shoulder.
        const Vec2 p{float(c.Width()) * 0.5f, 4};
        c.Capsule(p, p + Vec2{0, r * 2}, r * 0.4f, Fill(l.Main));
        c.Circle(p + Vec2{0, r * 3.2f}, r * 1.2f, Fill(l.Main));
        c.Polygon(
            {p + Vec2{-r * 0.25f, r * 2.6f}, p + Vec2{r * 0.3f, r * 3.2f}, p + Vec2{-r * 0.25f, r * 4.4f}},
            Style{WHITE, INK, 0});
        return Part{name, std::move(c), p};
    }
    if (l.Body == BodyKind::Bat) {
        Canvas c(int(size * 0.5f), int(size * 0.45f));
        // The wing opens to the right of its pivot, so the pivot sits only a quarter of the way in
        // to leave room for it.
        const Vec2 p{float(c.Width()) * 0.25f, 4};
        c.Polygon({p, p + Vec2{size * 0.32f, size * 0.08f}, p + Vec2{size * 0.22f, size * 0.2f},
                   p + Vec2{size * 0.14f, size * 0.14f}, p + Vec2{size * 0.06f, size * 0.32f}},
                  Fill(Shade(l.Main, 0.75f)));
        return Part{name, std::move(c), p};
    }
    Canvas c(int(r * 3), int(r * 4.2f));
    // The pivot lies below the top edge by the hand's radius plus 3 pixels, which keeps the
    // rounded shoulder and its outline inside. For a unit 96 high the radius is 10.56 and the
    // canvas 31 by 44.
    const Vec2 p{float(c.Width()) * 0.5f, r + 3};
    c.Capsule(p, p + Vec2{0, r * 1.6f}, r * 0.55f, Fill(Shade(l.Main, 0.85f)));
    c.Circle(p + Vec2{0, r * 1.9f}, r, Fill(Shade(l.Main, 0.9f)));
    return Part{name, std::move(c), p};
}

Part LegPart(const std::string& name, const Look& l, float size) {
    const float r = size * 0.1f;
    Canvas c(int(r * 4), int(r * 3.2f));
    // The hip is the pivot. The foot is pushed right by 0.35 of the radius so the toes point the
    // way the unit looks.
    const Vec2 p{float(c.Width()) * 0.5f, 3};
    c.Capsule(p, p + Vec2{0, r}, r * 0.45f, Fill(Shade(l.Main, 0.7f)));
    c.Ellipse(p + Vec2{r * 0.35f, r * 1.5f}, {r * 1.2f, r * 0.8f}, 0, Fill(Shade(l.Main, 0.6f)));
    return Part{name, std::move(c), p};
}

Part ShadowPart(float w) {
    Canvas c(int(w + 8), int(w * 0.3f + 8));
    c.Ellipse({float(c.Width()) * 0.5f, float(c.Height()) * 0.5f}, {w * 0.5f, w * 0.15f}, 0,
              Style{Rgb(0, 0, 0, 80), INK, 0});
    return Part{"shadow", std::move(c), {float(c.Width()) * 0.5f, float(c.Height()) * 0.5f}};
}

// ---- skeleton -----------------------------------------------------------------------

json Bone(const std::string& name, const char* parent, float x, float y) {
    // Positions are relative to the parent bone. Root passes null and gets no "parent" key, and a
    // zero coordinate is left out as well; others are rounded to a tenth of a pixel.
    json b{{"name", name}};
    if (parent) b["parent"] = parent;
    if (x != 0) b["x"] = std::round(x * 10) / 10;
    if (y != 0) b["y"] = std::round(y * 10) / 10;
    return b;
}

// The images are names of parts in the sheet and have to match them exactly. Their order gives the
// display index, by which a player body is selected.
json Slot(const std::string& name, const std::string& bone, std::vector<std::string> images) {
    json displays = json::array();
    for (const std::string& i : images)
        displays.push_back({{"image", i}});
    return {{"name", name}, {"bone", bone}, {"displays", std::move(displays)}};
}

using Keys = std::vector<std::vector<float>>;

json KeyList(const Keys& keys) {
    json out = json::array();
    for (const auto& k : keys) {
        json row = json::array();
        for (float v : k)
            row.push_back(std::round(v * 100) / 100);
        out.push_back(std::move(row));
    }
    return out;
}

struct Anim {
    std::string Name;
    int Frames = 24;
    // Idle, Walk and the tip mark pass 0 and end on the pose they began with, so a repeat shows no
    // jump. The other animations pass 1.
    int PlayTimes = 1;
    std::map<std::string, std::map<std::string, Keys>> Bones = {}; // bone -> translate/rotate/scale -> keys
    // Keys are red, green, blue and alpha factors from 0 to 1. The name "*" is a placeholder that
    // RigJson replaces with the real slots.
    std::map<std::string, Keys> SlotColors = {};
    std::vector<std::pair<int, std::string>> Events = {};
};

json AnimJson(const Anim& a) {
    json out{{"name", a.Name}, {"frames", a.Frames}, {"playTimes", a.PlayTimes}};
    // Sections without content are left out of the file instead of being written empty.
    if (!a.Bones.empty()) {
        json bones = json::object();
        for (const auto& [bone, tracks] : a.Bones) {
            json t = json::object();
            // Only these three track names reach the file; a track stored under another name is
            // dropped without an error.
            for (const char* kind : {"translate", "rotate", "scale"})
                if (auto it = tracks.find(kind); it != tracks.end()) t[kind] = KeyList(it->second);
            bones[bone] = std::move(t);
        }
        out["bones"] = std::move(bones);
    }
    if (!a.SlotColors.empty()) {
        json slots = json::object();
        for (const auto& [slot, keys] : a.SlotColors)
            slots[slot] = {{"color", KeyList(keys)}};
        out["slots"] = std::move(slots);
    }
    if (!a.Events.empty()) {
        json ev = json::array();
        for (const auto& [frame, name] : a.Events)
            ev.push_back(json::array({frame, name}));
        out["events"] = std::move(ev);
    }
    return out;
}

// Tells the animations and the skeleton which limbs exist. It has to agree with the parts put in
// the sheet, or a slot would name a picture that is not there.
struct Rig {
    bool Legs, Arms, Face;
    float Bob; // idle bob height in pixels
    float LegH;
    // Filled by RigJson, which needs the names to spread a fade over all slots.
    std::vector<std::string> Slots = {};
};

Anim Idle(const Rig& r, const char* name = "Idle") {
    // One breath takes 24 frames, a second at the skeleton's frame rate. The body widens and
    // flattens as it rises, 2.88 pixels for a unit 96 high.
    Anim a{name, 24, 0};
    a.Bones["body"]["translate"] = {{0, 0, 0}, {12, 0, r.Bob}, {24, 0, 0}};
    a.Bones["body"]["scale"] = {{0, 1, 1}, {12, 1.04f, 0.97f}, {24, 1, 1}};
    // The face hangs on the body bone and already follows it; this adds a smaller lift of its own
    // on top.
    if (r.Face) a.Bones["face"]["translate"] = {{0, 0, 0}, {12, 0, r.Bob * 0.4f}, {24, 0, 0}};
    if (r.Arms) {
        a.Bones["armFront"]["rotate"] = {{0, 0}, {12, 8}, {24, 0}};
        a.Bones["armBack"]["rotate"] = {{0, 0}, {12, -8}, {24, 0}};
    }
    return a;
}

Anim Walk(const Rig& r, const char* name = "Walk") {
    // One cycle of 12 frames holds two steps, so the body rises twice, at frames 3 and 9, while
    // the legs swing across once and back.
    Anim a{name, 12, 0};
    a.Bones["body"]["translate"] = {
        {0, 0, 0}, {3, 0, r.Bob * 1.5f}, {6, 0, 0}, {9, 0, r.Bob * 1.5f}, {12, 0, 0}};
    a.Bones["body"]["rotate"] = {{0, -3}, {6, 3}, {12, -3}};
    if (r.Legs) {
        a.Bones["legFront"]["rotate"] = {{0, 28}, {6, -28}, {12, 28}};
        a.Bones["legBack"]["rotate"] = {{0, -28}, {6, 28}, {12, -28}};
    }
    if (r.Arms) {
        // Each arm swings against the leg on its own side, as in a natural walk. All limb keys
        // share frames 0, 6 and 12, so a change of timing has to touch them together.
        a.Bones["armFront"]["rotate"] = {{0, -22}, {6, 22}, {12, -22}};
        a.Bones["armBack"]["rotate"] = {{0, 22}, {6, -22}, {12, 22}};
    }
    return a;
}

// The attack: a wind-up with "StartShoot", then the strike or shot with "Shoot".
Anim Shoot(const Rig& r) {
    Anim a{"Shoot", 12, 1};
    a.Bones["body"]["rotate"] = {{0, 0}, {3, 10}, {7, -14}, {12, 0}};
    a.Bones["body"]["scale"] = {{0, 1, 1}, {3, 0.92f, 1.08f}, {7, 1.1f, 0.92f}, {12, 1, 1}};
    if (r.Arms) a.Bones["armFront"]["rotate"] = {{0, 0}, {3, 50}, {7, -95}, {12, 0}};
    // The events sit on the frames of the two extreme poses, about 0.13 and 0.29 seconds in.
    // Moving a pose key without its event would make the shot leave at the wrong moment.
    a.Events = {{3, "StartShoot"}, {7, "Shoot"}};
    return a;
}

Anim Fall(const Rig& r, const char* name, bool fade, bool events) {
    // Leans one way until frame 4, then tips over to lie flat. The body also sinks by half the leg
    // height, because the rotation is about its bottom centre and the legs no longer carry it.
    Anim a{name, 18, 1};
    a.Bones["body"]["rotate"] = {{0, 0}, {4, 12}, {10, -85}, {18, -90}};
    a.Bones["body"]["translate"] = {
        {0, 0, 0}, {4, 0, r.Bob * 3}, {10, 0, -r.LegH * 0.5f}, {18, 0, -r.LegH * 0.5f}};
    // The unit stays opaque until it lies down at frame 10 and is gone by frame 18, the frame on
    // which the last event fires.
    if (fade) a.SlotColors["*"] = {{0, 1, 1, 1, 1}, {10, 1, 1, 1, 1}, {18, 1, 1, 1, 0}};
    if (events) a.Events = {{2, "DeactivateBurningSpread"}, {18, "DeathAniamtionFinished"}};
    return a;
}

Anim Hop(const char* name, float fromY, float toY, bool fade, int frames) {
    Anim a{name, frames, 1};
    // Half the way is covered in the first 70 percent of the time and the rest in the last 30, so
    // the move speeds up. Npc_Start falls from 240 to 120 by frame 9.8 and reaches 0 at 14.
    a.Bones["root"]["translate"] = {
        {0, 0, fromY}, {float(frames) * 0.7f, 0, (fromY + toY) * 0.5f}, {float(frames), 0, toY}};
    // The squash peaks at 80 percent of the time, and the body is back in shape on the last frame.
    a.Bones["body"]["scale"] = {{0, 1, 1}, {float(frames) * 0.8f, 1.12f, 0.88f}, {float(frames), 1, 1}};
    if (fade) a.SlotColors["*"] = {{0, 1, 1, 1, 1}, {float(frames), 1, 1, 1, 0}};
    return a;
}

Anim Cheer(const Rig& r, const char* name) {
    Anim a{name, 24, 1};
    // Two jumps of eight times the idle bob, about 23 pixels for a unit 96 high. They move the
    // root, so legs and shadow go along, and the arms are highest on the same frames.
    a.Bones["root"]["translate"] = {{0, 0, 0}, {6, 0, r.Bob * 8}, {12, 0, 0}, {18, 0, r.Bob * 8}, {24, 0, 0}};
    if (r.Arms) {
        a.Bones["armFront"]["rotate"] = {{0, 0}, {6, 160}, {12, 140}, {18, 160}, {24, 0}};
        a.Bones["armBack"]["rotate"] = {{0, 0}, {6, -160}, {12, -140}, {18, -160}, {24, 0}};
    }
    return a;
}

// Bones and slots of the shared rig: root at the feet, body above the legs, the face on the
// body, arms at the shoulders.
json RigJson(const std::string& name, const UnitParts& u, Rig& rig,
             const std::vector<std::string>& bodyImages, std::vector<Anim> anims) {
    json bones = json::array();
    bones.push_back(Bone("root", nullptr, 0, 0));
    // The body sits at 0.7 of the leg height and so covers the tops of the legs. With a size of 96
    // the legs start 15.4 up and the body 10.8; without legs both heights are zero.
    bones.push_back(Bone("body", "root", 0, u.LegH * 0.7f));
    if (rig.Face) bones.push_back(Bone("face", "body", u.FacePos.x, u.FacePos.y));
    if (rig.Arms) {
        bones.push_back(Bone("armFront", "body", u.ArmPos.x, u.ArmPos.y));
        bones.push_back(Bone("armBack", "body", -u.ArmPos.x, u.ArmPos.y));
    }
    if (rig.Legs) {
        // Legs hang on the root and not on the body, so they stay in place while the body bobs or
        // leans.
        bones.push_back(Bone("legFront", "root", u.BodyW * 0.2f, u.LegH));
        bones.push_back(Bone("legBack", "root", -u.BodyW * 0.2f, u.LegH));
    }
    json slots = json::array();
    // Slots run from back to front, in the order Preview paints them: shadow, legs, rear arm,
    // body, face, front arm. Both legs share one picture, and so do both arms.
    slots.push_back(Slot("Shadow", "root", {"shadow"}));
    if (rig.Legs) {
        slots.push_back(Slot("LegBack", "legBack", {"leg"}));
        slots.push_back(Slot("LegFront", "legFront", {"leg"}));
    }
    if (rig.Arms) slots.push_back(Slot("ArmBack", "armBack", {"arm"}));
    slots.push_back(Slot("Body", "body", bodyImages));
    if (rig.Face) slots.push_back(Slot("Face", "face", {"face"}));
    if (rig.Arms) slots.push_back(Slot("ArmFront", "armFront", {"arm"}));
    rig.Slots.clear();
    for (const auto& s : slots)
        rig.Slots.push_back(s["name"]);
    json animations = json::array();
    for (Anim& a : anims) {
        // A fade ("*") covers every slot, known only once the slot list is.
        if (!a.SlotColors.empty()) {
            // The keys of the first entry replace everything in the map, whatever slot they were
            // stored under. An animation that coloured a single slot would therefore tint the
            // whole unit. The edit is made on this method's own copy of the animations.
            const Keys keys = a.SlotColors.begin()->second;
            a.SlotColors.clear();
            for (const std::string& s : rig.Slots)
                a.SlotColors[s] = keys;
        }
        animations.push_back(AnimJson(a));
    }
    json arm{{"name", name},
             {"bones", std::move(bones)},
             {"slots", std::move(slots)},
             {"animations", std::move(animations)}};
    // json::array keeps the single armature inside a list, as the key "armatures" expects.
    return {{"name", name}, {"frameRate", 24}, {"armatures", json::array({std::move(arm)})}};
}

// The unit standing at rest, parts placed by the rig (no bone turns at rest).
Canvas Preview(const SheetWriter& sheet, const UnitParts& u, const Rig& rig, const std::string& bodyImage) {
    // Leaves room at the sides for arms and above for a top piece. A slime with a body of 84 by 70
    // and no legs gets 134 by 139 pixels.
    const int w = int(std::max(u.BodyW * 1.6f, 64.0f)), h = int(u.BodyH * 1.7f + u.LegH + 20);
    Canvas c(w, h);
    const Vec2 root{float(w) * 0.5f, float(h) - 12.0f};
    // The same offsets as in RigJson with y negated. When a bone or slot moves there, it has to
    // move here too, or the icon no longer matches the armature.
    const Vec2 body = root - Vec2{0, u.LegH * 0.7f};
    // Sets the part's pivot on the given point. A name missing from the sheet is skipped, so such
    // a part is simply absent from the icon.
    auto put = [&](const std::string& image, Vec2 at) {
        if (const Part* p = sheet.Find(image))
            c.Blit(p->Image, int(at.x - p->Pivot.x), int(at.y - p->Pivot.y));
    };
    put("shadow", root);
    if (rig.Legs) {
        put("leg", root + Vec2{-u.BodyW * 0.2f, -u.LegH});
        put("leg", root + Vec2{u.BodyW * 0.2f, -u.LegH});
    }
    if (rig.Arms) put("arm", body + Vec2{-u.ArmPos.x, -u.ArmPos.y});
    put(bodyImage, body);
    if (rig.Face) put("face", body + Vec2{u.FacePos.x, -u.FacePos.y});
    if (rig.Arms) put("arm", body + Vec2{u.ArmPos.x, -u.ArmPos.y});
    return c;
}

bool WriteUnit(const std::string& content, const Look& l, std::vector<Written>& written) {
    const std::string folder = content + "/SkeletonData/" + l.Name;
    // An existing folder is fine; a failure to create one is thrown as an exception and does not
    // come back as false.
    fs::create_directories(folder);
    SheetWriter sheet;
    UnitParts u;
    // Comes first because it fills u, which the face, the shadow and the rig read. The face is
    // left off the body here and added as a part of its own.
    sheet.Add(BodyPart("body", l, u, false));
    // Legless units keep a height of 0, which sets the body straight on the root.
    u.LegH = l.Legs ? l.Size * 0.16f : 0;
    Canvas face = DrawFace(l, u.BodyW * 0.8f, u.BodyH * 0.5f);
    const Vec2 faceMid{float(face.Width()) * 0.5f, float(face.Height()) * 0.5f};
    sheet.Add(Part{"face", std::move(face), faceMid});
    if (l.Arms) sheet.Add(ArmPart("arm", l, l.Size));
    if (l.Legs) sheet.Add(LegPart("leg", l, l.Size));
    sheet.Add(ShadowPart(u.BodyW * 0.9f));
    // The flags match the parts added above: the face is always there, arms and legs only if the
    // look has them. The bob is 3 percent of the unit's height.
    Rig rig{l.Legs, l.Arms, true, l.Size * 0.03f, u.LegH, {}};
    std::vector<Anim> anims;
    // Keepers neither walk nor fight, so they get an idle and an arrival from above. Every other
    // kind gets the set of walking, attacking and dying.
    if (l.Kind == "npcs") {
        anims = {Idle(rig), Hop("Npc_Start", 240, 0, false, 14)};
    } else {
        anims = {Idle(rig), Walk(rig), Shoot(rig), Fall(rig, "Die", true, true)};
    }
    // The animations are handed over unfinished: RigJson resolves the fade of "Die" once it has
    // listed the slots.
    if (!WriteJson(folder + "/" + l.Name + "_ske.json", RigJson(l.Name, u, rig, {"body"}, anims)))
        return false;
    if (!sheet.Write(folder, l.Name)) return false;
    written.push_back({"SkeletonData/" + l.Name + "/", l.What + " (armature)"});
    fs::create_directories(content + "/sprites/" + l.Kind);
    const std::string preview = "sprites/" + l.Kind + "/" + l.Name + ".png";
    if (!Preview(sheet, u, rig, "body").SavePng(content + "/" + preview)) return false;
    written.push_back({preview, l.What + ", standing (icon)"});
    return true;
}

// The player characters share one skeleton: its slot "Body" shows one display per character,
// then one per rest-phase keeper (the looks past `characters`), who land with "Npc_Start".
bool WritePlayers(const std::string& content, const std::vector<Look>& players, std::size_t characters,
                  std::vector<Written>& written) {
    const std::string name = "Player";
    const std::string folder = content + "/SkeletonData/" + name;
    fs::create_directories(folder);
    fs::create_directories(content + "/sprites/players");
    SheetWriter sheet;
    // Each character overwrites u, so the last one's measures place the bones for all. This works
    // because the characters share one size and width. The keepers' measures go into a separate
    // variable that is not read, since a keeper may be wider.
    UnitParts u, keeper;
    std::vector<std::string> bodies;
    for (std::size_t i = 0; i < players.size(); ++i) {
        // The names are numbered in list order and later become the displays of the slot "Body" in
        // that same order, so reordering the looks changes which index shows whom.
        bodies.push_back("body_" + std::to_string(i));
        // The rig's bones are placed for the characters' bodies.
        sheet.Add(BodyPart(bodies.back(), players[i], i < characters ? u : keeper, true));
    }
    // Needs at least one character in the list: the first one's size sets the legs, the arms and
    // the bob for everybody.
    u.LegH = players[0].Size * 0.16f;
    Look limbs = players[0];
    // The limbs are shared by all bodies, so they take a neutral grey in place of one character's
    // colour.
    limbs.Main = Rgb(88, 84, 110);
    sheet.Add(ArmPart("arm", limbs, limbs.Size));
    sheet.Add(LegPart("leg", limbs, limbs.Size));
    sheet.Add(ShadowPart(u.BodyW * 0.9f));
    // Without a face slot, since each body picture already contains its face.
    Rig rig{true, true, false, players[0].Size * 0.03f, u.LegH, {}};
    // The "End" hand animations bring the character down at the start of a wave;
    // "Start_02_Hand" lifts it off when it leaves through the portal.
    std::vector<Anim> anims = {Idle(rig),
                               Walk(rig),
                               Walk(rig, "Walk2"),
                               Shoot(rig),
                               Fall(rig, "Die", true, true),
                               Fall(rig, "Failed", false, false),
                               Fall(rig, "Failed_Hand", false, false),
                               Cheer(rig, "Win_02_Hand"),
                               Cheer(rig, "Win_Hand"),
                               Hop("Start_02_Hand", 0, 500, true, 18),
                               Hop("End_Hand", 400, 0, false, 18),
                               Hop("End_02_Hand", 500, 0, false, 24)};
    // A keeper falls in stretched and squashes as it lands.
    Anim land{"Npc_Start", 16, 1};
    // Only the body's scale is keyed; unlike the Npc_Start of the keepers' own armatures, nothing
    // moves the root here.
    land.Bones["body"]["scale"] = {{0, 0.9f, 1.12f}, {10, 1, 1}, {12, 1.16f, 0.84f}, {16, 1, 1}};
    anims.push_back(land);
    if (!WriteJson(folder + "/" + name + "_ske.json", RigJson(name, u, rig, bodies, anims))) return false;
    if (!sheet.Write(folder, name)) return false;
    written.push_back({"SkeletonData/Player/",
                       "the player characters' shared armature; slot \"Body\" display i is character i, "
                       "then the rest-phase keepers (6 the shop, 7 the level-up keeper)"});
    // Stops at `characters`: the keepers get their icons from WriteUnit, under sprites/npcs.
    for (std::size_t i = 0; i < characters; ++i) {
        const std::string preview = "sprites/players/" + players[i].Name + ".png";
        if (!Preview(sheet, u, rig, bodies[i]).SavePng(content + "/" + preview)) return false;
        written.push_back({preview, "character " + std::to_string(i) + ": " + players[i].What + " (icon)"});
    }
    return true;
}

bool WriteTipMark(const std::string& content, std::vector<Written>& written) {
    const std::string name = "TipMark";
    const std::string folder = content + "/SkeletonData/" + name;
    fs::create_directories(folder);
    SheetWriter sheet;
    Canvas c(44, 60);
    c.RoundRect({22, 26}, {18, 22}, 12, 0, Fill(Rgb(255, 214, 64)));
    c.Polygon({{16, 44}, {28, 44}, {22, 56}}, Fill(Rgb(255, 214, 64)));
    c.RoundRect({22, 21}, {3.5f, 10}, 3, 0, Style{INK, INK, 0});
    c.Circle({22, 38}, 3.5f, Style{INK, INK, 0});
    // The pivot is the tip of the bubble's tail, so the mark stands on its position and grows
    // upwards from there when scaled.
    sheet.Add(Part{"mark", std::move(c), {22, 56}});
    json bones = json::array({Bone("root", nullptr, 0, 0)});
    json slots = json::array({Slot("Mark", "root", {"mark"})});
    // The mark rises 8 pixels and swells by 8 percent, then returns to where it began within half
    // a second.
    Anim a{"Sprite", 12, 0};
    a.Bones["root"]["translate"] = {{0, 0, 0}, {6, 0, 8}, {12, 0, 0}};
    a.Bones["root"]["scale"] = {{0, 1, 1}, {6, 1.08f, 1.08f}, {12, 1, 1}};
    json arm{{"name", name}, {"bones", bones}, {"slots", slots}, {"animations", json::array({AnimJson(a)})}};
    if (!WriteJson(folder + "/" + name + "_ske.json",
                   {{"name", name}, {"frameRate", 24}, {"armatures", json::array({std::move(arm)})}}))
        return false;
    if (!sheet.Write(folder, name)) return false;
    written.push_back(
        {"SkeletonData/TipMark/", "bobbing \"!\" over a rest-phase character (animation \"Sprite\")"});
    return true;
}

} // namespace

bool WriteUnits(const std::string& content, std::vector<Written>& written) {
    using B = BodyKind;
    using E = Extra;
    // Their order is the character index used by the displays and the icon notes. Keep Size and
    // Wide equal across the entries, because all of them hang on one set of bones.
    const std::vector<Look> players = {
        {"Player_Scout", "players", "scout: orange round body, bandana", B::Round, Rgb(255, 150, 60),
         Rgb(60, 140, 230), 96, 0.92f, 2, true, true, false, E::Bandana},
        {"Player_Knight", "players", "knight: steel square body, helmet", B::Square, Rgb(150, 170, 200),
         Rgb(232, 60, 80), 96, 0.92f, 2, true, true, false, E::Helmet},
        {"Player_Mage", "players", "mage: violet round body, pointed hood", B::Round, Rgb(150, 100, 220),
         Rgb(100, 60, 170), 96, 0.92f, 2, true, true, false, E::Hood},
        {"Player_Engineer", "players", "engineer: yellow square body, antenna", B::Square, Rgb(250, 210, 70),
         Rgb(80, 200, 120), 96, 0.92f, 2, true, true, false, E::Antenna},
        {"Player_Ranger", "players", "ranger: green round body, hat", B::Round, Rgb(100, 200, 110),
         Rgb(130, 90, 50), 96, 0.92f, 2, true, true, false, E::Hat},
        {"Player_Brawler", "players", "brawler: pink round body, ears", B::Round, Rgb(245, 130, 170),
         Rgb(245, 130, 170), 96, 0.92f, 2, true, true, false, E::Ears},
    };
    // Entries stop at the last field that differs from its default, so the numbers are size, width
    // factor and eyes, then legs, arms, angry and the top piece. The slime ends after two false
    // values: no legs and no arms, while angry stays false.
    const std::vector<Look> units = {
        {"Monster_Slime",
         "monsters",
         "green slime blob",
         B::Round,
         Rgb(120, 210, 90),
         {},
         70,
         1.2f,
         2,
         false,
         false},
        {"Monster_Spiker",
         "monsters",
         "purple spiked ball",
         B::Spiky,
         Rgb(170, 90, 200),
         {},
         72,
         1,
         2,
         true,
         false,
         true},
        {"Monster_Bat",
         "monsters",
         "dark bat with wings",
         B::Bat,
         Rgb(90, 80, 120),
         {},
         62,
         1,
         2,
         false,
         true,
         true},
        {"Monster_Ghost",
         "monsters",
         "pale ghost",
         B::Ghost,
         Rgb(225, 235, 250),
         {},
         80,
         0.9f,
         2,
         false,
         true},
        {"Monster_Crab",
         "monsters",
         "red crab with claws",
         B::Crab,
         Rgb(235, 90, 70),
         {},
         64,
         1.3f,
         2,
         true,
         true,
         true},
        {"Monster_Eye",
         "monsters",
         "one-eyed floater with tendrils",
         B::Eye,
         Rgb(240, 110, 140),
         {},
         76,
         1,
         1,
         false,
         false,
         true},
        {"Monster_Shroom",
         "monsters",
         "red-capped mushroom",
         B::Mushroom,
         Rgb(220, 70, 70),
         {},
         80,
         1,
         2,
         true,
         false},
        {"Monster_Golem",
         "monsters",
         "grey rock golem",
         B::Golem,
         Rgb(150, 150, 160),
         {},
         92,
         1,
         2,
         true,
         true,
         true},
        {"Monster_Worm",
         "monsters",
         "pink segmented worm",
         B::Worm,
         Rgb(240, 150, 170),
         {},
         64,
         1.4f,
         2,
         false,
         false},
        {"Monster_Cactus",
         "monsters",
         "prickly cactus",
         B::Cactus,
         Rgb(90, 180, 100),
         {},
         96,
         0.7f,
         2,
         true,
         false,
         true},
        {"Monster_Imp",
         "monsters",
         "red horned imp",
         B::Imp,
         Rgb(220, 60, 60),
         {},
         74,
         1,
         2,
         true,
         true,
         true,
         E::Horns},
        {"Monster_Jelly",
         "monsters",
         "blue water drop",
         B::Drop,
         Rgb(90, 170, 240),
         {},
         80,
         0.9f,
         2,
         false,
         false},
        {"Boss_SlimeKing",
         "bosses",
         "crowned giant slime",
         B::Round,
         Rgb(100, 190, 80),
         {},
         170,
         1.25f,
         2,
         false,
         false,
         true,
         E::Crown},
        {"Boss_Brute",
         "bosses",
         "horned stone brute",
         B::Golem,
         Rgb(170, 80, 70),
         {},
         180,
         1,
         2,
         true,
         true,
         true,
         E::Horns},
        {"Boss_VoidEye",
         "bosses",
         "three-eyed void floater",
         B::Eye,
         Rgb(120, 70, 190),
         {},
         170,
         1,
         3,
         false,
         false,
         true,
         E::Crown},
        {"Npc_Shop",
         "npcs",
         "shopkeeper of the rest phase, with a bag",
         B::Round,
         Rgb(120, 190, 230),
         {},
         96,
         1,
         2,
         true,
         true,
         false,
         E::Bag},
        {"Npc_LevelUp",
         "npcs",
         "level-up trainer of the rest phase, with a star",
         B::Square,
         Rgb(250, 180, 80),
         {},
         96,
         0.95f,
         2,
         true,
         true,
         false,
         E::Star},
    };
    // The rest-phase keepers wear the characters' armature, after the six characters.
    std::vector<Look> wearers = players;
    // Keepers are appended in table order, which makes the shop display 6 and the level-up keeper
    // display 7. Adding a character or swapping the two shifts these numbers, and the note written
    // by WritePlayers states them as fixed text.
    for (const Look& l : units)
        if (l.Kind == "npcs") wearers.push_back(l);
    if (!WritePlayers(content, wearers, players.size(), written)) return false;
    // Keepers pass through here as well, so they also get an armature and an icon of their own.
    for (const Look& l : units)
        if (!WriteUnit(content, l, written)) return false;
    return WriteTipMark(content, written);
}

} // namespace art
