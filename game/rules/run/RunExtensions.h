#pragma once
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/rules/effects/EffectsTable.h"

class ConvertStatEffect;
class RunData;

// The run rules' part of the shared helpers: the typed read of an effects table
// and the stat conversion.
class RunExtensions {
public:
    // GetEffect<int> is the integer under the key; GetEffect<std::vector<StatEffect*>>
    // (and the other list types), GetEffect<IntPair> and GetEffect<BurningData> give a
    // pointer into the table. A missing key logs "<key>:不存在" and gives 0 or nullptr;
    // nothing is added to the table.
    template <class T> static auto GetEffect(EffectsTable& effects, EffectKey key) {
        if constexpr (std::is_same_v<T, int>) {
            return effects.GetInt(key);
        } else if constexpr (std::is_same_v<T, IntPair>) {
            return effects.GetPair(key);
        } else if constexpr (std::is_same_v<T, BurningData>) {
            return effects.GetBurning(key);
        } else {
            return effects.GetList<std::remove_pointer_t<typename T::value_type>>(key);
        }
    }
    template <class T> static auto GetEffect(EffectsTable& effects, std::string_view key) {
        if constexpr (std::is_same_v<T, int>) {
            return effects.GetInt(key);
        } else {
            auto id = EffectKeys::Find(key);
            if (!id) {
                EffectsTable::LogMissing(key);
                return decltype(GetEffect<T>(effects, EffectKey::None)){};
            }
            return GetEffect<T>(effects, *id);
        }
    }
    static int GetEffect(const EffectsTable& effects, EffectKey key) { return effects.GetInt(key); }

    // Converts, from the last entry to the first, a percentage of each source into its
    // target, permanently (table and gold) or into the temporary layer. The first
    // entry that yields no step ends the pass.
    static void ConvertStats(RunData& runData, const std::vector<ConvertStatEffect*>* Stats, bool permanent);
};
