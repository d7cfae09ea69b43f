/*
 * Fills, clears and writes a participant's effects table, and handles the reads that fail. A
 * presence byte per key decides whether the value stored for it counts, while the key's fixed type
 * decides which storage holds it. The constructor leaves the table empty, so Init has to run
 * before the listed defaults and the lists can be read. Integer access by name resolves to an id
 * first, with Find for reads and Intern for writes.
 */
#include "game/rules/effects/EffectsTable.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {

// The inline readers in the header test for the literal values 0 and 1, so these numbers have to
// stay as they are.
constexpr std::uint8_t ABSENT = 0;
constexpr std::uint8_t INTEGER = 1;
constexpr std::uint8_t OTHER = 2;

const char* TypeName(EffectValueType type) {
    switch (type) {
    case EffectValueType::Int:
        return "an integer";
    case EffectValueType::Pair:
        return "a pair";
    case EffectValueType::Burning:
        return "a burning record";
    case EffectValueType::List:
        return "a list";
    }
    return "?";
}

} // namespace

void EffectsTable::LogMissing(std::string_view key) {
    zv::Log::ErrorF("{}:不存在", key);
}

EffectsTable::EffectsTable() {
    Clear();
}

void EffectsTable::Clear() {
    m_Has.assign(EffectKeys::KNOWN_COUNT, ABSENT);
    m_Ints.assign(EffectKeys::KNOWN_COUNT, 0);
    m_Created.clear();
    m_Memory.clear();
}

void EffectsTable::Init() {
    // Keeps the size reached by created keys, so their slots remain, marked absent, and a later
    // write to such a key needs no resize.
    const std::size_t size = std::max(m_Has.size(), EffectKeys::KNOWN_COUNT);
    m_Has.assign(size, ABSENT);
    m_Ints.assign(size, 0);
    m_Created.clear();
    for (std::size_t i = 0; i < EffectKeys::KNOWN_COUNT; ++i) {
        const auto key = static_cast<EffectKey>(i);
        const EffectValueType type = EffectKeys::TypeOf(key);
        m_Has[i] = type == EffectValueType::Int ? INTEGER : OTHER;
        m_Ints[i] = EffectKeys::DefaultInt(key);
    }
    m_Memory.clear();
    m_RemoveSpeed = {0, 0};
    m_BurnChance = BurningData();
    for (std::size_t slot = 0; slot < EffectKeys::LIST_COUNT; ++slot) {
        const auto key = static_cast<EffectKey>(EffectKeys::Index(EffectKeys::FIRST_LIST) + slot);
        const auto kind = static_cast<std::size_t>(EffectKeys::ListKindOf(key));
        EffectListVariant& list = m_Lists[slot];
        // After the first Init the variant already holds the right vector, and clearing it keeps
        // its capacity. The elements are raw pointers, so clearing deletes no effect.
        if (list.index() == kind) {
            std::visit([](auto& v) { v.clear(); }, list);
            continue;
        }
        switch (EffectKeys::ListKindOf(key)) {
#define ZV_EMPLACE(kind)                                                                                     \
    case EffectListKind::kind:                                                                               \
        list.emplace<static_cast<std::size_t>(EffectListKind::kind)>();                                      \
        break;
            ZV_EMPLACE(Stat)
            ZV_EMPLACE(ItemExploding)
            ZV_EMPLACE(GainStatForEveryStat)
            ZV_EMPLACE(ChanceStatDamage)
            ZV_EMPLACE(Projectile)
            ZV_EMPLACE(ClassBonus)
            ZV_EMPLACE(ConvertStat)
            ZV_EMPLACE(Card)
            ZV_EMPLACE(Structure)
            ZV_EMPLACE(Effect)
#undef ZV_EMPLACE
        }
    }
}

bool EffectsTable::Has(std::string_view key) const {
    auto id = EffectKeys::Find(key);
    return id && Has(*id);
}

int EffectsTable::GetInt(std::string_view key) const {
    if (auto id = EffectKeys::Find(key)) return GetInt(*id);
    LogMissing(key);
    return 0;
}

int EffectsTable::MissingInt(EffectKey key) const {
    if (Has(key))
        zv::Log::ErrorF("RunData: {} holds {}, not an integer", EffectKeys::Name(key),
                        TypeName(EffectKeys::TypeOf(key)));
    else
        LogMissing(EffectKeys::Name(key));
    return 0;
}

bool EffectsTable::SetInt(EffectKey key, int value) {
    if (key == EffectKey::None) return false;
    const EffectValueType type = EffectKeys::TypeOf(key);
    if (type != EffectValueType::Int) {
        // Replacing a list or record by a number would break every reader of the key.
        zv::Log::ErrorF("RunData: {} holds {}; the integer {} is refused", EffectKeys::Name(key),
                        TypeName(type), value);
        return false;
    }
    const std::size_t i = EffectKeys::Index(key);
    // An id interned since the last resize can lie past the end. Growing to Count() covers the ids
    // registered so far in one step, and both arrays have to grow together, because readers test
    // an index against m_Has alone.
    if (i >= m_Has.size()) {
        m_Has.resize(EffectKeys::Count(), ABSENT);
        m_Ints.resize(EffectKeys::Count(), 0);
    }
    // After Init the listed keys are already present, so only other keys are recorded here, once
    // each; ForEachInt visits them in this order.
    if (m_Has[i] == ABSENT) {
        m_Has[i] = INTEGER;
        m_Created.push_back(key);
    }
    m_Ints[i] = value;
    return true;
}

bool EffectsTable::SetInt(std::string_view key, int value) {
    // Interning registers an unknown name for the whole process, whereas GetInt by name uses Find,
    // so a misspelt read adds no key.
    return SetInt(EffectKeys::Intern(key), value);
}

// Returning nullptr_t lets one function end every typed GetList, as it converts to any pointer
// type.
std::nullptr_t EffectsTable::MissingList(EffectKey key, const char* wanted) const {
    if (Has(key))
        zv::Log::ErrorF("RunData: {} holds {}, not {}", EffectKeys::Name(key),
                        TypeName(EffectKeys::TypeOf(key)), wanted);
    else
        LogMissing(EffectKeys::Name(key));
    return nullptr;
}

std::nullptr_t EffectsTable::MissingList(std::string_view key) const {
    LogMissing(key);
    return nullptr;
}

IntPair* EffectsTable::GetPair(EffectKey key) {
    // The presence test matters even though the member always exists: Clear marks the key absent
    // but leaves the old pair in place.
    if (key == EffectKey::remove_speed && Has(key)) return &m_RemoveSpeed;
    MissingList(key, "a pair");
    return nullptr;
}

bool EffectsTable::SetPair(EffectKey key, IntPair value) {
    IntPair* pair = GetPair(key);
    if (!pair) return false;
    *pair = value;
    return true;
}

BurningData* EffectsTable::GetBurning(EffectKey key) {
    if (key == EffectKey::burn_chance && Has(key)) return &m_BurnChance;
    MissingList(key, "a burning record");
    return nullptr;
}

std::size_t EffectsTable::Count() const {
    std::size_t n = 0;
    for (std::uint8_t h : m_Has)
        n += h != ABSENT;
    return n;
}
