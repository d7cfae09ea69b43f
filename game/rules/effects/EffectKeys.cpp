/*
 * Maps key names to dense numeric ids and back for the whole process. The known keys are
 * registered first, in table order, so their ids also index KNOWN for type, list kind and default.
 * Names interned later take the following ids and count as integers that start at 0. The registry
 * also links each stat to the key named "gain_" plus its name.
 */
#include "game/rules/effects/EffectKeys.h"

#include <array>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace {

struct KnownKey {
    std::string_view Name;
    EffectValueType Type;
    EffectListKind ListKind;
    int Default;
};

// The names are made from the key identifiers themselves. Keys that are not lists carry
// EffectListKind::Effect as a filler, so test the type before the list kind.
constexpr std::array<KnownKey, EffectKeys::KNOWN_COUNT> KNOWN = {{
#define ZV_EK_INT(k, d) {#k, EffectValueType::Int, EffectListKind::Effect, d},
#define ZV_EK_PAIR(k) {#k, EffectValueType::Pair, EffectListKind::Effect, 0},
#define ZV_EK_BURNING(k) {#k, EffectValueType::Burning, EffectListKind::Effect, 0},
#define ZV_EK_LIST(k, kind) {#k, EffectValueType::List, EffectListKind::kind, 0},
    ZV_EFFECT_KEYS(ZV_EK_INT, ZV_EK_PAIR, ZV_EK_BURNING, ZV_EK_LIST)
#undef ZV_EK_INT
#undef ZV_EK_PAIR
#undef ZV_EK_BURNING
#undef ZV_EK_LIST
}};

// Adding or removing a known key means updating this count; the next check requires the ids from
// FIRST_LIST through stats_next_wave to number exactly LIST_COUNT.
static_assert(EffectKeys::KNOWN_COUNT == 133);
static_assert(EffectKeys::Index(EffectKey::stats_next_wave) + 1 - EffectKeys::Index(EffectKeys::FIRST_LIST) ==
              EffectKeys::LIST_COUNT);

// The transparent hash lets the map be searched by string_view.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

constexpr std::string_view GAIN_PREFIX = "gain_";

} // namespace

// m_Names and m_Gains grow together and are indexed by id. Nothing is ever removed, so an id stays
// valid once given.
class EffectKeysRegistry {
public:
    EffectKeysRegistry() {
        for (const KnownKey& k : KNOWN)
            Add(k.Name);
        m_Ready = true;
    }

    std::optional<EffectKey> Find(std::string_view name) const {
        auto it = m_Ids.find(name);
        if (it == m_Ids.end()) return std::nullopt;
        return it->second;
    }

    EffectKey Intern(std::string_view name) {
        if (auto found = Find(name)) return *found;
        return Add(name);
    }

    std::string_view Name(EffectKey key) const {
        const std::size_t i = EffectKeys::Index(key);
        // None is beyond the last possible id, so it yields an empty name.
        return i < m_Names.size() ? std::string_view(m_Names[i]) : std::string_view();
    }
    std::size_t Count() const { return m_Names.size(); }
    EffectKey GainOf(EffectKey key) const {
        const std::size_t i = EffectKeys::Index(key);
        return i < m_Gains.size() ? m_Gains[i] : EffectKey::None;
    }

private:
    EffectKey Add(std::string_view name) {
        // Ids stop before the number of None, which therefore never names a real key.
        if (m_Names.size() >= EffectKeys::Index(EffectKey::None)) {
            zv::Log::ErrorF("EffectKeys: no id left for {}", name);
            return EffectKey::None;
        }
        const auto id = static_cast<EffectKey>(m_Names.size());
        m_Names.emplace_back(name);
        // The map key must view the stored string, not the caller's text, which may not outlive
        // the call.
        const std::string& stored = m_Names.back();
        m_Ids.emplace(stored, id);
        m_Gains.push_back(EffectKey::None);
        // Keep both directions of the stat / gain-key pairing, whichever name came first.
        if (stored.starts_with(GAIN_PREFIX)) {
            // When "gain_x" arrives after "x", the existing entry of "x" is pointed at the new id.
            if (auto base = Find(std::string_view(stored).substr(GAIN_PREFIX.size())))
                m_Gains[EffectKeys::Index(*base)] = id;
        }
        std::string gain(GAIN_PREFIX);
        gain += stored;
        // The opposite order: "x" arrives after "gain_x" and finds its partner at once.
        if (auto g = Find(gain)) m_Gains.back() = *g;
        // m_Ready is still false while the constructor adds the known keys, so only names added
        // later can raise the flag.
        if (m_Ready && (m_Gains.back() != EffectKey::None || stored.starts_with(GAIN_PREFIX)))
            EffectKeys::s_LateGains = true;
        return id;
    }

    std::deque<std::string> m_Names; // a deque keeps every name where it is
    std::unordered_map<std::string_view, EffectKey, NameHash, std::equal_to<>> m_Ids;
    std::vector<EffectKey> m_Gains;
    bool m_Ready = false;
};

namespace {

EffectKeysRegistry& TheRegistry() {
    // Built on first use, so other static initializers can already ask for keys.
    static EffectKeysRegistry registry;
    return registry;
}

} // namespace

std::optional<EffectKey> EffectKeys::Find(std::string_view name) {
    return TheRegistry().Find(name);
}

EffectKey EffectKeys::Intern(std::string_view name) {
    return TheRegistry().Intern(name);
}

std::string_view EffectKeys::Name(EffectKey key) {
    return TheRegistry().Name(key);
}

std::size_t EffectKeys::Count() {
    return TheRegistry().Count();
}

EffectValueType EffectKeys::TypeOf(EffectKey key) {
    // Keys outside the table have no row in KNOWN and must not index it; they are treated as
    // integers.
    return IsKnown(key) ? KNOWN[Index(key)].Type : EffectValueType::Int;
}

EffectListKind EffectKeys::ListKindOf(EffectKey key) {
    return IsKnown(key) ? KNOWN[Index(key)].ListKind : EffectListKind::Effect;
}

int EffectKeys::DefaultInt(EffectKey key) {
    return IsKnown(key) ? KNOWN[Index(key)].Default : 0;
}

EffectKey EffectKeys::GainOfRegistered(EffectKey key) {
    return TheRegistry().GainOf(key);
}
