#pragma once
#include <string>
#include <utility>

namespace zv {
class GraphReader;
}

// A stat whose full value, times StatScale, adds to a weapon's or structure's damage.
class ScalingStat {
public:
    ScalingStat() = default;
    ScalingStat(std::string statName, float statScale)
        : StatName(std::move(statName)), StatScale(statScale) {}

    std::string StatName;
    float StatScale = 0.0f;

    void Describe(zv::GraphReader& r);
};
