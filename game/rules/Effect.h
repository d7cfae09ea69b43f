#pragma once
#include <string>

#include "game/frame/Sign.h"
#include "game/rules/EffectKeys.h"

enum class StorageMethod : int { SUM = 0, KEY_VALUE = 1, REPLACE = 2 };
enum class EffectOwnerType : int { NONE = 0, CHARACTER = 1, WEAPON = 2, PROP = 3, UPGRADE = 4 };

// One authored change to a participant's run state. Effect objects are shared
// content: tables and lists hold pointers to them, never copies.
class Effect {
public:
    virtual ~Effect() = default;

    // The kind's identifier.
    virtual std::string GetID() const { return "Effect"; }

    int OwnerNumber = 0;
    ::EffectOwnerType EffectOwnerType = ::EffectOwnerType::NONE;
    // The table key the effect changes.
    std::string Key;
    std::string TextKey;
    int value = 0;
    // When set, the effect joins the list stored under this key instead of changing a number.
    std::string CustomKey;
    StorageMethod Storage = StorageMethod::SUM;
    Sign EffectSign = Sign::FROM_VALUE;
    std::string Remarks;
    // The table value the most recent replacing apply found.
    int BaseValue = 0;

    // The id of Key, resolved on first use: content keys do not change once loaded.
    ::EffectKey KeyId() const { return Resolve(Key, m_KeyId); }

protected:
    static ::EffectKey Resolve(const std::string& name, ::EffectKey& cache) {
        if (cache == ::EffectKey::None && !name.empty()) cache = EffectKeys::Intern(name);
        return cache;
    }

private:
    mutable ::EffectKey m_KeyId = ::EffectKey::None;
};
