/*
 * Runs tutorial scripts frame by frame. Update first counts down a delay, then, while the
 * manager's shared IsRunning flag is free, tests the conditions and runs steps one after another
 * until one of them takes the flag. A delay gives it back through DelayTimeLogic, a player action
 * through CheckGameTeachOver, which calls the handler a WaitTeachOver step installed. RunIndex is
 * past the holding step by then, so NoRunOver is all Update needs to resume. Nothing runs before
 * InitStart, and ResolveObjects must have filled the objects that visibility steps and position
 * waits use.
 */
#include "game/flow/teach/TeachLogic.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/flow/teach/TeachManager.h"
#include "game/frame/Reporter.h"
#include "game/rules/run/RunData.h"

namespace {

// A Delay counts down in frame times that are not exact in binary (1/60 s): a remainder
// this small is the rounding of those steps, not time still to wait.
constexpr float DELAY_ROUNDING = 1e-4f;
// How near a reported object must come to a position a step waits for (squared units).
constexpr float REACHED_SQUARED = 1.0f;

// Depth first, parent before child, so the first match on that walk wins when names repeat.
zv::GameObject* FindInTree(zv::GameObject& obj, std::string_view name) {
    if (obj.Name() == name) return &obj;
    for (zv::Transform* child : obj.GetTransform().Children())
        if (zv::GameObject* found = FindInTree(child->Owner(), name)) return found;
    return nullptr;
}

// The first object of that name in any loaded scene, active or not.
zv::GameObject* FindAnyObject(std::string_view name) {
    for (std::size_t i = 0; i < zv::SceneManager::SceneCount(); ++i) {
        zv::Scene* scene = zv::SceneManager::GetSceneAt(i);
        for (zv::GameObject* root : scene->RootObjects())
            if (zv::GameObject* found = FindInTree(*root, name)) return found;
    }
    return nullptr;
}

} // namespace

// Only steps with a name and no object yet are looked up. A name that matches nothing leaves m_Obj
// empty: ObjVisible then does nothing, and a wait for a position refuses every report.
void TeachLogic::ResolveObjects() {
    for (TeachStep& step : mStep)
        if (!step.m_Obj && !step.m_ObjName.empty())
            step.m_Obj = zv::Ref<zv::GameObject>(FindAnyObject(step.m_ObjName));
}

void TeachLogic::Update() {
    if (!mInit) return;
    TeachManager* manager = TeachManager::Instance();
    if (!manager) return;
    // Comes before the IsRunning test, so a delay that ends in this frame lets its script go on in
    // the same frame.
    DelayTimeLogic();
    if (!manager->IsRunning) {
        // NoRunOver marks a script stopped midway: it skips the conditions and keeps RunIndex.
        // Otherwise the conditions must hold and the script starts at step 0.
        if (!NoRunOver) {
            if (!CheckCondition()) {
                ClearEveryUpdate();
                return;
            }
            RunIndex = 0;
        }
        NoRunOver = false;
        const int count = static_cast<int>(mStep.size());
        while (!manager->IsRunning && RunIndex < count) {
            const int index = RunIndex;
            RunStep(*manager, mStep[static_cast<std::size_t>(index)]);
            // A step may have ended the tutorial (and this script with it).
            if (TeachManager::Instance() != manager) return;
            RunIndex += 1;
            // A hold on the last step leaves nothing to resume. With the steps Global and Delay,
            // RunIndex is 2 of 2 here, so after the delay the conditions are tested afresh.
            if (RunIndex == count) NoRunOver = false;
            if (TeachManager::StepLog()) zv::Log::InfoF("{} RunIndex:{}", Owner().Name(), RunIndex);
            if (manager->IsRunning && mStep[static_cast<std::size_t>(index)].Type == TeachType::WaitTeachOver)
                TeachWaitEventIndex = index;
        }
    }
    // An event name counts for one Update only, even when another script holds the runner; the
    // early return above clears it too.
    ClearEveryUpdate();
}

void TeachLogic::DelayTimeLogic() {
    TeachManager* manager = TeachManager::Instance();
    // Only a script whose own DelayTime is above 0 counts down; the others see the same IsRunning
    // but must not release it.
    if (!manager || DelayTime <= 0 || !manager->IsRunning) return;
    DelayTime -= zv::Time::DeltaTime();
    if (DelayTime <= DELAY_ROUNDING) {
        DelayTime = 0;
        manager->IsRunning = false;
    }
}

// One warning covers the whole script because conditions are tested again frame after frame and
// would fill the log. Callers must test for nullptr: a step is then skipped and a condition fails.
int* TeachLogic::Flag(TeachManager& manager, bool global, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < TeachManager::FLAG_COUNT)
        return &(global ? manager.GlobalTeachData : manager.LocalTeachData)[static_cast<std::size_t>(index)];
    if (!m_ToldBadIndex)
        zv::Log::WarningF("{}: tutorial flag {} does not exist; the step or condition is skipped",
                          Owner().Name(), index);
    m_ToldBadIndex = true;
    return nullptr;
}

void TeachLogic::RunStep(TeachManager& manager, TeachStep& step) {
    const TeachScreens& screens = TeachManager::Screens();
    switch (step.Type) {
    case TeachType::Local:
    case TeachType::Global:
        if (int* flag = Flag(manager, step.Type == TeachType::Global, step.m_Index)) *flag = step.m_Value;
        break;
    case TeachType::TeachStep:
        manager.ShowTeachUI(step.m_Value);
        break;
    case TeachType::CloseTeach:
        manager.CloseTeachUI();
        break;
    case TeachType::OpenUI:
        if (screens.OpenUI) screens.OpenUI(step.m_Value);
        break;
    case TeachType::CloseUI:
        if (screens.CloseUI) screens.CloseUI(step.m_Value);
        break;
    case TeachType::Delay:
        NoRunOver = true;
        manager.IsRunning = true;
        DelayTime = step.m_Float;
        // A delay of nothing holds nobody: the count would never start.
        if (!(DelayTime > 0)) {
            // NaN lands here as well, since it is not greater than 0; DelayTimeLogic could never
            // count it down.
            DelayTime = 0;
            manager.IsRunning = false;
        }
        break;
    case TeachType::WaitTeachOver:
        NoRunOver = true;
        manager.IsRunning = true;
        // A filled TeachOverEvent is how TeachManager knows this script is waiting. Update records
        // the step's index after RunStep returns, and CheckRunTeachOver refuses reports until
        // then.
        TeachOverEvent = [this](TeachWaitEvent type, zv::GameObject* obj, std::string_view name) {
            CheckRunTeachOver(type, obj, name);
        };
        break;
    case TeachType::ObjVisible:
        if (zv::GameObject* obj = step.m_Obj.Get()) obj->SetActive(step.m_Bool);
        break;
    case TeachType::GameOver:
        Reporter::Event("TeachGameOver", "");
        break;
    case TeachType::SaveData:
        manager.SaveData();
        break;
    case TeachType::SendMessage:
        if (zv::GameObject* obj = zv::GameObject::Find(step.m_String)) obj->SendMessage(step.m_EventName);
        break;
    case TeachType::InputUIHide:
    case TeachType::InputUIShow:
    case TeachType::FingerPos:
    case TeachType::InfiniteEnergy:
    case TeachType::ChangeText:
    case TeachType::ChangeClip:
    case TeachType::DeleteTeach:
    case TeachType::UnLockWeapon:
    case TeachType::UnLockWeaponPart:
        break;
    }
}

// The first failure ends the test, and an empty list holds. A missing flag, screen or run makes
// its condition fail instead of being passed over.
bool TeachLogic::CheckCondition() {
    TeachManager* manager = TeachManager::Instance();
    if (!manager) return false;
    for (const TeachCondition& c : mCondition) {
        bool holds = true;
        switch (c.Type) {
        case TeachConditionType::None:
            break;
        case TeachConditionType::Local:
        case TeachConditionType::Global: {
            const int* flag = Flag(*manager, c.Type == TeachConditionType::Global, c.m_Index);
            holds = flag && Compare(*flag, c.m_Operate, c.m_Value, c.m_Value2);
            break;
        }
        case TeachConditionType::OpenUI: {
            const TeachScreens& screens = TeachManager::Screens();
            const std::optional<int> current = screens.CurrentMenuID ? screens.CurrentMenuID() : std::nullopt;
            holds = current && *current == c.m_Index;
            break;
        }
        case TeachConditionType::WaitEvent:
            holds = OnWaitEventName == c.m_Name;
            break;
        case TeachConditionType::WeaponCount: {
            // Without a local run there is nothing to count, and nothing to teach about it.
            const RunData* run = RunData::Instance();
            holds = run && Compare(static_cast<int>(run->Weapons.size()), c.m_Operate, c.m_Value, c.m_Value2);
            break;
        }
        }
        if (!holds) return false;
    }
    return true;
}

bool TeachLogic::Compare(int value, OperateType operate, int value1, int value2) {
    switch (operate) {
    case OperateType::等于:
        return value == value1;
    case OperateType::大于:
        return value > value1;
    case OperateType::小于:
        return value < value1;
    case OperateType::大于等于:
        return value >= value1;
    case OperateType::小于等于:
        return value <= value1;
    case OperateType::不等于:
        return value != value1;
    // Both ends count: with 2 and 5, the values 2 and 5 hold and 6 does not. Only this operator
    // reads value2, and a reversed range never holds.
    case OperateType::区间内:
        return value1 <= value && value <= value2;
    }
    return false;
}

void TeachLogic::CheckGameTeachOver(zv::GameObject* Cobj, TeachWaitEvent Type, std::string_view EventName) {
    if (!TeachOverEvent) return;
    // The handler removes itself when it accepts the report.
    const TeachOverDelegate handler = TeachOverEvent;
    // Called through the copy because accepting sets TeachOverEvent to nullptr, which would
    // destroy the stored lambda while it is still running.
    handler(Type, Cobj, EventName);
}

void TeachLogic::CheckRunTeachOver(TeachWaitEvent Type, zv::GameObject* Cobj, std::string_view EventName) {
    if (TeachWaitEventIndex < 0 || static_cast<std::size_t>(TeachWaitEventIndex) >= mStep.size()) return;
    const TeachStep& step = mStep[static_cast<std::size_t>(TeachWaitEventIndex)];
    if (static_cast<int>(Type) != step.m_Value) return;
    bool accepted = true;
    switch (Type) {
    case TeachWaitEvent::移动到指定位置:
    case TeachWaitEvent::跳跃到指定位置: {
        const zv::GameObject* target = step.m_Obj.Get();
        if (!Cobj || !target) {
            accepted = false;
            break;
        }
        const zv::Vec3 d = Cobj->GetTransform().Position() - target->GetTransform().Position();
        // An offset of (0.5, 0.5, 0.5) gives 0.75 and is accepted; (1, 1, 0) gives 2 and is not.
        accepted = d.x * d.x + d.y * d.y + d.z * d.z <= REACHED_SQUARED;
        break;
    }
    case TeachWaitEvent::点击按钮:
        accepted = (Cobj && Cobj->Name() == step.m_String) || EventName == step.m_String;
        break;
    case TeachWaitEvent::打开UI: {
        const TeachScreens& screens = TeachManager::Screens();
        const std::optional<int> kind = Cobj && screens.MenuIDOf ? screens.MenuIDOf(*Cobj) : std::nullopt;
        accepted = kind && *kind == step.m_Index;
        break;
    }
    // The other kinds have nothing more to test: a matching kind is enough.
    default:
        break;
    }
    if (!accepted) return;
    TeachOverEvent = nullptr;
    TeachWaitEventIndex = -1;
    // RunIndex is already past the wait, so once the flag is free the script's next Update goes on
    // from there.
    if (TeachManager* manager = TeachManager::Instance()) manager->IsRunning = false;
}

// The marker is hidden only while a position wait is open. The cleared index also makes
// CheckRunTeachOver ignore a report that arrives afterwards.
void TeachLogic::DestroyAll() {
    if (TeachWaitEventIndex >= 0 && static_cast<std::size_t>(TeachWaitEventIndex) < mStep.size()) {
        const TeachStep& step = mStep[static_cast<std::size_t>(TeachWaitEventIndex)];
        const auto kind = static_cast<TeachWaitEvent>(step.m_Value);
        if (kind == TeachWaitEvent::移动到指定位置 || kind == TeachWaitEvent::跳跃到指定位置)
            if (zv::GameObject* marker = step.m_Obj.Get()) marker->SetActive(false);
    }
    TeachWaitEventIndex = -1;
}

void TeachLogic::UpdateLogic() {
    if (mCondition.empty()) mCondition.push_back(TeachCondition{});
    if (mStep.empty()) mStep.push_back(TeachStep{});
}
