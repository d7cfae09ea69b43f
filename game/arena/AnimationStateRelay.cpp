/*
 * Subscribes to the animator's state exits in Awake and unsubscribes in OnDestroy; without an
 * animator on its own object it hears nothing.
 */
#include "game/arena/AnimationStateRelay.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/core/GameObject.h"
#include "game/arena/Entity.h"

void AnimationStateRelay::Awake() {
    if (auto* animator = Owner().GetComponent<zv::AnimatorComponent>())
        m_Exit = animator->GetAnimator().StateExited().Add([this](std::string_view s) { OnStateExit(s); });
}

void AnimationStateRelay::OnDestroy() {
    if (auto* animator = Owner().GetComponent<zv::AnimatorComponent>())
        animator->GetAnimator().StateExited().Remove(m_Exit);
}

void AnimationStateRelay::OnStateExit(std::string_view state) {
    if (state != StateName) return;
    // The search repeats until an Entity is found and then stops, so moving the object under
    // another Entity later does not change the receiver.
    if (!m_Entity) m_Entity = Owner().GetComponentInParent<Entity>();
    if (m_Entity) m_Entity->OnAnimationFinished(ExitStateName);
}
