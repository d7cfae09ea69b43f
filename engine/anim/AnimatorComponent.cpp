/*
 * Ties an animation state machine to a game object: Awake forwards its method events to the owner
 * as messages, and Update advances it by Time::DeltaTime().
 */
#include "engine/anim/AnimatorComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace zv {

AnimatorComponent::AnimatorComponent(std::shared_ptr<const AnimatorController> controller)
    : m_Animator(std::move(controller)) {}

void AnimatorComponent::Awake() {
    m_Animator.MethodEvents().Add([this](std::string_view method) { Owner().SendMessage(method); });
}

void AnimatorComponent::Update() {
    m_Animator.Update(Time::DeltaTime());
}

} // namespace zv
