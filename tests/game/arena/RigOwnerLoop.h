#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/arena/Entity.h"

// The owner loop of the arena's test scenes: ticks its entities each frame and each physics
// step, last added first, as the spawner does in the game scene.
class RigOwnerLoop : public zv::Component {
public:
    RigOwnerLoop() { Entities.reserve(1024); }
    std::vector<zv::Ref<Entity>> Entities;
    unsigned Hooks() const override { return zv::HookUpdate | zv::HookFixedUpdate; }

protected:
    void Update() override {
        for (std::size_t i = Entities.size(); i-- > 0;)
            if (Entity* e = Entities[i].Get()) e->OnUpdate();
    }
    void FixedUpdate() override {
        for (std::size_t i = Entities.size(); i-- > 0;)
            if (Entity* e = Entities[i].Get()) e->OnFixUpdate();
    }
};
