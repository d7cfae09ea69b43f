/*
 * Lets widgets drive an armature that they hold only as a zv::Component. Calls on an existing
 * armature cast it back through Of, so a null pointer or a component of another type gives false,
 * -1, an empty name or no action.
 */
#include "game/ui/panels/CardArmature.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/core/Random.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/ui/panels/UIItemBase.h"

namespace CardArmature {
namespace {

zv::Armature* Of(zv::Component* c) {
    auto* a = dynamic_cast<zv::ArmatureComponent*>(c);
    return a ? &a->GetArmature() : nullptr;
}
const zv::Armature* Of(const zv::Component* c) {
    const auto* a = dynamic_cast<const zv::ArmatureComponent*>(c);
    return a ? &a->GetArmature() : nullptr;
}

} // namespace

zv::Component* Make(zv::GameObject* holder, int scale, int bodyIndex) {
    zv::ArmatureComponent* made = ExtensionsStatic::CreateSkeletonAnimation(
        UIItemBase::CHARACTER_ARMATURE, holder, scale, true, true, "Player", 0);
    // A null result needs no check here: SetBody finds no armature and the null is returned to the
    // caller.
    SetBody(made, bodyIndex);
    return made;
}

bool SetBody(zv::Component* armature, int bodyIndex) {
    zv::Armature* a = Of(armature);
    return a && a->SetSlotDisplayIndex("Body", bodyIndex);
}

bool Play(zv::Component* armature, const std::string& animation, int playTimes) {
    zv::Armature* a = Of(armature);
    return a && a->Play(animation, playTimes);
}

void PlayRandom(zv::Component* armature) {
    zv::Armature* a = Of(armature);
    // Without animations there is no valid index to draw, so the count is tested first.
    if (!a || a->AnimationCount() == 0) return;
    const int pick = zv::Random::Global().Range(0, static_cast<int>(a->AnimationCount()));
    a->Play(a->AnimationName(static_cast<std::size_t>(pick)));
}

const std::string& LastAnimation(const zv::Component* armature) {
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string none;
    const zv::Armature* a = Of(armature);
    return a ? a->LastAnimationName() : none;
}

int BodyIndex(const zv::Component* armature) {
    const zv::Armature* a = Of(armature);
    return a ? a->SlotDisplayIndex("Body") : -1;
}

} // namespace CardArmature
