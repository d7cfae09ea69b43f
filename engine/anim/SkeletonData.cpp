/*
 * Turns the JSON text of a skeleton into armatures with bones, slots and animations. FromText
 * parses the text, and FromJson walks the document, using a Reader for the parts of each armature.
 * Bones are read first, then slots, then animations, because each step turns names into indices of
 * the lists filled before it. Frames become seconds and offsets are multiplied by the load scale
 * on the way in. A structural error is logged and abandons the whole load, so a caller gets
 * complete data or nullptr.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/JsonRead.h"
#include "engine/core/Log.h"

namespace zv {
namespace {

// Returns the first match or -1. The readers call it on lists still being filled, so it then sees
// only the entries accepted so far.
template <class T> int FindByName(const std::vector<T>& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Name == name) return static_cast<int>(i);
    return -1;
}

// The sort is stable so that keys with the same time keep the order they have in the file.
template <class K> void SortKeys(std::vector<K>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.Time < b.Time; });
}

// Carries what stays the same during one load: the source name for log lines, the frame rate and
// the scale. Its methods return false only after logging an error, and the caller must then give
// up the load; optional data that is absent counts as success.
struct Reader {
    std::string_view Source;
    float FrameRate = 24;
    float Scale = 1;

    // A key is [frame, v0, v1, ...] with exactly `values` numbers after the frame.
    bool Key(const nlohmann::ordered_json& k, std::size_t values, float& time, float* out,
             std::string_view what) const {
        // The count includes the frame: a translate key has 2 values, so [12, 5, -3] passes with
        // its 3 elements and [12, 5] does not.
        if (!k.is_array() || k.size() != values + 1) {
            Log::ErrorF("{}: a {} key must be a list of {} numbers", Source, what, values + 1);
            return false;
        }
        for (const auto& v : k) {
            if (!v.is_number()) {
                Log::ErrorF("{}: a {} key holds something that is not a number", Source, what);
                return false;
            }
        }
        float frame = k[0].get<float>();
        if (frame < 0) {
            Log::ErrorF("{}: a {} key has a negative frame", Source, what);
            return false;
        }
        // FromJson has already refused a frame rate that is not above 0, so the division is sound.
        // Frame 12 at 24 frames per second becomes 0.5 seconds.
        time = frame / FrameRate;
        for (std::size_t i = 0; i < values; ++i)
            out[i] = k[i + 1].get<float>();
        return true;
    }

    // Reads the key list under `key` and passes each key to `add` in file order, so the caller has
    // to sort afterwards. A missing list succeeds without calling `add`, leaving that part of the
    // timeline empty. A bad key stops the reading at once.
    template <class F>
    bool Keys(const nlohmann::ordered_json& obj, const char* key, std::size_t values, F&& add) const {
        const nlohmann::ordered_json* list = jsonread::Array(obj, key, Source);
        if (!list) return true;
        for (const auto& k : *list) {
            float time = 0;
            // Key writes `values` floats here, so no caller may ask for more than 4; a colour uses
            // all of them.
            float v[4] = {0, 0, 0, 0};
            if (!Key(k, values, time, v, key)) return false;
            add(time, v);
        }
        return true;
    }

    // A missing key succeeds and leaves `out` as it was, so the caller's default stays in force.
    bool ReadColor(const nlohmann::ordered_json& obj, const char* key, Color& out) const {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_array() || it->size() != 4 ||
            !std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); })) {
            Log::ErrorF("{}: \"{}\" must be a list of 4 numbers", Source, key);
            return false;
        }
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
        return true;
    }

    bool Bones(const nlohmann::ordered_json& ja, ArmatureData& a) const {
        const nlohmann::ordered_json* bones = jsonread::Array(ja, "bones", Source);
        // At least one bone is required, and Slots relies on it when it takes the first bone as
        // its default.
        if (!bones || bones->empty()) {
            Log::ErrorF("{}: armature \"{}\" has no bones", Source, a.Name);
            return false;
        }
        for (const auto& jb : *bones) {
            BoneData b;
            b.Name = jsonread::String(jb, "name", "", Source);
            if (b.Name.empty() || a.FindBone(b.Name) >= 0) {
                Log::ErrorF("{}: armature \"{}\" has a bone without a name or a bone named twice", Source,
                            a.Name);
                return false;
            }
            std::string parent = jsonread::String(jb, "parent", "", Source);
            if (!parent.empty()) {
                // The bone itself is added only at the end of the loop, so it cannot be its own
                // parent. Each parent index is therefore lower than the bone's own, which rules
                // out cycles and lets one forward pass meet parents before children.
                b.Parent = a.FindBone(parent);
                if (b.Parent < 0) {
                    Log::ErrorF("{}: bone \"{}\" names a parent \"{}\" not listed before it", Source, b.Name,
                                parent);
                    return false;
                }
            }
            // Only the offsets are lengths and take the load scale. Rotation and the scale factors
            // are independent of size and are kept as authored.
            b.X = jsonread::Float(jb, "x", 0, Source) * Scale;
            b.Y = jsonread::Float(jb, "y", 0, Source) * Scale;
            b.Rotation = jsonread::Float(jb, "rotation", 0, Source);
            b.ScaleX = jsonread::Float(jb, "scaleX", 1, Source);
            b.ScaleY = jsonread::Float(jb, "scaleY", 1, Source);
            a.Bones.push_back(std::move(b));
        }
        return true;
    }

    // Must run after Bones has succeeded, since it reads the first bone and looks up bone indices.
    bool Slots(const nlohmann::ordered_json& ja, ArmatureData& a) const {
        const nlohmann::ordered_json* slots = jsonread::Array(ja, "slots", Source);
        if (!slots) return true;
        for (const auto& js : *slots) {
            SlotData s;
            s.Name = jsonread::String(js, "name", "", Source);
            if (s.Name.empty() || a.FindSlot(s.Name) >= 0) {
                Log::ErrorF("{}: armature \"{}\" has a slot without a name or a slot named twice", Source,
                            a.Name);
                return false;
            }
            // A slot that names no bone is attached to the first one in the list.
            std::string bone = jsonread::String(js, "bone", a.Bones.front().Name, Source);
            s.Bone = a.FindBone(bone);
            if (s.Bone < 0) {
                Log::ErrorF("{}: slot \"{}\" names a missing bone \"{}\"", Source, s.Name, bone);
                return false;
            }
            s.DisplayIndex = jsonread::Int(js, "display", 0, Source);
            if (!ReadColor(js, "color", s.Tint)) return false;
            if (const nlohmann::ordered_json* displays = jsonread::Array(js, "displays", Source)) {
                for (const auto& jd : *displays) {
                    DisplayData d;
                    d.Image = jsonread::String(jd, "image", "", Source);
                    d.X = jsonread::Float(jd, "x", 0, Source) * Scale;
                    d.Y = jsonread::Float(jd, "y", 0, Source) * Scale;
                    d.Rotation = jsonread::Float(jd, "rotation", 0, Source);
                    d.ScaleX = jsonread::Float(jd, "scaleX", 1, Source);
                    d.ScaleY = jsonread::Float(jd, "scaleY", 1, Source);
                    s.Displays.push_back(std::move(d));
                }
            }
            // Has to wait until the displays are read. With 3 displays the range kept is -1 to 2,
            // and a 3 becomes -1. A slot without displays also ends at -1, although its index
            // defaults to 0.
            if (s.DisplayIndex < -1 || s.DisplayIndex >= static_cast<int>(s.Displays.size()))
                s.DisplayIndex = -1;
            a.Slots.push_back(std::move(s));
        }
        return true;
    }

    // Fills `n` from one animation entry, resolving bone and slot names against `a`, whose lists
    // must be complete by now. On failure `n` may be half filled and has to be dropped.
    bool Animation(const nlohmann::ordered_json& jn, const ArmatureData& a, AnimationData& n) const {
        n.Name = jsonread::String(jn, "name", "", Source);
        if (n.Name.empty()) {
            Log::ErrorF("{}: armature \"{}\" has an animation without a name", Source, a.Name);
            return false;
        }
        float frames = jsonread::Float(jn, "frames", 0, Source);
        // 36 frames at 24 per second last 1.5 seconds. A zero, negative or missing count gives a
        // duration of 0.
        n.Duration = frames > 0 ? frames / FrameRate : 0;
        // Negative counts are raised to 0; a missing one means 1.
        n.PlayTimes = std::max(0, jsonread::Int(jn, "playTimes", 1, Source));
        // "bones" is an object keyed by bone name, not a list. A value of another type is passed
        // over without a log line.
        if (auto it = jn.find("bones"); it != jn.end() && it->is_object()) {
            for (const auto& [boneName, jt] : it->items()) {
                BoneTimeline t;
                t.Bone = a.FindBone(boneName);
                if (t.Bone < 0) {
                    Log::ErrorF("{}: animation \"{}\" moves a missing bone \"{}\"", Source, n.Name, boneName);
                    return false;
                }
                // The && chain stops at the first list with a bad key, so the later ones are not
                // read and only that error is logged.
                bool ok = Keys(jt, "translate", 2,
                               [&](float time, const float* v) {
                                   // Translate keys take the same load scale as the bone offsets,
                                   // so that both stay in one unit. Rotate and scale keys are
                                   // stored unscaled.
                                   t.Translate.push_back({time, v[0] * Scale, v[1] * Scale});
                               }) &&
                          Keys(jt, "rotate", 1,
                               [&](float time, const float* v) {
                                   t.Rotate.push_back({time, v[0]});
                               }) &&
                          Keys(jt, "scale", 2, [&](float time, const float* v) {
                              t.Scale.push_back({time, v[0], v[1]});
                          });
                if (!ok) return false;
                // Sorting here lets authors list keys in any order while the stored timelines run
                // forward in time.
                SortKeys(t.Translate);
                SortKeys(t.Rotate);
                SortKeys(t.Scale);
                n.Bones.push_back(std::move(t));
            }
        }
        if (auto it = jn.find("slots"); it != jn.end() && it->is_object()) {
            for (const auto& [slotName, jt] : it->items()) {
                SlotTimeline t;
                t.Slot = a.FindSlot(slotName);
                if (t.Slot < 0) {
                    Log::ErrorF("{}: animation \"{}\" changes a missing slot \"{}\"", Source, n.Name,
                                slotName);
                    return false;
                }
                bool ok = Keys(jt, "display", 1,
                               [&](float time, const float* v) {
                                   // Keys arrive as floats, so the index is cut to a whole number:
                                   // 1.9 gives 1.
                                   t.Display.push_back({time, static_cast<int>(v[0])});
                               }) &&
                          Keys(jt, "color", 4, [&](float time, const float* v) {
                              t.Tint.push_back({time, Color{v[0], v[1], v[2], v[3]}});
                          });
                if (!ok) return false;
                SortKeys(t.Display);
                SortKeys(t.Tint);
                n.Slots.push_back(std::move(t));
            }
        }
        if (const nlohmann::ordered_json* events = jsonread::Array(jn, "events", Source)) {
            for (const auto& je : *events) {
                // The order of the tests matters: the size is checked before an element is
                // indexed, and the type before the frame is read as a number.
                if (!je.is_array() || je.size() != 2 || !je[0].is_number() || !je[1].is_string() ||
                    je[0].get<float>() < 0) {
                    Log::ErrorF("{}: an event of animation \"{}\" must be [frame, \"name\"]", Source, n.Name);
                    return false;
                }
                // An event authored past the last frame still fires, at the end.
                float time = std::min(je[0].get<float>() / FrameRate, n.Duration);
                n.Events.push_back({time, je[1].get<std::string>()});
            }
            // Events moved back to the end share one time and stay in file order. In a 36-frame
            // animation, events at frames 50 and 40 both land on the last frame, and the one
            // listed first stays first.
            SortKeys(n.Events);
        }
        return true;
    }
};

} // namespace

int ArmatureData::FindBone(std::string_view name) const {
    return FindByName(Bones, name);
}
int ArmatureData::FindSlot(std::string_view name) const {
    return FindByName(Slots, name);
}
int ArmatureData::FindAnimation(std::string_view name) const {
    return FindByName(Animations, name);
}

// The pointer leads into the Armatures list, so it is valid only while this object lives and the
// list does not grow.
const ArmatureData* SkeletonData::FindArmature(std::string_view name) const {
    int i = FindByName(Armatures, name);
    return i >= 0 ? &Armatures[static_cast<std::size_t>(i)] : nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const nlohmann::ordered_json& doc,
                                                     std::string_view source, float scale) {
    if (!doc.is_object()) {
        Log::ErrorF("{}: skeleton data must be a JSON object", source);
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->Name = jsonread::String(doc, "name", "", source);
    data->FrameRate = jsonread::Float(doc, "frameRate", 24, source);
    // Written as a negated comparison so that a NaN is refused along with 0 and negative rates.
    if (!(data->FrameRate > 0)) {
        Log::ErrorF("{}: the frame rate must be above 0", source);
        return nullptr;
    }
    data->Scale = scale;
    Reader r{source, data->FrameRate, scale};
    const nlohmann::ordered_json* armatures = jsonread::Array(doc, "armatures", source);
    // An empty list passes this test and gives data without armatures; only a missing or mistyped
    // one is refused.
    if (!armatures) {
        Log::ErrorF("{}: skeleton data lists no armatures", source);
        return nullptr;
    }
    for (const auto& ja : *armatures) {
        ArmatureData a;
        a.Name = jsonread::String(ja, "name", "", source);
        if (a.Name.empty() || data->FindArmature(a.Name)) {
            Log::ErrorF("{}: an armature has no name or its name is used twice", source);
            return nullptr;
        }
        // The || runs Slots only once Bones has succeeded, which Slots depends on.
        if (!r.Bones(ja, a) || !r.Slots(ja, a)) return nullptr;
        if (const nlohmann::ordered_json* anims = jsonread::Array(ja, "animations", source)) {
            for (const auto& jn : *anims) {
                AnimationData n;
                if (!r.Animation(jn, a, n)) return nullptr;
                // The name is known only after Animation has read it, so the check for a repeat
                // comes here, before the animation joins the list.
                if (a.FindAnimation(n.Name) >= 0) {
                    Log::ErrorF("{}: animation \"{}\" is defined twice", source, n.Name);
                    return nullptr;
                }
                a.Animations.push_back(std::move(n));
            }
        }
        data->Armatures.push_back(std::move(a));
    }
    // Unnamed data takes the name of its first armature, and stays unnamed when it has none.
    if (data->Name.empty() && !data->Armatures.empty()) data->Name = data->Armatures.front().Name;
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::FromText(std::string_view text, std::string_view source,
                                                     float scale) {
    // Exceptions are off, so bad syntax yields a discarded value to test for and does not throw.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::ErrorF("{}: skeleton data is not valid JSON", source);
        return nullptr;
    }
    return FromJson(doc, source, scale);
}

} // namespace zv
