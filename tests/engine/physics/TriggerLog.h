#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

// Names colliders and records what their handlers hear, as "self+other" for an enter and
// "self-other" for an exit, in delivery order.
struct TriggerLog {
    zv::PhysicsWorld& World;
    std::map<std::uint32_t, std::string> Names;
    std::vector<std::string> Lines;

    explicit TriggerLog(zv::PhysicsWorld& w) : World(w) {}

    std::string NameOf(zv::ColliderId id) const {
        auto it = Names.find(id.Serial);
        return it == Names.end() ? "?" : it->second;
    }

    zv::ColliderId Watch(zv::ColliderId id, const std::string& name) {
        Names[id.Serial] = name;
        World.SetTriggerHandler(id, [this](const zv::TriggerEvent& e) {
            Lines.push_back(NameOf(e.Self) + (e.Phase == zv::TriggerPhase::Enter ? "+" : "-") +
                            NameOf(e.Other));
        });
        return id;
    }

    // The lines since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(Lines);
        return out;
    }
};
