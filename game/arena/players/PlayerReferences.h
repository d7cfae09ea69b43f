#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zv {
class Transform;
}

class FirstPlayerController;

// The root component of the local-player template: how the game scene finds the character
// and the point the camera follows.
class PlayerReferences : public zv::Component {
public:
    zv::Ref<::FirstPlayerController> FirstPlayer;
    zv::Transform* CameraFollow = nullptr;
};
