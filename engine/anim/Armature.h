#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AtlasData.h"
#include "engine/anim/MaterialParams.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Affine2.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace zv {

class AnimationClock;

enum class ArmatureEventType { Complete, Frame };

// "complete" for Complete, "frameEvent" for Frame.
std::string_view ArmatureEventTypeName(ArmatureEventType type);

// One event of an armature. The views stay valid as long as the armature's data does.
struct ArmatureEvent {
    ArmatureEventType Type = ArmatureEventType::Complete;
    std::string_view Animation; // the animation that sent it
    std::string_view Name;      // the frame event's name; "complete" for Complete
};

// One textured quad of an armature, in armature space (y up), corners top-left, top-right,
// bottom-right, bottom-left. Source is in sheet pixels.
struct ArmatureQuad {
    Vec2 Corners[4];
    Rect Source;
    Color Tint;
    int Slot = 0;
};

// One running armature built from skeleton data. Update(dt) advances timing only (play
// counts, frame and "complete" events) and allocates nothing; bone maths run only when
// drawing asks for quads.
//
// Events go out through Events in time order, frame events of a pass before its "complete".
// A listener may call Play or Stop; the rest of that frame's time is then dropped, so nothing
// of the animation that was replaced fires after it. A listener may even destroy the armature.
class Armature {
public:
    // `armature` must belong to `data`; the atlas may be null (timing only, nothing to draw).
    Armature(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature,
             std::shared_ptr<const AtlasData> atlas);
    ~Armature();
    Armature(const Armature&) = delete;
    Armature& operator=(const Armature&) = delete;

    const ArmatureData& Data() const { return *m_Armature; }
    const std::string& Name() const { return m_Armature->Name; }

    // Plays from the start: playTimes 0 repeats for ever, n plays n times, -1 takes the
    // animation's authored count. False (nothing changes) when there is no such animation.
    bool Play(std::string_view animation, int playTimes = -1);
    // Stops where it is; no "complete" is sent.
    void Stop();

    float TimeScale() const { return m_TimeScale; }
    // Below 0 reads as 0.
    void SetTimeScale(float scale) { m_TimeScale = scale > 0 ? scale : 0; }

    bool HasAnimation(std::string_view animation) const { return m_Armature->FindAnimation(animation) >= 0; }
    // Seconds of one play; 0 when there is no such animation.
    float Duration(std::string_view animation) const;
    std::size_t AnimationCount() const { return m_Armature->Animations.size(); }
    const std::string& AnimationName(std::size_t index) const { return m_Armature->Animations[index].Name; }

    // The last animation Play started ("" before any).
    const std::string& LastAnimationName() const;
    bool IsPlaying() const { return m_Playing; }
    // The last play count ran out and "complete" was sent.
    bool IsCompleted() const { return m_Completed; }
    // Seconds into the current pass.
    float CurrentTime() const { return m_Time; }
    // Passes finished since Play.
    int CompletedPasses() const { return m_Passes; }

    void Update(float dt);

    Event<const ArmatureEvent&>& Events() { return m_Shared->Events; }

    // Slots, by index in drawing order or by name (-1 / false when missing).
    int FindSlot(std::string_view slot) const { return m_Armature->FindSlot(slot); }
    std::size_t SlotCount() const { return m_Slots.size(); }
    int SlotDisplayIndex(std::string_view slot) const;
    // Shows display `index` of the slot (-1 hides it); false when the slot or index does not exist.
    bool SetSlotDisplayIndex(std::string_view slot, int index);
    bool SetSlotDisplayIndex(int slot, int index);
    // The material parameters of slot `slot` (an index from FindSlot).
    MaterialParams& SlotMaterial(int slot) { return m_Slots[static_cast<std::size_t>(slot)].Material; }
    const MaterialParams& SlotMaterial(int slot) const {
        return m_Slots[static_cast<std::size_t>(slot)].Material;
    }

    const AtlasData* Atlas() const { return m_Atlas.get(); }

    // Bone world transforms (armature space) at the current time, computed on demand.
    const std::vector<Affine2>& BoneWorld() const;
    // The quads to draw, in drawing order, written into `out` (cleared first; reuse it).
    void BuildQuads(std::vector<ArmatureQuad>& out) const;

private:
    friend class AnimationClock;
    struct SlotState {
        int DisplayIndex = -1;
        MaterialParams Material;
    };
    const AnimationData* Current() const {
        return m_Anim >= 0 ? &m_Armature->Animations[static_cast<std::size_t>(m_Anim)] : nullptr;
    }
    void ComputePose() const;
    // Outlives the armature while an event is being delivered, so a listener may destroy it.
    struct Shared {
        Event<const ArmatureEvent&> Events;
        bool Alive = true;
    };

    std::shared_ptr<Shared> m_Shared = std::make_shared<Shared>();
    std::shared_ptr<const SkeletonData> m_Data;
    const ArmatureData* m_Armature;
    std::shared_ptr<const AtlasData> m_Atlas;
    std::vector<int> m_DisplayRegion; // per slot and display: atlas region, -1 none
    std::vector<std::size_t> m_SlotFirstDisplay;
    std::vector<SlotState> m_Slots;
    int m_Anim = -1;
    float m_Time = 0;
    std::size_t m_NextEvent = 0;
    int m_PlayTimes = 0;
    int m_Passes = 0;
    float m_TimeScale = 1;
    bool m_Playing = false;
    bool m_Completed = false;
    std::uint64_t m_Generation = 0;
    AnimationClock* m_Clock = nullptr;

    mutable std::vector<Affine2> m_World;
    mutable std::vector<int> m_ShownDisplay;
    mutable std::vector<Color> m_ShownTint;
    mutable bool m_PoseDirty = true;
};

} // namespace zv
