/*
 * Loads the language texts and the four content databases and collects whatever is wrong with them
 * as a list of faults. Run reads the texts first, because nearly all later steps look text keys up
 * in them, then loads each database and passes it to its checks. Small helpers do the work:
 * KeyCheck for text keys and ValueCheck for number ranges, both appending to the one fault list. A
 * fault also remembers whether the loader logged it, so that CheckAtStartup logs the rest and
 * nothing twice. Faults do not stop the databases from being installed.
 */
#include "game/rules/content/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/content/Content.h"
#include "engine/content/GraphReader.h"
#include "engine/content/Json.h"
#include "engine/content/KindRegistry.h"
#include "engine/core/Log.h"
#include "game/frame/GameText.h"
#include "game/frame/LanguageDic.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/GameStoreData.h"
#include "game/rules/content/NumberList.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/effects/BurnChanceEffect.h"
#include "game/rules/effects/BurningEffect.h"
#include "game/rules/effects/ChanceStatDamageEffect.h"
#include "game/rules/effects/EffectKinds.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "game/rules/effects/StructureEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponTexts.h"

namespace {

using Fault = ContentCheck::Fault;
using Texts = ContentCheck::Texts;

// The false marks a fault that nobody has logged yet; CheckAtStartup writes exactly these to the
// log.
void Add(std::vector<Fault>& out, std::string text) {
    out.push_back(Fault{std::move(text), false});
}

void AddLoadFaults(const zv::GraphReport& report, std::vector<Fault>& out) {
    // The loader has logged these problems itself, so they are flagged true and only counted and
    // listed from here on.
    for (const zv::GraphProblem& p : report.Problems)
        out.push_back(Fault{p.Text, true});
}

// Each missing key is told once per language, naming its first user.
class KeyCheck {
public:
    // Keeps references to both arguments, so the texts and the fault list must outlive this
    // object. Several KeyChecks may work on the same texts.
    KeyCheck(Texts& texts, std::vector<Fault>& out) : m_Texts(texts), m_Out(out) {}

    void Need(std::string_view key, std::string_view user) {
        // An empty key means the record names no text, which is no fault here.
        if (key.empty()) return;
        const std::string k(key);
        for (const Texts::Language& t : m_Texts.Languages) {
            if (t.Keys.count(k) > 0) continue;
            // Told lives in the shared Texts, not in this object, so a key told by one check stays
            // quiet in the later ones. The line break keeps code and key apart in the combined
            // entry. Only keys that are absent or blank get this far, so a key that is present is
            // never entered.
            if (!m_Texts.Told.insert(t.Code + '\n' + k).second) continue;
            Add(m_Out, fmt::format("text key \"{}\" (used by {}) is {} in {}", key, user,
                                   t.Empty.count(k) > 0 ? "empty" : "missing", t.Code));
        }
    }
    // A list of keys separated by ",".
    void NeedList(std::string_view keys, std::string_view user) {
        // For "a, b" the first round takes "a" and leaves " b", and the second trims that to "b"
        // and stops. A doubled comma gives an empty piece, which Need ignores, and after a
        // trailing comma nothing is left to loop over.
        while (!keys.empty()) {
            const std::size_t comma = keys.find(',');
            std::string_view piece = keys.substr(0, comma);
            while (!piece.empty() && piece.front() == ' ')
                piece.remove_prefix(1);
            while (!piece.empty() && piece.back() == ' ')
                piece.remove_suffix(1);
            Need(piece, user);
            // The last piece has to leave the loop here: npos + 1 wraps to 0, so the prefix
            // removal below would take nothing off and the loop would not end.
            if (comma == std::string_view::npos) break;
            keys.remove_prefix(comma + 1);
        }
    }
    // Effect names go through the table of displayed names first.
    void NeedEffectName(std::string_view key, std::string_view user) {
        const auto it = GameText::LocalizationEffectName.find(key);
        // A name without an entry in the table is looked up as a text key itself.
        Need(it != GameText::LocalizationEffectName.end() ? it->second : key, user);
    }

private:
    Texts& m_Texts;
    std::vector<Fault>& m_Out;
};

// Checks the fields that the card arrays have in common. The array name serves only to build the
// path in the messages, so it must be spelled as the member of GameData is.
template <class Card>
void CheckCards(const std::vector<std::unique_ptr<Card>>& cards, std::string_view array, KeyCheck& keys,
                std::vector<Fault>& out) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::string where = fmt::format("GameData/{}/{}", array, i);
        const Card* card = cards[i].get();
        if (!card) {
            Add(out, fmt::format("{} is empty", where));
            // An empty slot is told once here; the other checks of the card arrays pass over it in
            // silence.
            continue;
        }
        // A card's ID must equal its index: the card at index 3 has to carry ID 3.
        if (card->ID != static_cast<int>(i))
            Add(out, fmt::format("{}: ID {} is not its position {}", where, card->ID, i));
        keys.Need(card->ItemName, where + " ItemName");
        keys.NeedList(card->ItemType, where + " ItemType");
        for (const CardType type : card->CardTypes) {
            const auto it = GameText::CardTypeName.find(type);
            // A type unknown to the name table has no key to look up, so it becomes a fault of its
            // own instead of a missing text.
            if (it == GameText::CardTypeName.end())
                Add(out, fmt::format("{}: card type {} has no name", where, static_cast<int>(type)));
            else
                keys.Need(it->second, where + " CardTypes");
        }
    }
}

// Extra levels beyond the buyable number pass; only too few are a fault. Characters are done after
// that count, while weapons go on to have the class of each level tested.
void CheckUpgradeLevels(const CardBase& card, std::string_view where, bool weapon, std::vector<Fault>& out) {
    if (card.UpgradeDatas.size() < static_cast<std::size_t>(ContentCheck::UPGRADE_LEVELS))
        Add(out, fmt::format("{} ({}): {} upgrade levels where {} can be bought", where, card.ItemName,
                             card.UpgradeDatas.size(), ContentCheck::UPGRADE_LEVELS));
    if (!weapon) return;
    // The weapon rules read each level's stat changes, which only weapon upgrades carry.
    std::size_t plain = 0, first = 0;
    // Walks from the last level down, so the final value written to first is the lowest plain
    // level, counted from 1. With four levels where indexes 1 and 3 are plain, index 3 sets first
    // to 4 and index 1 then sets it to 2, giving a count of 2. An empty level fails the cast and
    // counts as plain too.
    for (std::size_t level = card.UpgradeDatas.size(); level-- > 0;)
        if (!dynamic_cast<const WeaponUpgradeData*>(card.UpgradeDatas[level])) {
            ++plain;
            first = level + 1;
        }
    if (plain > 0)
        Add(out, fmt::format("{} ({}): {} upgrade levels are not weapon upgrades, the first level {}", where,
                             card.ItemName, plain, first));
}

// An effect's TextKey wins over its Key, and the chosen one goes through the table of displayed
// names. Empty entries are skipped without a fault.
void CheckEffects(const std::vector<std::unique_ptr<Effect>>& effects, std::string_view array,
                  KeyCheck& keys) {
    for (std::size_t i = 0; i < effects.size(); ++i)
        if (const Effect* e = effects[i].get())
            keys.NeedEffectName(e->TextKey.empty() ? e->Key : e->TextKey,
                                fmt::format("GameData/{}/{}", array, i));
}

// Returns nothing when the file is missing or not a JSON object. Run then leaves that language
// out, so one broken file gives one fault rather than one for each key in use.
std::optional<Texts::Language> ReadTexts(std::string_view language, std::vector<Fault>& out) {
    const std::string path = fmt::format("texts/{}.json", language);
    const std::optional<std::string> text = zv::Content::LoadText(path);
    if (!text) {
        Add(out, fmt::format("{} is missing", path));
        return std::nullopt;
    }
    nlohmann::ordered_json doc;
    std::string error;
    if (!zv::ParseJson(*text, doc, &error) || !doc.is_object()) {
        Add(out, fmt::format("{} is not a JSON object of texts: {}", path, error));
        return std::nullopt;
    }
    Texts::Language texts{std::string(language), {}, {}};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Keys holds only texts with words in them. A blank goes to Empty, which lets Need say
        // "empty" rather than "missing". A value that is not a string enters neither set, so a
        // user of that key is also told it is missing.
        if (it.value().is_string() && !it.value().get_ref<const std::string&>().empty())
            texts.Keys.insert(it.key());
        else if (it.value().is_string())
            texts.Empty.insert(it.key()); // a blank where the player expects words
        else
            Add(out, fmt::format("{}: the text of \"{}\" is not a string", path, it.key()));
    }
    return texts;
}

// What the rules can use: counts, chances, times and amounts inside the range each rule reads
// them in. Each value outside is one fault naming the record, the field and the range.
class ValueCheck {
public:
    // Keeps a reference to the fault list, which must outlive this object.
    explicit ValueCheck(std::vector<Fault>& out) : m_Out(out) {}

    // Both bounds are included. The value and its bounds share one type parameter, so they must
    // have exactly the same type: a float field needs 0.0f, as a plain 0 would not compile. NaN
    // and the infinities count as outside.
    template <class T> void In(std::string_view where, std::string_view field, T value, T low, T high) {
        const bool finite = !std::is_floating_point_v<T> || std::isfinite(static_cast<double>(value));
        if (finite && value >= low && value <= high) return;
        Add(m_Out, fmt::format("{}: {} {} lies outside {} to {}", where, field, value, low, high));
    }
    template <class T> void AtLeast(std::string_view where, std::string_view field, T value, T low) {
        // The upper bound is the largest value of the type, and the message prints it as the end
        // of the range.
        In(where, field, value, low, std::numeric_limits<T>::max());
    }
    void Chance(std::string_view where, std::string_view field, float value) {
        // A chance is a fraction here, so 25 percent is 0.25 and a value of 25 is a fault.
        In(where, field, value, 0.0f, 1.0f);
    }

private:
    std::vector<Fault>& m_Out;
};

// Counts a group can send per firing, and coins per monster: far past any wave, far below int.
constexpr int MOST_UNITS = 10000;
constexpr int MOST_COINS = 10000;

// Shared by the groups inside waves, the four loose group lists and the single elite group, so a
// limit changed here applies to them all.
void CheckGroup(const WaveGroupData& g, std::string_view where, ValueCheck& v) {
    v.Chance(where, "spawn_chance", g.spawn_chance);
    v.AtLeast(where, "spawn_timing", g.spawn_timing, 0);
    v.AtLeast(where, "repeating", g.repeating, 0);
    // Both intervals must be at least 1, whereas the reduction may be 0, which leaves the interval
    // as it is.
    v.AtLeast(where, "repeating_interval", g.repeating_interval, 1);
    v.AtLeast(where, "reduce_repeating_interval", g.reduce_repeating_interval, 0);
    v.AtLeast(where, "min_repeating_interval", g.min_repeating_interval, 1);
    v.AtLeast(where, "min_difficulty", g.min_difficulty, 0);
    v.AtLeast(where, "min_wave", g.min_wave, 0);
    // Judged against the group's own min_wave, so equal values pass. A group from wave 5 to wave 3
    // is told as max_wave 3 outside a range starting at 5.
    v.AtLeast(where, "max_wave", g.max_wave, g.min_wave);
}

void CheckGroups(const std::vector<WaveGroupData>& groups, std::string_view list, ValueCheck& v) {
    // The list name becomes the middle of the path: "AllWaveData/2/GroupsData" and index 0 give
    // "GameData/AllWaveData/2/GroupsData/0".
    for (std::size_t i = 0; i < groups.size(); ++i)
        CheckGroup(groups[i], fmt::format("GameData/{}/{}", list, i), v);
}

// Health must be at least 1, but speed and damage may be 0, so a unit that stands still or does no
// harm is allowed.
void CheckUnit(const UnitStats& u, std::string_view where, ValueCheck& v) {
    v.AtLeast(where, "Health", u.Health, 1);
    v.AtLeast(where, "HealthIncreaseEachWave", u.HealthIncreaseEachWave, 0.0f);
    v.AtLeast(where, "Speed", u.Speed, 0);
    v.AtLeast(where, "SpeedRandomization", u.SpeedRandomization, 0);
    v.AtLeast(where, "Damage", u.Damage, 0);
    v.AtLeast(where, "DamageIncreaseEachWave", u.DamageIncreaseEachWave, 0.0f);
    v.In(where, "CoinsDropped", u.CoinsDropped, 0, MOST_COINS);
    v.Chance(where, "BaseDropChance", u.BaseDropChance);
    v.Chance(where, "ItemDropChance", u.ItemDropChance);
    // The lower bound is above zero, so an attack delay of 0 is a fault.
    v.In(where, "AttackCD", u.AttackCD, 0.01f, 3600.0f);
    v.Chance(where, "knockback_resistance", u.knockback_resistance);
    v.AtLeast(where, "ArmorIncreaseEachWave", u.ArmorIncreaseEachWave, 0.0f);
}

// Takes the stats through their base class. The common fields are checked for each weapon and the
// projectile fields only when the object really is ranged.
void CheckWeaponStats(const WeaponStats& s, std::string_view where, ValueCheck& v) {
    v.AtLeast(where, "coolDown", s.coolDown, 1);
    v.AtLeast(where, "damage", s.damage, 0);
    v.Chance(where, "accuracy", s.accuracy);
    v.Chance(where, "critChance", s.critChance);
    v.AtLeast(where, "critDamage", s.critDamage, 0.0f);
    v.AtLeast(where, "minRange", s.minRange, 0);
    // The lower limit is the weapon's own minRange, so a reach that ends before it begins is a
    // fault, while equal values pass.
    v.AtLeast(where, "maxRange", s.maxRange, s.minRange);
    v.Chance(where, "lifeSteal", s.lifeSteal);
    v.Chance(where, "BurningData.Chance", s.BurningData.Chance);
    v.AtLeast(where, "BurningData.Duration", s.BurningData.Duration, 0);
    if (const auto* r = dynamic_cast<const RangedWeaponStats*>(&s)) {
        // At least one projectile is required, though piercing and bounce may be 0. The two damage
        // reductions are fractions from 0 to 1.
        v.AtLeast(where, "NbProjectiles", r->NbProjectiles, 1);
        v.AtLeast(where, "Piercing", r->Piercing, 0);
        v.Chance(where, "PiercingDmgReduction", r->PiercingDmgReduction);
        v.AtLeast(where, "Bounce", r->Bounce, 0);
        v.Chance(where, "BounceDmgReduction", r->BounceDmgReduction);
        v.AtLeast(where, "ProjectileSpeed", r->ProjectileSpeed, 1);
    }
}

// Looks at the four effect kinds below and leaves others alone. Each test is a cast that gives
// null for another kind and for an empty entry, so neither needs a check of its own.
void CheckEffectValues(const std::vector<std::unique_ptr<Effect>>& effects, std::string_view array,
                       ValueCheck& v) {
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const std::string where = fmt::format("GameData/{}/{}", array, i);
        if (const auto* e = dynamic_cast<const ExplodingEffect*>(effects[i].get())) {
            v.Chance(where, "Chance", e->Chance);
            v.In(where, "Scale", e->Scale, 0.01f, 100.0f);
        }
        if (const auto* e = dynamic_cast<const ChanceStatDamageEffect*>(effects[i].get()))
            v.In(where, "Chance (percent)", e->Chance, 0, 100);
        if (const auto* e = dynamic_cast<const BurningEffect*>(effects[i].get()))
            v.Chance(where, "BurningData.Chance", e->BurningData.Chance);
        if (const auto* e = dynamic_cast<const BurnChanceEffect*>(effects[i].get()))
            v.Chance(where, "BurningData.Chance", e->BurningData.Chance);
    }
}

// Checks numbers only. Empty cards are skipped, since CheckCards has told them already.
void CheckValues(const GameData& data, std::vector<Fault>& out) {
    ValueCheck v(out);
    for (std::size_t i = 0; i < data.AllMonsters.size(); ++i)
        CheckUnit(data.AllMonsters[i].Settings, fmt::format("GameData/AllMonsters/{}", i), v);
    for (std::size_t i = 0; i < data.AllWaveUnitData.size(); ++i) {
        const WaveUnitData& u = data.AllWaveUnitData[i];
        const std::string where = fmt::format("GameData/AllWaveUnitData/{}", i);
        v.In(where, "min_number", u.min_number, 0, MOST_UNITS);
        // The lower bound is the record's own min_number: a minimum of 5 with a maximum of 3 is
        // told as 3 outside 5 to 10000. Equal numbers give a fixed count and pass.
        v.In(where, "max_number", u.max_number, u.min_number, MOST_UNITS);
        v.Chance(where, "spawn_chance", u.spawn_chance);
    }
    for (std::size_t w = 0; w < data.AllWaveData.size(); ++w)
        CheckGroups(data.AllWaveData[w].GroupsData, fmt::format("AllWaveData/{}/GroupsData", w), v);
    CheckGroups(data.GroupsDataInAllWaves, "GroupsDataInAllWaves", v);
    CheckGroups(data.HordeGroups, "HordeGroups", v);
    CheckGroups(data.ExtraGroups, "ExtraGroups", v);
    CheckGroups(data.EndlessGroups, "EndlessGroups", v);
    CheckGroup(data.EliteGroup, "GameData/EliteGroup", v);

    for (std::size_t i = 0; i < data.AllWeapon.size(); ++i) {
        const WeaponCard* w = data.AllWeapon[i].get();
        if (!w) continue;
        const std::string where = fmt::format("GameData/AllWeapon/{}", i);
        v.AtLeast(where, "BaseWeaponPrice", w->BaseWeaponPrice, 0);
        // Stats may be empty on a loaded card, so it is tested before being dereferenced, and its
        // absence is a fault.
        if (w->Stats)
            CheckWeaponStats(*w->Stats, where + "/Stats", v);
        else
            Add(out, fmt::format("{} has no stats", where));
    }
    for (std::size_t i = 0; i < data.AllProp.size(); ++i) {
        const PropCard* p = data.AllProp[i].get();
        if (!p) continue;
        const std::string where = fmt::format("GameData/AllProp/{}", i);
        v.AtLeast(where, "BasePropPrice", p->BasePropPrice, 0);
        // A limited item with no copies allowed could never be offered.
        if (std::find(p->CardTypes.begin(), p->CardTypes.end(), CardType::Astrict) != p->CardTypes.end())
            v.AtLeast(where, "NumberLimit", p->NumberLimit, 1);
    }
    for (std::size_t i = 0; i < data.AllDifficulty.size(); ++i) {
        const DifficultyCard* d = data.AllDifficulty[i].get();
        if (!d) continue;
        const std::string where = fmt::format("GameData/AllDifficulty/{}", i);
        // An empty list gets its own message and skips the comparison with MaxWave. For the
        // comparison a negative MaxWave is raised to 0 first, since converting it to an unsigned
        // size would give a huge number. With MaxWave 20, a list of 19 durations is a fault.
        if (d->LevelTime.empty()) {
            Add(out, fmt::format("{}: LevelTime names no wave duration", where));
        } else if (d->LevelTime.size() != static_cast<std::size_t>(std::max(d->MaxWave, 0))) {
            // The run ends after the last duration, while the banner and the final boss count
            // MaxWave waves: the two must name the same last wave.
            Add(out, fmt::format("{}: {} wave durations where MaxWave numbers {}", where, d->LevelTime.size(),
                                 d->MaxWave));
        }
        // Durations run from 1 to 3600, and the message names the entry by its index from 0, so
        // the first wave is LevelTime/0.
        for (std::size_t t = 0; t < d->LevelTime.size(); ++t)
            v.In(where, fmt::format("LevelTime/{}", t), d->LevelTime[t], 1, 3600);
        v.AtLeast(where, "MaxEnemies", d->MaxEnemies, 1);
        v.AtLeast(where, "MaxWave", d->MaxWave, 1);
    }
    // The same rules run over each effect catalogue; the array name only tells the messages where
    // the effect sits.
    CheckEffectValues(data.CharacterEffects, "CharacterEffects", v);
    CheckEffectValues(data.WeaponEffects, "WeaponEffects", v);
    CheckEffectValues(data.PropEffects, "PropEffects", v);
    CheckEffectValues(data.UpgradeEffects, "UpgradeEffects", v);

    // Endless waves cycle through the authored waves 10 to the last, so a run past the
    // authored ones needs at least 20 of them.
    if (data.AllWaveData.size() < ContentCheck::ENDLESS_WAVES)
        Add(out, fmt::format("GameData/AllWaveData: {} waves where endless runs need at least {}",
                             data.AllWaveData.size(), ContentCheck::ENDLESS_WAVES));
}

// Reads one database document; the loader logs what it finds as it goes.
template <class T> std::shared_ptr<T> ReadDatabase(std::vector<Fault>& out, zv::GraphReport& report) {
    const std::string& path = T::Path();
    const std::optional<std::string> text = zv::Content::LoadText(path);
    if (!text) {
        // Returns before the report is touched. Run passes one report to each load in turn, so
        // adding its problems here would repeat those of the database before.
        Add(out, fmt::format("{} is missing", path));
        return nullptr;
    }
    std::shared_ptr<T> data;
    // GameData has a reader of its own. The other databases share the generic path, which
    // registers the effect kinds before the graph is loaded.
    if constexpr (std::is_same_v<T, GameData>) {
        data = GameData::Read(*text, path, report);
    } else {
        EffectKinds::Register();
        data = std::make_shared<T>();
        // Assigning the report replaces the problems left by the previous database, which would
        // otherwise be added to the list again.
        report = zv::LoadGraph(*text, path, *data);
        // Only a syntax problem throws the object away. With other problems the partly filled
        // database is kept, so the later checks can still go through it.
        if (report.Count(zv::GraphProblemKind::Syntax) > 0) data = nullptr;
    }
    // Runs even when the data was dropped, so that the syntax problem itself reaches the list.
    AddLoadFaults(report, out);
    return data;
}

} // namespace

// Gives one fault per line, each closed by a line break, and an empty string when there are none.
std::string ContentCheck::Result::Text() const {
    std::string text;
    for (const Fault& f : Faults) {
        text += f.Text;
        text += '\n';
    }
    return text;
}

// Needs the data as it was loaded, before Prepare. The parts build on each other: CheckCards tells
// the empty slots, and the steps after it skip them.
void ContentCheck::CheckGameData(const GameData& data, Texts& texts, std::vector<Fault>& out) {
    KeyCheck keys(texts, out);
    CheckCards(data.AllCharacter, "AllCharacter", keys, out);
    CheckCards(data.AllWeapon, "AllWeapon", keys, out);
    CheckCards(data.AllProp, "AllProp", keys, out);
    CheckCards(data.AllDifficulty, "AllDifficulty", keys, out);
    CheckCards(data.AllLevelUpCards, "AllLevelUpCards", keys, out);

    // The difficulty level, like the ID, must equal the index, so the first difficulty is level 0.
    for (std::size_t i = 0; i < data.AllDifficulty.size(); ++i)
        if (const DifficultyCard* d = data.AllDifficulty[i].get();
            d && d->DifficultyLevel != static_cast<int>(i))
            Add(out, fmt::format("GameData/AllDifficulty/{}: DifficultyLevel {} is not its position {}", i,
                                 d->DifficultyLevel, i));

    bool hasDefault = false;
    for (std::size_t i = 0; i < data.AllCharacter.size(); ++i) {
        const CharacterCard* c = data.AllCharacter[i].get();
        if (!c) continue;
        // Any one character with this number is enough, wherever it stands in the array.
        hasDefault = hasDefault || c->CardNumber == 1001;
        // The false leaves out the test for weapon upgrades, so a character's levels may be plain
        // ones.
        CheckUpgradeLevels(*c, fmt::format("GameData/AllCharacter/{}", i), false, out);
    }
    if (!hasDefault) Add(out, "GameData/AllCharacter: no character has the card number 1001");
    for (std::size_t i = 0; i < data.AllWeapon.size(); ++i)
        if (const WeaponCard* w = data.AllWeapon[i].get())
            CheckUpgradeLevels(*w, fmt::format("GameData/AllWeapon/{}", i), true, out);

    CheckEffects(data.CharacterEffects, "CharacterEffects", keys);
    CheckEffects(data.WeaponEffects, "WeaponEffects", keys);
    CheckEffects(data.PropEffects, "PropEffects", keys);
    CheckEffects(data.UpgradeEffects, "UpgradeEffects", keys);

    for (std::size_t i = 0; i < data.AllMonsters.size(); ++i) {
        const MonsterSettings& m = data.AllMonsters[i];
        const std::string where = fmt::format("GameData/AllMonsters/{}", i);
        // Monsters are stored by value, so there is no empty slot to test for. Only ID is tied to
        // the position; Nubmer, which the elite pool refers to, is a separate field.
        if (m.ID != static_cast<int>(i))
            Add(out, fmt::format("{}: ID {} is not its position {}", where, m.ID, i));
        keys.Need(m.Settings.UnitInformation, where + " UnitInformation");
    }
    CheckValues(data, out);
    // Groups point into this catalogue, so an entry without a monster is told here once.
    for (std::size_t i = 0; i < data.AllWaveUnitData.size(); ++i)
        if (!data.AllWaveUnitData[i].UnitData)
            Add(out, fmt::format("GameData/AllWaveUnitData/{} names no monster", i));
}

// The game data may be null when its load failed. Texts and track lengths are still checked then,
// and only the references to cards are left out.
void ContentCheck::CheckStoreData(const GameStoreData& store, const GameData* data, Texts& texts,
                                  std::vector<Fault>& out) {
    KeyCheck keys(texts, out);
    // The first track sets the length that the others must match. With no tracks at all there is
    // no first one to ask, so the length falls back to 0 and the loop below does not run.
    const std::size_t levels = store.PassData.empty() ? 0 : store.PassData.front().PassItemDatas.size();
    for (std::size_t row = 0; row < store.PassData.size(); ++row) {
        const STORE::PassData& track = store.PassData[row];
        if (track.PassItemDatas.size() != levels)
            Add(out, fmt::format("GameStoreData/PassData/{}: {} cells where the first track has {}", row,
                                 track.PassItemDatas.size(), levels));
        for (std::size_t i = 0; i < track.PassItemDatas.size(); ++i) {
            const STORE::PassItemData& cell = track.PassItemDatas[i];
            const std::string where = fmt::format("GameStoreData/PassData/{}/PassItemDatas/{}", row, i);
            // The cell's type decides how NameOrKey is read: for ValueKey it is an effect name
            // that goes through the name table, for the other types it is a text key as it stands.
            if (cell.ItemCardType == STORE::PassItemType::ValueKey)
                keys.NeedEffectName(cell.NameOrKey, where + " NameOrKey");
            else
                keys.Need(cell.NameOrKey, where + " NameOrKey");
            keys.Need(cell.Info, where + " Info");
            if (!data) continue;
            // Takes either card array and passes over empty slots, comparing card numbers rather
            // than positions.
            const auto hasNumber = [&](const auto& cards) {
                for (const auto& c : cards)
                    if (c && c->CardNumber == cell.Value) return true;
                return false;
            };
            // The meaning of Value depends on the type: a card number for weapons and items, but
            // an index into AllCharacter for characters.
            switch (cell.ItemCardType) {
            case STORE::PassItemType::Weapon:
                if (!hasNumber(data->AllWeapon))
                    Add(out, fmt::format("{}: no weapon has the card number {}", where, cell.Value));
                break;
            case STORE::PassItemType::Prop:
                if (!hasNumber(data->AllProp))
                    Add(out, fmt::format("{}: no item has the card number {}", where, cell.Value));
                break;
            case STORE::PassItemType::Character:
                // The order matters, as the bounds must hold before the slot is read. With 12
                // characters, 11 is the last index that passes; 12 and -1 are faults, and so is an
                // empty slot.
                if (cell.Value < 0 || static_cast<std::size_t>(cell.Value) >= data->AllCharacter.size() ||
                    !data->AllCharacter[static_cast<std::size_t>(cell.Value)])
                    Add(out, fmt::format("{}: no character at index {}", where, cell.Value));
                break;
            // For the remaining types Value names no card, so there is nothing to look up.
            default:
                break;
            }
        }
    }
}

// Like the store check it accepts null game data, and then skips only the lookup of the elites
// among the monsters.
void ContentCheck::CheckItemService(const ItemService& items, const GameData* data, Texts& texts,
                                    std::vector<Fault>& out) {
    KeyCheck keys(texts, out);
    CheckEffects(items.SetBonusEffects, "SetBonusEffects", keys);
    for (std::size_t i = 0; i < items.Sets.size(); ++i) {
        const int type = static_cast<int>(items.Sets[i].WeaponClass);
        // Treats the weapon classes as one unbroken run of enum values, both ends included. A
        // weapon class added outside Primitive to Medieval would be reported here.
        if (type < static_cast<int>(CardType::Primitive) || type > static_cast<int>(CardType::Medieval))
            Add(out, fmt::format("ItemService/Sets/{}: class {} is no weapon class", i, type));
    }
    // Elite waves draw three distinct elites from the pool.
    if (items.Elites.size() < 3)
        Add(out,
            fmt::format("ItemService/Elites: {} elites where a plan draws up to 3", items.Elites.size()));
    for (std::size_t i = 0; i < items.Elites.size(); ++i) {
        const int number = items.Elites[i];
        if (!data) continue;
        // Pool entries are matched by the monster's Nubmer, not by its ID or position, so
        // reordering the monsters does not break them.
        const bool known = std::any_of(data->AllMonsters.begin(), data->AllMonsters.end(),
                                       [&](const MonsterSettings& other) { return other.Nubmer == number; });
        if (!known)
            Add(out, fmt::format("ItemService/Elites/{}: monster number {} is not among GameData/AllMonsters",
                                 i, number));
    }
}

// Asks whether the content as a whole covers what the design wants, not whether single records are
// valid. Run does not call it, so these faults are not part of its result.
void ContentCheck::CheckDesign(const GameData& data, std::vector<Fault>& out) {
    // The names are compared with those in the kind registry and must be spelled the same. A new
    // effect kind is not asked for until it is listed here.
    static constexpr std::string_view KINDS[] = {
        "NullEffect",
        "ExplodingEffect",
        "BurningEffect",
        "SlowInZoneEffect",
        "ProjectilesOnHitEffect",
        "GainStatEveryKilledEnemiesEffect",
        "WeaponStackEffect",
        "ItemExplodingEffect",
        "ProjectileEffect",
        "AlienEyesEffect",
        "StatEffect",
        "StatWithMaxEffect",
        "ConvertStatEffect",
        "ChanceStatDamageEffect",
        "GainStatForEveryStatEffect",
        "ClassBonusEffect",
        "StructureEffect",
        "TurretEffect",
        "StartingItemEffect",
        "StatGainsModificationEffect",
        "ReplaceEffect",
        "TierEffect",
        "RemoveSpeedEffect",
        "HpCapEffect",
        "HealingEffect",
        "BurnChanceEffect",
        "PacifistEffect",
        "MixEffect",
        "WeaponBonusEffect",
    };
    // collect finds a kind's name through the registry, so the kinds must be registered before it
    // runs.
    EffectKinds::Register();
    std::unordered_set<std::string> used;
    const auto collect = [&](const auto& cards) {
        for (const auto& card : cards) {
            if (!card) continue;
            // Gathers the card's own effects and those of its upgrade levels in one list, so a
            // kind used only by an upgrade still counts as used.
            std::vector<const Effect*> effects(card->Effects.begin(), card->Effects.end());
            for (const UpgradeData* level : card->UpgradeDatas)
                if (level) effects.insert(effects.end(), level->Effects.begin(), level->Effects.end());
            for (const Effect* e : effects)
                if (e)
                    if (const auto* kind = zv::KindRegistry<Effect>::Find(typeid(*e)))
                        used.insert(kind->Name);
        }
    };
    collect(data.AllCharacter);
    collect(data.AllWeapon);
    collect(data.AllProp);
    collect(data.AllLevelUpCards);
    collect(data.AllDifficulty);
    for (const std::string_view kind : KINDS)
        if (used.count(std::string(kind)) == 0)
            Add(out, fmt::format("no card uses the effect kind {}", kind));

    // Every structure template of the content is placed by some item.
    std::unordered_set<std::string> placed;
    // Only effects directly on items count; a structure placed by a weapon or an upgrade level
    // does not cover its template.
    for (const auto& prop : data.AllProp)
        if (prop)
            for (const Effect* e : prop->Effects)
                if (const auto* s = dynamic_cast<const StructureEffect*>(e)) placed.insert(s->TemplatePath);
    // With the error code, a folder that cannot be opened gives an empty listing instead of an
    // exception, and then no template is asked for.
    std::error_code ec;
    std::vector<std::string> templates;
    for (const auto& entry :
         std::filesystem::directory_iterator(zv::Content::Root() / "Prefabs" / "Structures", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            templates.push_back("Prefabs/Structures/" + entry.path().stem().string());
    std::sort(templates.begin(), templates.end());
    for (const std::string& t : templates)
        if (placed.count(t) == 0) Add(out, fmt::format("no item places the structure template {}", t));

    // Holds the distinct weapon names of each class, so cards that share a name count once: four
    // cards of one name in a class make 1, which is short of two. A weapon with several classes
    // counts in each.
    std::map<int, std::unordered_set<std::string>> names;
    for (const auto& w : data.AllWeapon)
        if (w)
            for (const CardType type : w->CardTypes)
                names[static_cast<int>(type)].insert(w->ItemName);
    // Looking up a class that no weapon has creates an empty set, so it is reported with 0
    // weapons.
    for (int type = static_cast<int>(CardType::Primitive); type <= static_cast<int>(CardType::Medieval);
         ++type)
        if (names[type].size() < 2)
            Add(out, fmt::format("weapon class {} has {} weapons where its set bonus wants two", type,
                                 names[type].size()));

    std::map<int, int> tierOf;
    // Maps card number to tier. If two cards share a number, the later one wins.
    for (const auto& c : data.AllLevelUpCards)
        if (c) tierOf[c->CardNumber] = c->Level();
    for (std::size_t i = 0; i < data.AllWeapon.size(); ++i) {
        const WeaponCard* w = data.AllWeapon[i].get();
        if (!w) continue;
        // Stays 0 when the weapon recommends nothing or only unknown numbers, so such a weapon
        // also gets the fault below. Recommended cards of tiers 1 and 3 raise it to 3, which
        // passes; tier 1 alone does not.
        int highest = 0;
        for (const std::string& entry : w->RecommendLevelUps)
            ForEachListedNumber(entry, [&](int number) {
                const auto it = tierOf.find(number);
                if (it == tierOf.end())
                    Add(out, fmt::format("GameData/AllWeapon/{} recommends {}, no level-up card", i, number));
                else
                    highest = std::max(highest, it->second);
            });
        if (highest < 2)
            Add(out,
                fmt::format("GameData/AllWeapon/{} recommends no level-up card past tier 1, so nothing from "
                            "wave 13 on",
                            i));
    }
}

// Covers the keys that the code itself names, so it needs no database. Run calls it first, which
// makes these users the ones named when a key is also missing elsewhere.
void ContentCheck::CheckCodeKeys(Texts& texts, std::vector<Fault>& out) {
    KeyCheck keys(texts, out);
    for (const std::string_view key : GameText::InterfaceKeys)
        keys.Need(key, "the interface");
    for (const auto& [type, key] : GameText::CardTypeName)
        keys.Need(key, fmt::format("the name of card type {}", static_cast<int>(type)));
    // The values of this table are already text keys, so they go straight to Need and not through
    // NeedEffectName, which would look them up a second time.
    for (const auto& [stat, key] : GameText::LocalizationEffectName)
        keys.Need(key, fmt::format("the name of \"{}\"", stat));
    for (const std::string_view key : WeaponTexts::All)
        keys.Need(key, "the weapon tooltip");
    for (const std::string_view key : GameText::MenuKeys)
        keys.Need(key, "the menus");
}

namespace {

// The terms of one screen asset's elements, depth first.
void CollectTerms(const nlohmann::ordered_json& element, std::vector<std::string>& out) {
    // Ends the recursion quietly for anything that is not an element, so malformed children add no
    // terms.
    if (!element.is_object()) return;
    // Both lookups are optional: an element without components or without children is ordinary and
    // adds nothing for that part. Terms are added as found, repeats included, since KeyCheck tells
    // each only once.
    if (const auto c = element.find("components"); c != element.end() && c->is_array())
        for (const auto& component : *c)
            if (component.is_object() && component.value("kind", "") == "UiLocalizedText")
                if (const auto t = component.find("term"); t != component.end() && t->is_string())
                    out.push_back(t->get<std::string>());
    if (const auto k = element.find("children"); k != element.end() && k->is_array())
        for (const auto& child : *k)
            CollectTerms(child, out);
}

} // namespace

// Reads each JSON file directly in the ui folder; subfolders are not entered. If the folder cannot
// be opened the list stays empty and no fault comes from here.
void ContentCheck::CheckScreenTerms(Texts& texts, std::vector<Fault>& out) {
    std::error_code ec;
    const std::filesystem::path folder = zv::Content::Root() / "ui";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // The order of the folder listing is the file system's; the faults come out alike everywhere.
    std::sort(files.begin(), files.end());
    KeyCheck keys(texts, out);
    for (const std::filesystem::path& file : files) {
        const std::string rel = "ui/" + file.filename().string();
        const std::optional<nlohmann::ordered_json> doc = zv::Content::LoadJson(rel);
        if (!doc || !doc->is_object()) {
            Add(out, fmt::format("{} is not a screen asset", rel));
            // A bad file costs one fault and the remaining screens are still checked.
            continue;
        }
        std::vector<std::string> terms;
        // A screen without a root has no terms and passes.
        if (const auto root = doc->find("root"); root != doc->end()) CollectTerms(*root, terms);
        for (const std::string& term : terms)
            keys.Need(term, rel);
    }
}

// Asks each language for the keys of all the others. If "x" has words in the first language and is
// absent from the second, the second is told as missing it, with the first language's file named
// as the user.
void ContentCheck::CheckSameKeys(Texts& texts, std::vector<Fault>& out) {
    KeyCheck keys(texts, out);
    for (const Texts::Language& language : texts.Languages) {
        std::vector<std::string> held(language.Keys.begin(), language.Keys.end());
        // Blank keys are included, so a key that is blank in its own language is told even if
        // nothing else uses it.
        held.insert(held.end(), language.Empty.begin(), language.Empty.end());
        // Sorting puts the faults in a fixed order, whatever order the sets hold their keys in.
        std::sort(held.begin(), held.end());
        for (const std::string& key : held)
            keys.Need(key, fmt::format("texts/{}.json", language.Code));
    }
}

// Does the whole check and returns the databases together with the faults. A database that could
// not be read stays null, and the steps that need it are skipped or given null.
ContentCheck::Result ContentCheck::Run() {
    Result result;
    Texts texts;
    for (const LanguageEntry& language : LanguageDic::Entries)
        if (std::optional<Texts::Language> t = ReadTexts(language.Code, result.Faults))
            texts.Languages.push_back(std::move(*t));

    CheckCodeKeys(texts, result.Faults);
    CheckScreenTerms(texts, result.Faults);

    zv::GraphReport report;
    result.Game = ReadDatabase<GameData>(result.Faults, report);
    if (result.Game) {
        // Has to come before Prepare, which renumbers: afterwards an ID that differed from its
        // position could no longer be found.
        CheckGameData(*result.Game, texts, result.Faults);
        // Play needs the positions kept, whatever the check found. The effect key check logs
        // its faults; the renumbering note only repeats the ID faults found above.
        zv::Log::Capture keyFaults;
        result.Game->Prepare(GameData::Path());
        for (const zv::Log::Line& line : keyFaults.Lines())
            if (line.Text.find("were renumbered") == std::string::npos)
                result.Faults.push_back(Fault{line.Text, true});
    }
    result.Store = ReadDatabase<GameStoreData>(result.Faults, report);
    // The game data is passed as a plain pointer and is null if its load failed, which the callee
    // allows for.
    if (result.Store) CheckStoreData(*result.Store, result.Game.get(), texts, result.Faults);
    // Only the problems met while loading are collected for the progress data; it has no check of
    // its own here.
    result.Progress = ReadDatabase<ProgressData>(result.Faults, report);
    result.Items = ReadDatabase<ItemService>(result.Faults, report);
    if (result.Items) {
        zv::Log::Capture keyFaults;
        // The set bonus effects belong to the item service, not to GameData, so their keys are
        // checked here by a call of their own. It reports through the log, which is captured to
        // turn the lines into faults.
        EffectKinds::CheckKeys(result.Items->SetBonusEffects, ItemService::Path() + "/SetBonusEffects");
        for (const zv::Log::Line& line : keyFaults.Lines())
            result.Faults.push_back(Fault{line.Text, true});
        CheckItemService(*result.Items, result.Game.get(), texts, result.Faults);
    }
    // Last, so a key already told missing is not told again as held elsewhere.
    CheckSameKeys(texts, result.Faults);
    return result;
}

// Returns the number of all faults, including those the loader logged, so 0 means the check found
// nothing.
int ContentCheck::CheckAtStartup() {
    Result result = Run();
    for (const Fault& f : result.Faults)
        if (!f.LoggedByLoad) zv::Log::Error(f.Text);
    // A database that failed to load is not installed, so whatever instance was set before stays
    // in place. One that loaded with faults is installed all the same.
    if (result.Game) SignletonsDataBase<GameData>::SetInstance(result.Game);
    if (result.Store) SignletonsDataBase<GameStoreData>::SetInstance(result.Store);
    if (result.Progress) SignletonsDataBase<ProgressData>::SetInstance(result.Progress);
    if (result.Items) SignletonsDataBase<ItemService>::SetInstance(result.Items);
    return static_cast<int>(result.Faults.size());
}
