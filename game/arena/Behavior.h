#pragma once
#include "engine/core/Component.h"

namespace zv {
class Transform;
}

class Unit;

// An exchangeable part of a unit's conduct (its movement or its attack), placed on the
// unit's template. Its reference point is the local player character.
class Behavior : public zv::Component {
public:
    virtual void Init(Unit* parent);

    Unit* m_Parent = nullptr;
    zv::Transform* m_LocalPlayerRef = nullptr;
};
