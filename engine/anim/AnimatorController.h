#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zv {

// A method called by name when a state's playhead reaches Time (seconds of state time).
struct AnimatorEvent {
    float Time = 0;
    std::string Method;
};

// Leaves the state it belongs to. An empty Trigger means "at the end of the state":
// for a looping state, at the end of a cycle.
struct AnimatorTransition {
    std::string Trigger;
    std::string To;
    int ToIndex = -1;      // resolved at load
    int TriggerIndex = -1; // into AnimatorController::Triggers; -1 for "at the end"
};

// A sprite shown from Time on, for animators that draw frames.
struct AnimatorFrame {
    float Time = 0;
    std::string Sprite;
};

struct AnimatorState {
    std::string Name;
    float Duration = 1;
    bool Loop = false;
    float Speed = 1;
    std::vector<AnimatorEvent> Events; // sorted by time
    std::vector<AnimatorTransition> Transitions;
    std::vector<AnimatorFrame> Frames; // sorted by time
};

// The authored data of an animation state machine, shared by every Animator made from it.
// JSON shape:
//   {"default": "idle",
//    "states": [{"name": "idle", "duration": 1, "loop": true, "speed": 1,
//                "events": [{"time": 0.2, "method": "Shoot"}],
//                "transitions": [{"to": "idle"}, {"trigger": "Hit", "to": "flash"}],
//                "frames": [{"time": 0, "sprite": "Sprites/Flash/0"}]}],
//    "anyState": [{"trigger": "Hit", "to": "flash"}]}
// "anyState" transitions leave whatever state is current (the current one included).
class AnimatorController {
public:
    std::string DefaultState;
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> AnyState;
    std::vector<std::string> Triggers; // every trigger name a transition uses, filled by Resolve

    // Index of the state, -1 when none has that name.
    int FindState(std::string_view name) const;
    // Index of the trigger, -1 when no transition uses it.
    int FindTrigger(std::string_view name) const;

    // Sorts events and frames and resolves transition targets. False (with a log line
    // naming `source`) when a target or the default state does not exist or a state repeats.
    bool Resolve(std::string_view source);

    // Parses and resolves; nullptr with log lines on malformed data.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::ordered_json& doc,
                                                        std::string_view source);
    static std::shared_ptr<AnimatorController> FromText(std::string_view text, std::string_view source);
};

} // namespace zv
