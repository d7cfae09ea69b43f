#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Entity;

// Sits beside an animation state machine and watches one of its states (StateName): when
// the machine leaves that state, the first Entity on the animator's object or above it
// hears OnAnimationFinished with the authored ExitStateName, whatever the state is called.
class AnimationStateRelay : public zv::Component {
public:
    // The state this relay is attached to.
    std::string StateName;
    std::string ExitStateName = "Death";
    // Found on first use.
    Entity* m_Entity = nullptr;

    // Called when the machine leaves a state.
    void OnStateExit(std::string_view state);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    zv::Subscription m_Exit;
};
