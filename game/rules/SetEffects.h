#pragma once
#include <vector>

class Effect;

// The effects of one set-bonus level; shared content, not owned.
class SetEffects {
public:
    std::vector<Effect*> Effects;
};
