#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace zv {
class GameObject;
}

class MovementBehavior;

// The movement behaviours a unit template can name:
//   "movement": {"kind": "StayInRangeFromPlayerMovementBehavior", "TargetRange": 350}
// The kind's authored fields follow its name; fields left out keep their defaults.
class MovementBehaviorKinds {
public:
    // Adds the behaviour the entry names to obj; none, with a log line, for an unknown kind.
    static MovementBehavior* Add(zv::GameObject& obj, const nlohmann::ordered_json& entry,
                                 std::string_view where);
};
