#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/flow/teach/TeachTypes.h"

namespace zv {
class GameObject;
}

class TeachManager;

// One tutorial script: when all its conditions hold it runs its steps in order, every
// frame, until a step holds the runner (a delay or a wait for a player action); once
// released it goes on after that step without testing its conditions again.
class TeachLogic : public zv::Component {
public:
    std::vector<TeachCondition> mCondition;
    std::vector<TeachStep> mStep;
    bool mInit = false;
    bool NoRunOver = false;
    float DelayTime = 0;
    int RunIndex = 0;
    TeachOverDelegate TeachOverEvent;
    int TeachWaitEventIndex = -1;
    std::string OnWaitEventName;

    unsigned Hooks() const override { return zv::HookUpdate; }

    void InitStart() { mInit = true; }
    void CheckGameTeachOver(zv::GameObject* Cobj, TeachWaitEvent Type, std::string_view EventName);
    // The wait handler a WaitTeachOver step installs.
    void CheckRunTeachOver(TeachWaitEvent Type, zv::GameObject* Cobj, std::string_view EventName);
    void CheckWaitEvent(std::string_view EventName) { OnWaitEventName = EventName; }
    void ClearEveryUpdate() { OnWaitEventName.clear(); }
    bool CheckCondition();
    static bool Compare(int value, OperateType operate, int value1, int value2);
    void DelayTimeLogic();
    // Ends a wait; a wait for a position hides its target marker.
    void DestroyAll();
    // Empty lists get one default entry each: a condition that holds, a step that sets local
    // flag 0 to 0.
    void UpdateLogic();
    // Objects named by steps, found (inactive ones too) in the loaded scenes.
    void ResolveObjects();

protected:
    void Update() override;

private:
    void RunStep(TeachManager& manager, TeachStep& step);
    // The flag the index names, or nullptr (told once per script) outside the flags.
    int* Flag(TeachManager& manager, bool global, int index);

    bool m_ToldBadIndex = false;
};
