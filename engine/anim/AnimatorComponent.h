#pragma once
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace zv {

// An animation state machine on a game object, advanced by scaled frame time. Each event
// calls its method by name on the object's components (SendMessage), as authored; state
// exits go out through GetAnimator().StateExited().
class AnimatorComponent : public Component {
public:
    explicit AnimatorComponent(std::shared_ptr<const AnimatorController> controller);

    Animator& GetAnimator() { return m_Animator; }
    const Animator& GetAnimator() const { return m_Animator; }

    unsigned Hooks() const override { return HookUpdate; }

protected:
    void Awake() override;
    void Update() override;

private:
    Animator m_Animator;
};

} // namespace zv
