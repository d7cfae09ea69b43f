#pragma once
#include <memory>
#include <string_view>
#include <vector>

class Effect;

// The effect kinds as the content names them ("$kind": "StatEffect"), and the load-time
// check of the keys they write.
class EffectKinds {
public:
    // Registers every kind (and the weapon-stat and upgrade kinds effects and cards own)
    // with the content reader; calling it again changes nothing.
    static void Register();
    // Checks and resolves the keys of every loaded effect; one log line per fault, naming
    // the document and the effect's position.
    static void CheckKeys(const std::vector<std::unique_ptr<Effect>>& effects, std::string_view where);
};
