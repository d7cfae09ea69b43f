#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Event.h"

namespace zv {

// The running state of one animation state machine. Advanced by Update(dt); nothing here
// draws, so the same timing holds in headless runs. Update allocates nothing.
//
// Listeners of MethodEvents and StateExited run inside Update and may call Play, SetTrigger
// or SetSpeed; when one of them switches the state, the rest of that frame's time is dropped
// so no event of the state that was left fires after the switch. A listener may even destroy
// the animator.
class Animator {
public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Replaces the data and enters its default state (no exit notice for the old data).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return m_Controller.get(); }

    // Enters the state from its start; leaving another state sends its exit notice first.
    // Playing the current state restarts it without a notice. False when there is no such state.
    bool Play(std::string_view state);
    bool Play(int stateIndex);

    // A set trigger waits until a transition of the current state (or an any-state one) takes
    // it, at the next Update. Names no transition uses are ignored.
    void SetTrigger(std::string_view name);
    // The same by the index AnimatorController::FindTrigger gave, for callers that set a
    // trigger often (no name lookup); an index out of range is ignored.
    void SetTrigger(int triggerIndex);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Playback speed of the whole machine, multiplied with each state's own; below 0 reads as 0.
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed > 0 ? speed : 0; }

    void Update(float dt);

    int CurrentStateIndex() const { return m_State; }
    const AnimatorState* CurrentState() const;
    // Empty when there is no data.
    const std::string& CurrentStateName() const;
    float StateTime() const { return m_Time; }
    // State time over duration, in [0, 1] (1 for a state of no length).
    float NormalizedTime() const;
    // A non-looping state with no way out has reached its end and holds there.
    bool IsHolding() const { return m_Holding; }
    // The sprite of the state's current frame, nullptr when it draws none.
    const std::string* CurrentSprite() const;

    // The authored method name of each event, in time order.
    Event<std::string_view>& MethodEvents() { return m_Shared->MethodEvents; }
    // The name of each state the machine leaves.
    Event<std::string_view>& StateExited() { return m_Shared->StateExited; }

private:
    // Switches state; returns the switch's generation so a caller can see whether a
    // listener switched again.
    std::uint64_t EnterState(int index, bool notifySame);
    void TakeTrigger();
    struct Shared;
    void Advance(float seconds, Shared& shared);

    // Outlives the animator while Update runs, so a listener may destroy it.
    struct Shared {
        Event<std::string_view> MethodEvents;
        Event<std::string_view> StateExited;
        bool Alive = true;
    };
    std::shared_ptr<Shared> m_Shared = std::make_shared<Shared>();
    std::shared_ptr<const AnimatorController> m_Controller;
    std::vector<char> m_Triggers; // one flag per controller trigger, sized once
    int m_State = -1;
    float m_Time = 0;
    std::size_t m_NextEvent = 0;
    float m_Speed = 1;
    bool m_Holding = false;
    std::uint64_t m_Generation = 0;
};

} // namespace zv
