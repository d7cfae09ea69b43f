/*
 * Turns the tutorial enums into their names and back. Each enum has a table in which a name's
 * position is the member's value, and two templates do the work for all four: NameOf indexes a
 * table, Parse searches it. The tables and the enums must therefore change together.
 */
#include "game/flow/teach/TeachTypes.h"

#include <array>

namespace {

// Order is the contract: "Delay" stands at position 7 because TeachType::Delay is 7. A size raised
// without a name leaves an empty entry at the end, which an empty name would match.
constexpr std::array<std::string_view, 21> TEACH_TYPES = {
    "Local",       "Global",    "InputUIHide",    "InputUIShow",      "TeachStep",
    "CloseTeach",  "OpenUI",    "Delay",          "WaitTeachOver",    "CloseUI",
    "ObjVisible",  "FingerPos", "InfiniteEnergy", "ChangeText",       "ChangeClip",
    "DeleteTeach", "GameOver",  "UnLockWeapon",   "UnLockWeaponPart", "SaveData",
    "SendMessage"};
constexpr std::array<std::string_view, 6> CONDITION_TYPES = {"None",   "Local",     "Global",
                                                             "OpenUI", "WaitEvent", "WeaponCount"};
constexpr std::array<std::string_view, 7> OPERATE_TYPES = {"等于",     "大于",   "小于",  "大于等于",
                                                           "小于等于", "不等于", "区间内"};
constexpr std::array<std::string_view, 10> WAIT_EVENTS = {
    "滑动视角",     "移动角色", "移动到指定位置", "击中标靶",       "开镜击中标靶",
    "手雷击中标靶", "点击按钮", "击杀敌人",       "跳跃到指定位置", "打开UI"};

// The range test comes before the index, so a number cast to an enum without being a member gives
// an empty view.
template <std::size_t N> std::string_view NameOf(const std::array<std::string_view, N>& names, int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)]
                                                             : std::string_view{};
}

// Letter-for-letter search from the front. out is written only on a match, so a caller's default
// survives an unknown name.
template <class E, std::size_t N>
bool Parse(const std::array<std::string_view, N>& names, std::string_view name, E& out) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

} // namespace

std::string_view TeachTypeName(TeachType type) {
    return NameOf(TEACH_TYPES, static_cast<int>(type));
}
std::string_view TeachConditionTypeName(TeachConditionType type) {
    return NameOf(CONDITION_TYPES, static_cast<int>(type));
}
std::string_view OperateTypeName(OperateType type) {
    return NameOf(OPERATE_TYPES, static_cast<int>(type));
}
std::string_view TeachWaitEventName(TeachWaitEvent type) {
    return NameOf(WAIT_EVENTS, static_cast<int>(type));
}
bool ParseTeachType(std::string_view name, TeachType& out) {
    return Parse(TEACH_TYPES, name, out);
}
bool ParseTeachConditionType(std::string_view name, TeachConditionType& out) {
    return Parse(CONDITION_TYPES, name, out);
}
bool ParseOperateType(std::string_view name, OperateType& out) {
    return Parse(OPERATE_TYPES, name, out);
}
bool ParseTeachWaitEvent(std::string_view name, TeachWaitEvent& out) {
    return Parse(WAIT_EVENTS, name, out);
}
