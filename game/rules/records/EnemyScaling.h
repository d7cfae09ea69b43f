#pragma once

namespace zv {
class GraphReader;
}

// The content's base multipliers for monsters. Only Health is read by the rules.
class EnemyScaling {
public:
    float Health = 1.0f;
    float Damage = 1.0f;
    float Speed = 1.0f;

    void Describe(zv::GraphReader& r);
};
