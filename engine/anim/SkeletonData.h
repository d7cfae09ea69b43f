#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace zv {

// Skeleton data of a frame-based armature, in a JSON format of our own. Times are authored
// in frames at the file's "frameRate" and kept here in seconds; lengths are multiplied by
// the load scale. Shape:
// {"name": "Monster_001", "frameRate": 24,
//  "armatures": [{
//    "name": "Monster_001",
//    "bones": [{"name": "root"},
//              {"name": "body", "parent": "root", "x": 0, "y": 40, "rotation": 0, "scaleX": 1, "scaleY": 1}],
//    "slots": [{"name": "Body", "bone": "body", "display": 0, "color": [1, 1, 1, 1],
//               "displays": [{"image": "body_0", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1}]}],
//    "animations": [{"name": "Idle", "frames": 24, "playTimes": 0,
//       "bones": {"body": {"translate": [[0, 0, 0], [12, 0, 4]], "rotate": [[0, 0]], "scale": [[0, 1, 1]]}},
//       "slots": {"Body": {"display": [[0, 0]], "color": [[0, 1, 1, 1, 1]]}},
//       "events": [[10, "Shoot"]]}]}]}
// Bones are listed parents first; slots are listed in drawing order (first drawn first).
// Bone keys are offsets from the rest pose: translation and rotation (degrees) add, scale multiplies.

struct BoneData {
    std::string Name;
    int Parent = -1;
    float X = 0, Y = 0, Rotation = 0, ScaleX = 1, ScaleY = 1;
};

struct DisplayData {
    std::string Image; // a region name of the atlas
    float X = 0, Y = 0, Rotation = 0, ScaleX = 1, ScaleY = 1;
};

struct SlotData {
    std::string Name;
    int Bone = 0;
    int DisplayIndex = 0; // -1 shows nothing
    Color Tint;
    std::vector<DisplayData> Displays;
};

struct Vec2Key {
    float Time = 0;
    float X = 0, Y = 0;
};
struct FloatKey {
    float Time = 0;
    float Value = 0;
};
struct IntKey {
    float Time = 0;
    int Value = 0;
};
struct ColorKey {
    float Time = 0;
    Color Value;
};

struct BoneTimeline {
    int Bone = 0;
    std::vector<Vec2Key> Translate;
    std::vector<FloatKey> Rotate;
    std::vector<Vec2Key> Scale;
};

struct SlotTimeline {
    int Slot = 0;
    std::vector<IntKey> Display; // stepped
    std::vector<ColorKey> Tint;
};

struct FrameEventData {
    float Time = 0;
    std::string Name;
};

struct AnimationData {
    std::string Name;
    float Duration = 0;
    int PlayTimes = 1; // authored play count: 0 repeats for ever
    std::vector<BoneTimeline> Bones;
    std::vector<SlotTimeline> Slots;
    std::vector<FrameEventData> Events; // sorted by time
};

struct ArmatureData {
    std::string Name;
    std::vector<BoneData> Bones;
    std::vector<SlotData> Slots;
    std::vector<AnimationData> Animations;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    int FindAnimation(std::string_view name) const;
};

class SkeletonData {
public:
    std::string Name;
    float FrameRate = 24;
    float Scale = 1;
    std::vector<ArmatureData> Armatures;

    // nullptr for an unknown name.
    const ArmatureData* FindArmature(std::string_view name) const;

    // Parses the document; nullptr with log lines (naming `source`) when it is malformed.
    static std::shared_ptr<SkeletonData> FromJson(const nlohmann::ordered_json& doc, std::string_view source,
                                                  float scale);
    static std::shared_ptr<SkeletonData> FromText(std::string_view text, std::string_view source,
                                                  float scale);
};

} // namespace zv
