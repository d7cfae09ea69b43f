#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/rules/effects/BurningData.h"
#include "game/rules/effects/EffectKeys.h"

class CardBase;
class ChanceStatDamageEffect;
class ClassBonusEffect;
class ConvertStatEffect;
class Effect;
class GainStatForEveryStatEffect;
class ItemExplodingEffect;
class ProjectileEffect;
class StatEffect;
class StructureEffect;

// One list of the table, typed by its key's element kind (same order as EffectListKind).
using EffectListVariant =
    std::variant<std::vector<StatEffect*>, std::vector<ItemExplodingEffect*>,
                 std::vector<GainStatForEveryStatEffect*>, std::vector<ChanceStatDamageEffect*>,
                 std::vector<ProjectileEffect*>, std::vector<ClassBonusEffect*>,
                 std::vector<ConvertStatEffect*>, std::vector<CardBase*>, std::vector<StructureEffect*>,
                 std::vector<Effect*>>;

using IntPair = std::pair<int, int>;

// A participant's effects table: integer stats and rule values, the pair
// "remove_speed", the burning record "burn_chance" and the typed effect lists.
// Values sit in arrays indexed by EffectKey; a read by id is an index and a
// presence test. Every key keeps its type for the table's life.
class EffectsTable {
public:
    EffectsTable();

    // The listed keys with their defaults, in table order; unlisted keys go.
    // Keeps the storage, so a new run allocates nothing once the lists have grown.
    void Init();
    // No key at all: the state of a record before its first reset.
    void Clear();

    bool Has(EffectKey key) const {
        const std::size_t i = EffectKeys::Index(key);
        return i < m_Has.size() && m_Has[i] != 0;
    }
    bool Has(std::string_view key) const;

    // The integer under the key. A missing key logs "<key>:不存在" and reads 0;
    // a key of another type logs and reads 0.
    int GetInt(EffectKey key) const {
        const std::size_t i = EffectKeys::Index(key);
        if (i < m_Has.size() && m_Has[i] == 1) return m_Ints[i];
        return MissingInt(key);
    }
    int GetInt(std::string_view key) const;
    // The integer when the key holds one; no log line.
    bool TryGetInt(EffectKey key, int& out) const {
        const std::size_t i = EffectKeys::Index(key);
        if (i < m_Has.size() && m_Has[i] == 1) {
            out = m_Ints[i];
            return true;
        }
        return false;
    }

    // Stores an integer, creating the key when absent. A key holding a list, the
    // pair or the burning record keeps its entry: the write is refused with a log line.
    bool SetInt(EffectKey key, int value);
    bool SetInt(std::string_view key, int value);

    // The typed list under the key, or nullptr (logged) when the key is missing or
    // holds something else.
    template <class T> std::vector<T*>* GetList(EffectKey key) {
        if (!HasList(key)) return MissingList(key, "a list of that kind");
        auto* list = std::get_if<std::vector<T*>>(&m_Lists[EffectKeys::ListSlot(key)]);
        return list ? list : MissingList(key, "a list of that kind");
    }
    template <class T> const std::vector<T*>* GetList(EffectKey key) const {
        return const_cast<EffectsTable*>(this)->GetList<T>(key);
    }
    template <class T> std::vector<T*>* GetList(std::string_view key) {
        if (auto id = EffectKeys::Find(key)) return GetList<T>(*id);
        return MissingList(key);
    }

    // "remove_speed" and "burn_chance"; nullptr (logged) when missing.
    IntPair* GetPair(EffectKey key);
    bool SetPair(EffectKey key, IntPair value);
    BurningData* GetBurning(EffectKey key);

    // What one participant's application of a shared effect remembers (the value a
    // replacement displaced, the amount a heal applied, a capped entry's count), keyed by
    // the effect object. Emptied with the table; a slot is made on first write.
    int Recall(const void* effect, int fallback) const {
        for (const auto& m : m_Memory)
            if (m.first == effect) return m.second;
        return fallback;
    }
    bool Remembers(const void* effect) const {
        for (const auto& m : m_Memory)
            if (m.first == effect) return true;
        return false;
    }
    void Remember(const void* effect, int value) {
        for (auto& m : m_Memory)
            if (m.first == effect) {
                m.second = value;
                return;
            }
        m_Memory.emplace_back(effect, value);
    }

    // Every integer entry in the table's insertion order (listed keys, then created ones).
    template <class F> void ForEachInt(F&& f) const {
        for (std::size_t i = 0; i < EffectKeys::KNOWN_COUNT; ++i)
            if (m_Has[i] == 1) f(static_cast<EffectKey>(i), m_Ints[i]);
        for (EffectKey k : m_Created)
            f(k, m_Ints[EffectKeys::Index(k)]);
    }
    // Keys held, of every type.
    std::size_t Count() const;

    // The line of a missing key: the key followed by ":不存在".
    static void LogMissing(std::string_view key);

private:
    bool HasList(EffectKey key) const { return EffectKeys::TypeOf(key) == EffectValueType::List && Has(key); }
    int MissingInt(EffectKey key) const;
    std::nullptr_t MissingList(EffectKey key, const char* wanted) const;
    std::nullptr_t MissingList(std::string_view key) const;

    // 0 absent, 1 integer, 2 another type.
    std::vector<std::uint8_t> m_Has;
    std::vector<int> m_Ints;
    // Keys created after Init, in creation order.
    std::vector<EffectKey> m_Created;
    IntPair m_RemoveSpeed{0, 0};
    BurningData m_BurnChance;
    std::array<EffectListVariant, EffectKeys::LIST_COUNT> m_Lists;
    std::vector<std::pair<const void*, int>> m_Memory;
};
