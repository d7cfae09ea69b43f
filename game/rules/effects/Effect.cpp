/*
 * Base behaviour shared by the effect kinds: checking keys at load, applying to a run and taking
 * back, and building the description line. CheckKeys resolves names to ids first; Apply and
 * UnApply then choose the same branch from CustomKey and Storage, so neither field may change
 * between the two calls. For text, GetText asks the virtual GetArgs for the basic arguments, then
 * rewrites or extends them with CustomArgs before handing them to TextService.
 */
#include "game/rules/effects/Effect.h"

#include <algorithm>
#include <charconv>

#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "game/frame/GameText.h"
#include "game/frame/TextService.h"
#include "game/rules/cards/CardBase.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/rules/run/ScalingStat.h"

void Effect::CustomArg::Describe(zv::GraphReader& r) {
    r.Field("Index", Index);
    r.Field("Sign", Sign);
    r.Field("Value", Value);
    r.Field("Format", Format);
}

void Effect::Describe(zv::GraphReader& r) {
    r.Field("OwnerNumber", OwnerNumber);
    r.Field("EffectOwnerType", EffectOwnerType);
    r.Field("Key", Key);
    r.Field("TextKey", TextKey);
    r.Field("value", value);
    r.Field("CustomKey", CustomKey);
    r.Field("Storage", Storage);
    r.Field("EffectSign", EffectSign);
    r.Field("Remarks", Remarks);
    r.Field("CustomArgs", CustomArgs);
}

void Effect::CheckIntKey(std::string_view where, const std::string& name, std::string_view field) {
    if (name.empty()) {
        zv::Log::WarningF("Effect {}: {} is empty", where, field);
        return;
    }
    const auto id = EffectKeys::Find(name);
    if (!id) {
        // Effects may create integer keys of their own; say so once, at load.
        zv::Log::WarningF("Effect {}: {} \"{}\" is not a key of the run table; applying creates it", where,
                          field, name);
        // Interning here gives the name its id and also silences this warning for the next effect
        // that uses the same name.
        EffectKeys::Intern(name);
    } else if (EffectKeys::TypeOf(*id) != EffectValueType::Int) {
        zv::Log::ErrorF("Effect {}: {} \"{}\" does not hold an integer", where, field, name);
    }
}

void Effect::CheckListKey(std::string_view where, const std::string& name, std::string_view field,
                          EffectListKind kind) {
    const auto id = EffectKeys::Find(name);
    // The order of the tests matters: the list kind only means something once the key is known to
    // hold a list.
    if (!id || EffectKeys::TypeOf(*id) != EffectValueType::List || EffectKeys::ListKindOf(*id) != kind)
        zv::Log::ErrorF("Effect {}: {} \"{}\" is not a list this kind can join", where, field, name);
}

void Effect::CheckKeys(std::string_view where) const {
    // This condition mirrors the branches of Apply: a CustomKey or KEY_VALUE storage joins a list,
    // everything else changes an integer. Change them together.
    if (!CustomKey.empty() || Storage == StorageMethod::KEY_VALUE)
        CheckListKey(where, CustomKey, "CustomKey", EffectListKind::Effect);
    else
        CheckIntKey(where, Key, "Key");
    KeyId();
    CustomKeyId();
}

void Effect::Apply(RunData& rundata) {
    if (CustomKey.empty() && Storage == StorageMethod::REPLACE) {
        const EffectKey key = KeyId();
        // The displaced number must be saved before the update overwrites it. With 5 in the table
        // and a value of 2, 5 is remembered, 2 is written, and UnApply writes 5 back. It is stored
        // under this effect's address, in the participant's own table.
        rundata.Effects.Remember(this, rundata.Effects.GetInt(key));
        rundata.UpdateEffectValue(key, value);
    } else if (CustomKey.empty() && Storage == StorageMethod::SUM) {
        const EffectKey key = KeyId();
        // Saturating arithmetic stops at the integer limits instead of overflowing, which would be
        // undefined for signed int. Normally 10 with a value of 3 becomes 13, and UnApply returns
        // it to 10.
        rundata.UpdateEffectValue(key, SaturatingAdd(rundata.Effects.GetInt(key), value));
    } else {
        JoinList<Effect>(rundata.Effects, CustomKeyId(), this);
    }
}

void Effect::UnApply(RunData& rundata) {
    if (CustomKey.empty() && Storage == StorageMethod::REPLACE) {
        rundata.UpdateEffectValue(KeyId(), rundata.Effects.Recall(this, 0));
    } else if (CustomKey.empty() && Storage == StorageMethod::SUM) {
        const EffectKey key = KeyId();
        rundata.UpdateEffectValue(key, SaturatingSub(rundata.Effects.GetInt(key), value));
    } else {
        LeaveList<Effect>(rundata.Effects, CustomKeyId(), this);
    }
}

void Effect::SetOwner(CardBase* card) {
    if (!card) return;
    auto& effects = card->Effects;
    // Walking from the back keeps the indices still to be visited valid while entries are erased.
    for (auto i = effects.size(); i-- > 0;)
        if (!effects[i]) effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
    if (std::find(effects.begin(), effects.end(), this) == effects.end()) effects.push_back(this);
}

int Effect::GetValue(const RunData*, const CardBase* card, int Level) const {
    // A negative Level asks for the authored value without upgrades.
    if (Level < 0 || !card) return value;
    const int upgrades = card->GetUpgradeData(this, Level);
    // The base value counts only when the card itself has this effect in force. With upgrades of 4
    // and a value of 3 the result is 7, otherwise just 4.
    return CardBase::InEffect(card->Effects, this) ? upgrades + value : upgrades;
}

std::vector<std::string> Effect::GetArgs(const RunData* rundata, const CardBase* card, int Level) const {
    return {Number(GetValue(rundata, card, Level)), Key};
}

Sign Effect::GetSign(::Sign sign, int n) const {
    if (sign == ::Sign::FROM_ARG) return SignOf(n);
    if (sign == ::Sign::FROM_VALUE) return SignOf(value);
    return sign;
}

std::string Effect::GetText(const RunData* rundata, const CardBase* card, int Level, bool colored) const {
    const std::string& key = TextKey.empty() ? Key : TextKey;
    std::vector<std::string> args = GetArgs(rundata, card, Level);
    const bool fromValue = EffectSign == ::Sign::FROM_VALUE || EffectSign == ::Sign::FROM_ARG;
    // There must be one sign per argument. Both FROM_ARG and FROM_VALUE start from the sign of
    // value here; a CustomArg may then override its own position.
    std::vector<::Sign> signs(args.size(), fromValue ? SignOf(value) : EffectSign);
    for (const CustomArg& entry : CustomArgs) {
        if (entry.Index < 0) {
            zv::Log::ErrorF("Effect {}: description argument {} is refused", Key, entry.Index);
            continue;
        }
        const auto i = static_cast<std::size_t>(entry.Index);
        // An index past the end grows both vectors together. With two arguments, Index 4 makes
        // five: positions 2 and 3 stay empty and neutral, and position 4 is filled below.
        if (i >= args.size()) {
            args.resize(i + 1);
            signs.resize(i + 1, ::Sign::NEUTRAL);
        }
        // The number of an argument kind is its own position in the list of kinds.
        const int kindNumber = static_cast<int>(entry.Value);
        // The current text is passed in, so entries build on each other: a second entry for the
        // same index works on the first one's result. Formatting comes last because it needs the
        // chosen text.
        args[i] = GetArgValue(rundata, entry.Value, args[i]);
        signs[i] = entry.Sign == ::Sign::FROM_ARG     ? SignOf(kindNumber)
                   : entry.Sign == ::Sign::FROM_VALUE ? SignOf(value)
                                                      : entry.Sign;
        args[i] = GetFormatted(entry.Format, args[i], kindNumber);
    }
    // An empty sign list is how the text service is told to leave the line uncoloured.
    if (!colored) signs.clear();
    return TextService::GetText(key, args, signs);
}

std::string Effect::GetArgValue(const RunData* rundata, ArgValue kind, const std::string& current) const {
    switch (kind) {
    case ArgValue::USUAL:
    case ArgValue::TIER:
        return current;
    case ArgValue::VALUE:
        return Number(value);
    case ArgValue::KEY:
        return Key;
    case ArgValue::UNIQUE_WEAPONS:
        // The amount grows with the number of entries: 4 unique effects and a value of 3 show 12.
        // Without a run it shows 0.
        return Number(rundata ? static_cast<int>(rundata->UniqueEffects.size()) * value : 0);
    case ArgValue::ADDITIONAL_WEAPONS:
        return Number(rundata ? static_cast<int>(rundata->Weapons.size()) * value : 0);
    case ArgValue::SCALING_STAT: {
        const auto& text = RunHooks::Instance().GetScalingStatsText;
        return text ? text(Key, static_cast<float>(value) * 0.01f) : std::string();
    }
    case ArgValue::SCALING_STAT_VALUE: {
        const auto& scaled = RunHooks::Instance().GetScalingStatsValue;
        // The span below points at this local, so the hook may use it only during the call. A
        // value of 50 gives a factor of 0.5.
        const ScalingStat stat(Key, static_cast<float>(value) * 0.01f);
        return Number(scaled ? scaled(rundata, std::span<const ScalingStat>(&stat, 1)) : 0.0f);
    }
    case ArgValue::MAX_NB_OF_WAVES:
        return Number(RunData::NumberofWaves);
    }
    // Reached only when kind holds a number that matches no enumerator; the text is then kept.
    return current;
}

std::string Effect::GetFormatted(ArgFormat format, const std::string& text, int n) const {
    switch (format) {
    case ArgFormat::USUAL:
        return text;
    case ArgFormat::PERCENT: {
        float number = 0.0f;
        const auto* first = text.data();
        const auto* last = text.data() + text.size();
        const auto [end, ec] = std::from_chars(first, last, number);
        // The whole text has to parse: "25" goes on and becomes 0.25, while "25%" stops at the
        // sign and is returned unchanged.
        if (ec != std::errc() || end != last) {
            // A text that is no number stays as it is rather than stopping the description.
            zv::Log::ErrorF("Effect {}: \"{}\" is not a number to show as a percentage", Key, text);
            return text;
        }
        return Number(number * 0.01f);
    }
    case ArgFormat::ARG_VALUE_AS_NUMBER:
        return Number(n);
    }
    return text;
}

std::string Effect::Number(int n) {
    return TextService::FormatNumber(n);
}

std::string Effect::Number(float f) {
    return TextService::FormatNumber(f);
}

std::string Effect::TranslatedName(std::string_view key) {
    const auto it = GameText::LocalizationEffectName.find(key);
    // A key without an entry in the name table is looked up in the localization directly, so a
    // plain localization key works too.
    const std::string* text =
        zv::Localization::Find(it != GameText::LocalizationEffectName.end() ? it->second : key);
    return text ? *text : std::string(key);
}
