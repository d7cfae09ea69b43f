#pragma once
#include <vector>

namespace zv {
class GraphReader;
}
class Effect;

// The effects of one set-bonus level; shared content, not owned.
class SetEffects {
public:
    std::vector<Effect*> Effects;

    void Describe(zv::GraphReader& r);
};
