#pragma once
#include <functional>

// What the structures reach of the run flow, which stands above the arena: it fills these
// slots when the game scene starts. An empty slot does nothing.
class StructureHooks {
public:
    static StructureHooks& Instance();

    // A garden grew a fruit: a food pickup near (x, y).
    std::function<void(float x, float y)> OnStructureWantedToSpawnFruit;

    // Drops every slot (tests, the game scene's end).
    void Clear() { *this = StructureHooks(); }
};
