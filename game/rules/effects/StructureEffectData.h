#pragma once
#include <string>

namespace zv {
class GraphReader;
}

// An authored structure record kept with the content: a spawn interval and the asset it
// names. Not an effect, and not read by the rules; structures are StructureEffect kinds.
class StructureEffectData {
public:
    // Seconds between spawns.
    int SpawnCoolDown = 1;
    // Content path of the structure's settings asset.
    std::string Settings;

    void Describe(zv::GraphReader& r);
};
