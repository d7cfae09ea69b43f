#pragma once
#include <string>

namespace zv {
class Component;
class GameObject;
} // namespace zv

// The character armature of the card widgets, kept in a unit of its own: the armature and
// the interface headers each bring a 2D affine type of the same name. The widgets hold the
// armature as its component base; these calls take it as such.
namespace CardArmature {

// Builds the characters' interface armature on holder at the given scale and shows body
// bodyIndex; nullptr (logged) when the armature data is missing.
zv::Component* Make(zv::GameObject* holder, int scale, int bodyIndex);
// Shows body bodyIndex; false when there is no armature or no such body.
bool SetBody(zv::Component* armature, int bodyIndex);
// Plays the animation (playTimes 0 for ever, -1 its own count); false when it has none.
bool Play(zv::Component* armature, const std::string& animation, int playTimes = -1);
// Plays one of the armature's own animations, drawn uniformly.
void PlayRandom(zv::Component* armature);
const std::string& LastAnimation(const zv::Component* armature);
int BodyIndex(const zv::Component* armature);

} // namespace CardArmature
