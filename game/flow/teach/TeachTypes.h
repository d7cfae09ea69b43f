#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace zv {
class GameObject;
}

// What a step of a tutorial script does.
enum class TeachType : int {
    Local = 0,
    Global = 1,
    InputUIHide = 2,
    InputUIShow = 3,
    TeachStep = 4,
    CloseTeach = 5,
    OpenUI = 6,
    Delay = 7,
    WaitTeachOver = 8,
    CloseUI = 9,
    ObjVisible = 10,
    FingerPos = 11,
    InfiniteEnergy = 12,
    ChangeText = 13,
    ChangeClip = 14,
    DeleteTeach = 15,
    GameOver = 16,
    UnLockWeapon = 17,
    UnLockWeaponPart = 18,
    SaveData = 19,
    SendMessage = 20,
};

// What a condition of a tutorial script tests.
enum class TeachConditionType : int {
    None = 0,
    Local = 1,
    Global = 2,
    OpenUI = 3,
    WaitEvent = 4,
    WeaponCount = 5,
};

// How a tested value is compared with the condition's values (named by the comparison).
enum class OperateType : int {
    等于 = 0,
    大于 = 1,
    小于 = 2,
    大于等于 = 3,
    小于等于 = 4,
    不等于 = 5,
    区间内 = 6,
};

// The player actions a script can wait for.
enum class TeachWaitEvent : int {
    滑动视角 = 0,
    移动角色 = 1,
    移动到指定位置 = 2,
    击中标靶 = 3,
    开镜击中标靶 = 4,
    手雷击中标靶 = 5,
    点击按钮 = 6,
    击杀敌人 = 7,
    跳跃到指定位置 = 8,
    打开UI = 9,
};

// The wait handler of a script: the kind of action reported, the object it concerns (or
// none) and an event name.
using TeachOverDelegate =
    std::function<void(TeachWaitEvent Type, zv::GameObject* Cobj, std::string_view EventName)>;

struct TeachCondition {
    TeachConditionType Type = TeachConditionType::None;
    int m_Index = 0;
    OperateType m_Operate = OperateType::等于;
    int m_Value = 0;
    int m_Value2 = 0;
    std::string m_Name;
};

struct TeachStep {
    TeachType Type = TeachType::Local;
    int m_Index = 0;
    int m_Value = 0;
    std::string m_String;
    float m_Float = 0;
    bool m_Bool = false;
    zv::Vec3 m_Vector3;
    // The scene object the step works on; authored by name and found when the tutorial starts.
    zv::Ref<zv::GameObject> m_Obj;
    std::string m_ObjName;
    std::string m_EventName;
};

// Member names letter for letter, for content and log lines ("" outside the lists).
std::string_view TeachTypeName(TeachType type);
std::string_view TeachConditionTypeName(TeachConditionType type);
std::string_view OperateTypeName(OperateType type);
std::string_view TeachWaitEventName(TeachWaitEvent type);
// The member of that name; false when it names none.
bool ParseTeachType(std::string_view name, TeachType& out);
bool ParseTeachConditionType(std::string_view name, TeachConditionType& out);
bool ParseOperateType(std::string_view name, OperateType& out);
bool ParseTeachWaitEvent(std::string_view name, TeachWaitEvent& out);
