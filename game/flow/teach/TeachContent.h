#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zv {
class GameObject;
class Transform;
} // namespace zv

// A scene's tutorial as authored content (content/Teach/<scene>.json):
//   {"AutoStartTeach": true, "UITeach": "UITeach", "SortOrder": 150,
//    "teachLogics": [{"name": "TeachMove",
//                     "mCondition": [{"Type": "Global", "m_Index": 0, "m_Operate": "等于", "m_Value": 0}],
//                     "mStep": [{"Type": "TeachStep", "m_Value": 2}, {"Type": "Delay", "m_Float": 2}]}]}
// Kinds and operators are named by their members; "m_Obj" names a scene object. "UITeach" is
// the overlay's screen asset, made on a canvas of its own at "SortOrder" the first time a
// panel shows.
class TeachContent {
public:
    using Json = nlohmann::ordered_json;

    // The panel kinds an overlay offers (a TeachStep step's value), and the player actions a
    // WaitTeachOver step can wait for.
    static constexpr int PANEL_KINDS = 7;
    static constexpr int WAIT_KINDS = 10;
    static constexpr int DEFAULT_SORT_ORDER = 150;

    // One line per fault: unknown kinds or fields of the wrong type, flag indices past the ten
    // flags, panel and action kinds outside their lists, delays that are not a positive time.
    static std::vector<std::string> Check(const Json& doc);
    // The manager (an object named "TeachManager") with one child object per script, under
    // parent. nullptr, with the faults logged, when the document does not pass Check.
    static zv::GameObject* Build(const Json& doc, zv::Transform* parent = nullptr);
    // Reads "<key>.json" from the content folder and builds it; nullptr when missing or faulty.
    static zv::GameObject* Load(std::string_view key, zv::Transform* parent = nullptr);
};
