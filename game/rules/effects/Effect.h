#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/Sign.h"
#include "game/rules/effects/EffectKeys.h"
#include "game/rules/effects/EffectsTable.h"

namespace zv {
class GraphReader;
}
class CardBase;
class RunData;

enum class StorageMethod : int { SUM = 0, KEY_VALUE = 1, REPLACE = 2 };
enum class EffectOwnerType : int { NONE = 0, CHARACTER = 1, WEAPON = 2, PROP = 3, UPGRADE = 4 };
// Where an extra description argument takes its text from.
enum class ArgValue : int {
    USUAL = 0,
    VALUE = 1,
    KEY = 2,
    UNIQUE_WEAPONS = 3,
    ADDITIONAL_WEAPONS = 4,
    TIER = 5,
    SCALING_STAT = 6,
    SCALING_STAT_VALUE = 7,
    MAX_NB_OF_WAVES = 8,
};
enum class ArgFormat : int { USUAL = 0, PERCENT = 1, ARG_VALUE_AS_NUMBER = 2 };

// One authored change to a participant's run state. Effect objects are shared
// content: tables and lists hold pointers to them, never copies, so one object may
// sit in the tables of several participants at once. Whatever one participant's
// application has to remember (the value a replacement displaced, ...) is kept in
// that participant's table, never on the effect.
class Effect {
public:
    // One extra or rewritten description argument.
    struct CustomArg {
        int Index = 0;
        ::Sign Sign = ::Sign::FROM_VALUE;
        ArgValue Value = ArgValue::USUAL;
        ArgFormat Format = ArgFormat::USUAL;

        void Describe(zv::GraphReader& r);
    };

    virtual ~Effect() = default;

    // The kind's identifier.
    virtual std::string GetID() const { return "Effect"; }
    virtual void Apply(RunData& rundata);
    virtual void UnApply(RunData& rundata);
    // Authoring aid: the effect joins the card's list once, and empty entries go.
    virtual void SetOwner(CardBase* card);
    // The description line, coloured by sign unless colored is false. rundata and card
    // may be null (a menu without a run, an effect without a card).
    virtual std::string GetText(const RunData* rundata, const CardBase* card, int Level, bool colored) const;
    virtual std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const;
    // The amount shown on a card at an upgrade level: value plus the matching upgrade values.
    virtual int GetValue(const RunData* rundata, const CardBase* card, int Level) const;

    // FROM_ARG takes the sign of n, FROM_VALUE the sign of value; colours stay as they are.
    ::Sign GetSign(::Sign sign, int n) const;
    std::string GetArgValue(const RunData* rundata, ArgValue kind, const std::string& current) const;
    std::string GetFormatted(ArgFormat format, const std::string& text, int n) const;
    // POSITIVE above 0, NEUTRAL at 0, NEGATIVE below.
    static ::Sign SignOf(int n) {
        return n > 0 ? ::Sign::POSITIVE : n < 0 ? ::Sign::NEGATIVE : ::Sign::NEUTRAL;
    }

    // Content: the authored fields, in order; kinds describe this first.
    void Describe(zv::GraphReader& r);
    // Checks the keys the kind writes against the table's keys once the content is loaded,
    // one log line per key that is not what the kind needs, and resolves them to ids so that
    // applying never looks a name up. where names the effect in the log line.
    virtual void CheckKeys(std::string_view where) const;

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
    std::vector<CustomArg> CustomArgs;

    ::EffectKey KeyId() const { return Resolve(Key, m_KeyId); }
    ::EffectKey CustomKeyId() const { return Resolve(CustomKey, m_CustomKeyId); }

protected:
    // The id of a name, resolved once: content keys do not change once loaded.
    static ::EffectKey Resolve(const std::string& name, ::EffectKey& cache) {
        if (cache == ::EffectKey::None && !name.empty()) cache = EffectKeys::Intern(name);
        return cache;
    }
    // Log lines of the load check: a key that should name an integer entry, or a list of a kind.
    static void CheckIntKey(std::string_view where, const std::string& name, std::string_view field);
    static void CheckListKey(std::string_view where, const std::string& name, std::string_view field,
                             EffectListKind kind);

    // The typed list under key gets, or loses the first occurrence of, entry. A missing list
    // is logged by the table and nothing is stored.
    template <class T> static void JoinList(EffectsTable& table, ::EffectKey key, T* entry) {
        if (auto* list = table.GetList<T>(key)) list->push_back(entry);
    }
    template <class T> static void LeaveList(EffectsTable& table, ::EffectKey key, T* entry) {
        auto* list = table.GetList<T>(key);
        if (!list) return;
        for (auto it = list->begin(); it != list->end(); ++it)
            if (*it == entry) {
                list->erase(it);
                return;
            }
    }

    // The number as a description shows it: decimal for integers, the short form for fractions.
    static std::string Number(int n);
    static std::string Number(float f);
    // The translated name of a stat or rule key (through the effect-name table), or the key
    // itself when it has no translation.
    static std::string TranslatedName(std::string_view key);

private:
    mutable ::EffectKey m_KeyId = ::EffectKey::None;
    mutable ::EffectKey m_CustomKeyId = ::EffectKey::None;
};
