#pragma once
#include <string>
#include <vector>

namespace zv {
class GraphReader;
}
class Effect;

// One bought upgrade level of a card: the effects it adds. Shared content.
class UpgradeData {
public:
    virtual ~UpgradeData() = default;

    int CardNumber = 0;
    // Not owned: the effects live in the content's catalogues.
    std::vector<Effect*> Effects;
    std::string Remarks;

    void Describe(zv::GraphReader& r);
};
