/*
 * Plays skeletal animations and, on demand, turns the current time into bone matrices and textured
 * quads. Play picks an animation and Update moves its time and sends events; the pose is only
 * marked stale there. BoneWorld and BuildQuads go through ComputePose, which redoes the maths when
 * that mark is set and keeps the results in mutable members. Play and Stop bump a generation
 * counter, by which Update notices that a listener has taken over.
 */
#include "engine/anim/Armature.h"

#include <cmath>

#include "engine/anim/AnimationClock.h"

namespace zv {
namespace {

// Huge frame times (a large time scale) on a short looping animation would otherwise run
// a long chain of passes in one frame; beyond this many the rest of the frame is dropped.
constexpr int MAX_PASSES_PER_UPDATE = 1024;
// Lives as long as the program, because LastAnimationName returns a reference.
const std::string EMPTY;

// Linear between keys, held before the first and after the last.
template <class K, class F> void Sample(const std::vector<K>& keys, float t, F&& lerp) {
    // Without keys the callback is not run, so the caller's rest value stays as it is.
    if (keys.empty()) return;
    if (t <= keys.front().Time) return lerp(keys.front(), keys.front(), 0.0f);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Finds the first key later than t and blends from the one before it: keys at 1 and 3 with
        // t = 1.5 give a factor of 0.25.
        if (t < keys[i].Time) {
            const K& a = keys[i - 1];
            const K& b = keys[i];
            float span = b.Time - a.Time;
            return lerp(a, b, span > 0 ? (t - a.Time) / span : 1.0f);
        }
    }
    lerp(keys.back(), keys.back(), 0.0f);
}

// The last key at or before t, with no blending; a time before the first key takes the first.
// nullptr only when there are no keys.
template <class K> const K* Stepped(const std::vector<K>& keys, float t) {
    const K* found = nullptr;
    for (const auto& k : keys) {
        if (k.Time > t) break;
        found = &k;
    }
    return found ? found : (keys.empty() ? nullptr : &keys.front());
}

} // namespace

std::string_view ArmatureEventTypeName(ArmatureEventType type) {
    return type == ArmatureEventType::Complete ? "complete" : "frameEvent";
}

// Looks up atlas regions once and stores them in one flat list. Slots with 2, 3 and 1 displays
// start at 0, 2 and 5, so display 2 of slot 1 is entry 4. The raw armature pointer stays valid
// because m_Data is held beside it.
Armature::Armature(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature,
                   std::shared_ptr<const AtlasData> atlas)
    : m_Data(std::move(data)), m_Armature(armature), m_Atlas(std::move(atlas)) {
    m_Slots.resize(m_Armature->Slots.size());
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        const SlotData& s = m_Armature->Slots[i];
        m_Slots[i].DisplayIndex = s.DisplayIndex;
        m_SlotFirstDisplay.push_back(m_DisplayRegion.size());
        for (const auto& d : s.Displays)
            m_DisplayRegion.push_back(m_Atlas ? m_Atlas->FindRegion(d.Image) : -1);
    }
    m_World.resize(m_Armature->Bones.size());
    m_ShownDisplay.resize(m_Slots.size());
    m_ShownTint.resize(m_Slots.size());
}

// Clearing Alive tells an Update further up the stack to return without touching members.
Armature::~Armature() {
    m_Shared->Alive = false;
    if (m_Clock) m_Clock->Remove(this);
}

// The name is looked up before anything changes, so a failed call leaves the running animation
// alone.
bool Armature::Play(std::string_view animation, int playTimes) {
    const int index = m_Armature->FindAnimation(animation);
    if (index < 0) return false;
    m_Anim = index;
    m_Time = 0;
    m_NextEvent = 0;
    m_PlayTimes = playTimes < 0 ? Current()->PlayTimes : playTimes;
    m_Passes = 0;
    m_Playing = true;
    m_Completed = false;
    m_PoseDirty = true;
    ++m_Generation;
    return true;
}

// Time and animation are kept, so the pose stays where it stopped; the new generation ends an
// Update in progress.
void Armature::Stop() {
    m_Playing = false;
    ++m_Generation;
}

float Armature::Duration(std::string_view animation) const {
    const int index = m_Armature->FindAnimation(animation);
    return index >= 0 ? m_Armature->Animations[static_cast<std::size_t>(index)].Duration : 0.0f;
}

const std::string& Armature::LastAnimationName() const {
    const AnimationData* a = Current();
    return a ? a->Name : EMPTY;
}

void Armature::Update(float dt) {
    if (!m_Playing) return;
    const AnimationData& anim = *Current();
    const std::uint64_t gen = m_Generation;
    // Taken only when an event is about to go out: keeps the listeners and the data alive
    // if a listener destroys this armature.
    std::shared_ptr<Shared> shared;
    std::shared_ptr<const SkeletonData> data;
    // Returns false when Update must stop at once. Alive is tested first, because m_Generation is
    // gone once a listener has destroyed the armature.
    auto send = [&](const ArmatureEvent& e) {
        if (!shared) {
            shared = m_Shared;
            data = m_Data;
        }
        shared->Events.Invoke(e);
        return shared->Alive && gen == m_Generation;
    };
    float remaining = dt > 0 ? dt * m_TimeScale : 0.0f;
    if (remaining > 0) m_PoseDirty = true;
    // Each turn covers one pass at most. With a duration of 1, time 0.8 and 0.5 left, the target
    // is 1.3: events up to 1 fire, then the next pass starts at 0 with 0.3 left.
    for (int pass = 0; pass < MAX_PASSES_PER_UPDATE; ++pass) {
        const float end = anim.Duration;
        const float target = m_Time + remaining;
        const bool reachesEnd = target >= end;
        const float stopAt = reachesEnd ? end : target;
        // The limit is inclusive, so an event exactly at the end still fires in its pass, while
        // one timed past the duration is not reached.
        while (m_NextEvent < anim.Events.size() && anim.Events[m_NextEvent].Time <= stopAt) {
            // The index moves on before the event is sent, so a listener that ends this Update
            // does not cause the event to repeat later.
            const FrameEventData& e = anim.Events[m_NextEvent++];
            // Lets a listener read the event's own time from CurrentTime. The target is already
            // computed, so this adds no time.
            if (e.Time > m_Time) m_Time = e.Time;
            if (!send(ArmatureEvent{ArmatureEventType::Frame, anim.Name, e.Name})) return;
        }
        if (!reachesEnd) {
            m_Time = target;
            return;
        }
        remaining = target - end;
        m_Time = end;
        ++m_Passes;
        if (m_PlayTimes > 0 && m_Passes >= m_PlayTimes) {
            // The flags are set before sending, so a listener sees the finished state and a Play
            // it makes is not overwritten. The time stays at the end, which holds the last pose.
            m_Playing = false;
            m_Completed = true;
            send(ArmatureEvent{ArmatureEventType::Complete, anim.Name, "complete"});
            return;
        }
        m_Time = 0;
        m_NextEvent = 0;
        // A looping animation of no length fires its events once a frame, not without end.
        if (end <= 0 && m_PlayTimes == 0) return;
    }
}

int Armature::SlotDisplayIndex(std::string_view slot) const {
    const int i = m_Armature->FindSlot(slot);
    return i >= 0 ? m_Slots[static_cast<std::size_t>(i)].DisplayIndex : -1;
}

bool Armature::SetSlotDisplayIndex(std::string_view slot, int index) {
    return SetSlotDisplayIndex(m_Armature->FindSlot(slot), index);
}

bool Armature::SetSlotDisplayIndex(int slot, int index) {
    if (slot < 0 || slot >= static_cast<int>(m_Slots.size())) return false;
    const int count = static_cast<int>(m_Armature->Slots[static_cast<std::size_t>(slot)].Displays.size());
    // -1 is allowed and hides the slot.
    if (index < -1 || index >= count) return false;
    m_Slots[static_cast<std::size_t>(slot)].DisplayIndex = index;
    m_PoseDirty = true;
    return true;
}

void Armature::ComputePose() const {
    if (!m_PoseDirty) return;
    m_PoseDirty = false;
    const auto& bones = m_Armature->Bones;
    const AnimationData* anim = Current();
    const float t = m_Time;
    // Local transforms first (rest pose plus the animation's offsets), then parents first.
    struct Local {
        float X, Y, R, Sx, Sy;
    };
    // Scratch space shared by the armatures of a thread; it allocates only when a larger skeleton
    // comes along.
    thread_local std::vector<Local> locals;
    locals.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i)
        locals[i] = {bones[i].X, bones[i].Y, bones[i].Rotation, bones[i].ScaleX, bones[i].ScaleY};
    if (anim) {
        // Translation and rotation keys are added to the rest pose, scale keys multiply it: a rest
        // scale of 2 with a key of 0.5 gives 1.
        for (const auto& tl : anim->Bones) {
            Local& l = locals[static_cast<std::size_t>(tl.Bone)];
            Sample(tl.Translate, t, [&](const Vec2Key& a, const Vec2Key& b, float f) {
                l.X += Lerp(a.X, b.X, f);
                l.Y += Lerp(a.Y, b.Y, f);
            });
            Sample(tl.Rotate, t,
                   [&](const FloatKey& a, const FloatKey& b, float f) { l.R += Lerp(a.Value, b.Value, f); });
            Sample(tl.Scale, t, [&](const Vec2Key& a, const Vec2Key& b, float f) {
                l.Sx *= Lerp(a.X, b.X, f);
                l.Sy *= Lerp(a.Y, b.Y, f);
            });
        }
    }
    // Reads the parent's matrix written earlier in this same loop, so a parent must come before
    // its children in Bones.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Local& l = locals[i];
        Affine2 local = Affine2::FromTrs(l.X, l.Y, l.R, l.Sx, l.Sy);
        m_World[i] =
            bones[i].Parent >= 0 ? m_World[static_cast<std::size_t>(bones[i].Parent)] * local : local;
    }
    // Starts from the set display and the authored tint. Where the animation has keys for a slot
    // they replace these, so a display chosen with SetSlotDisplayIndex shows only without display
    // keys.
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        m_ShownDisplay[i] = m_Slots[i].DisplayIndex;
        m_ShownTint[i] = m_Armature->Slots[i].Tint;
    }
    if (anim) {
        for (const auto& tl : anim->Slots) {
            const std::size_t s = static_cast<std::size_t>(tl.Slot);
            if (const IntKey* k = Stepped(tl.Display, t)) m_ShownDisplay[s] = k->Value;
            Sample(tl.Tint, t, [&](const ColorKey& a, const ColorKey& b, float f) {
                m_ShownTint[s] = {Lerp(a.Value.r, b.Value.r, f), Lerp(a.Value.g, b.Value.g, f),
                                  Lerp(a.Value.b, b.Value.b, f), Lerp(a.Value.a, b.Value.a, f)};
            });
        }
    }
}

const std::vector<Affine2>& Armature::BoneWorld() const {
    ComputePose();
    return m_World;
}

void Armature::BuildQuads(std::vector<ArmatureQuad>& out) const {
    out.clear();
    if (!m_Atlas) return;
    ComputePose();
    const float pixel = m_Data->Scale * m_Atlas->Scale;
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        const SlotData& slot = m_Armature->Slots[i];
        const int shown = m_ShownDisplay[i];
        // Display keys are not range-checked in ComputePose, so an index that is negative or too
        // large draws nothing here.
        if (shown < 0 || shown >= static_cast<int>(slot.Displays.size())) continue;
        const int region = m_DisplayRegion[m_SlotFirstDisplay[i] + static_cast<std::size_t>(shown)];
        if (region < 0) continue;
        const AtlasRegion& r = m_Atlas->Regions[static_cast<std::size_t>(region)];
        const DisplayData& d = slot.Displays[static_cast<std::size_t>(shown)];
        const Affine2 m = m_World[static_cast<std::size_t>(slot.Bone)] *
                          Affine2::FromTrs(d.X, d.Y, d.Rotation, d.ScaleX, d.ScaleY);
        // Sheet pixels run down, armature space runs up.
        const float left = -r.Pivot.x * pixel, right = (r.Pixels.w - r.Pivot.x) * pixel;
        // The pivot becomes the origin: with pivot y 10, height 30 and a pixel size of 0.5, top is
        // 5 and bottom is -10.
        const float top = r.Pivot.y * pixel, bottom = (r.Pivot.y - r.Pixels.h) * pixel;
        ArmatureQuad q;
        q.Corners[0] = m.Apply({left, top});
        q.Corners[1] = m.Apply({right, top});
        q.Corners[2] = m.Apply({right, bottom});
        q.Corners[3] = m.Apply({left, bottom});
        q.Source = r.Pixels;
        q.Tint = m_ShownTint[i];
        q.Slot = static_cast<int>(i);
        out.push_back(q);
    }
}

} // namespace zv
