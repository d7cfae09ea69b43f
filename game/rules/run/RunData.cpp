/*
 * Keeps the rules state of one run participant: cards write their effects into the effects table,
 * and stats, prices, damage and experience are read back from it. Taking or dropping a card
 * follows one path: change the owned list, equip or discard the card, rerun the bonus passes that
 * depend on what is owned, then reset the linked stats. Reset has to build the table before
 * anything else, because every later step reads or writes it. Wave number, difficulty and the mode
 * flags are shared by all participants, while gold, experience and cards belong to each record.
 * The participant under local control mostly raises events, whereas for the others some results,
 * such as healing, are carried out directly through hooks.
 */
#include "game/rules/run/RunData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/AppearanceData.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/NumberList.h"
#include "game/rules/effects/ItemExplodingEffect.h"
#include "game/rules/effects/StatWithMaxEffect.h"
#include "game/rules/effects/SuitCardEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunHooks.h"
#include "game/rules/run/Saturating.h"
#include "game/rules/weapons/WeaponService.h"
#include "game/rules/weapons/WeaponStats.h"

namespace {

// A name without an id becomes None. The string readers below test for None before they call their
// id overloads, so a read does not create a key.
EffectKey Resolve(std::string_view name) {
    auto id = EffectKeys::Find(name);
    return id ? *id : EffectKey::None;
}

} // namespace

// Both stat layers are given this record's address while it is being built, so the record must
// stay where it is for as long as they live.
RunData::RunData(UserInfo* info) : Info(info), mTempStats(this), mLinkedStats(this) {
    Effects.Clear();
}

// The returned pointer is borrowed: the roster entry owns the record, so do not keep the pointer
// past that entry.
RunData* RunData::Instance() {
    UserInfo* mine = PlayerManager::Instance()->GetMyPlayer();
    return mine ? mine->RunData.get() : nullptr;
}

PlayerController* RunData::GetPlayer() const {
    return Info ? Info->PlayerController : nullptr;
}

bool RunData::HasControl() const {
    return Info && Info->HasControl();
}

void RunData::InitEffect() {
    Effects.Init();
}

// The old cards are not discarded one by one: the new table drops their effects, and the lists
// with the recorded bonus amounts are emptied to match it. Clearing only one side would let a
// later pass take off amounts that the new table never received. The shared values set here, such
// as ShareReviveCount, change for every participant.
void RunData::Reset(bool restart) {
    InitEffect();
    Weapons.clear();
    LockedShopItems.clear();
    AppearanceData.clear();
    UniqueEffects.clear();
    AdditionalWeaponEffects.clear();
    ActiveSetEffects.clear();
    Items.clear();
    LevelUpItems.clear();
    CurrentLevel = 0;
    CurrentXp = 0.0f;
    BonusGold = 0;
    Gold = 30;
    ShareReviveCount = 0;
    ResumedFromState = false;
    // A restart keeps the characters and the starting weapon, because the replay below adds them
    // again from these pointers.
    if (!restart) {
        CurrentCharacter = nullptr;
        CurrentOtherCharacter = nullptr;
        StartingWeapon = nullptr;
        if (HasControl()) IsEndLessRun = false;
    }
    // Replays the run's set-up on the empty table. The starting items come after the characters
    // and the weapon, so entries those cards put in the starting list are seen. The difficulty is
    // equipped again because its effects went with the old table.
    if (restart) {
        if (IsMixRun) {
            if (const GameData* data = SignletonsDataBase<GameData>::Instance()) {
                for (const auto& prop : data->AllProp)
                    if (prop && prop->CardNumber == PropCard::MIX_ITEM_NUMBER) {
                        AddItem(prop.get());
                        // One copy is enough, so the search ends at the first card with that
                        // number.
                        break;
                    }
            }
        }
        if (CurrentCharacter) AddItem(CurrentCharacter);
        if (IsMixRun && CurrentOtherCharacter) AddItem(CurrentOtherCharacter);
        if (StartingWeapon) AddWeapon(StartingWeapon, false);
        AddStartingItem();
        if (Difficulty) SetDifficulty(Difficulty);
    }
    // Planned after the replay, since the plan looks at the current character and at the
    // difficulty's level.
    if (Difficulty) InitElitesSpawn(10, 0.4f);
    // At level 0 this asks for level 1, so the first need is (1 + 3) squared, which is 16.
    nextlevelxp = GetXPNeeded(CurrentLevel + 1);
    ShopEffectsChecked = false;
    mTempStats.Reset();
    mLinkedStats.Reset();
    if (HasControl()) {
        GetOutGameValueBoost();
        RebirthADCount = 0;
        ShopBuyAssetADCount = 0;
        RebirthNumber = ClientStaticConfig::Instance()->RebirthCount;
        // Unlocks and Live-mode limits take effect at run start.
        if (!RunHooks::Instance().GetSet) ItemService::RegisterHooks();
        if (ItemService* service = ItemService::Instance()) service->InitUnlockedPool();
        m_GameSave = GameSave();
    }
    // The old shares are dropped before the new ones are taken. Taking them last also covers
    // databases that were first loaded by the steps above.
    if (!restart) m_HeldDatabases.clear();
    HoldLoadedDatabases();
}

// Shares are compared by address, so a database that was forgotten and loaded again counts as a
// new one and is held beside the old. Cards taken from either copy therefore stay valid.
void RunData::HoldLoadedDatabases() {
    for (std::shared_ptr<const void> held :
         {std::shared_ptr<const void>(SignletonsDataBase<GameData>::Loaded()),
          std::shared_ptr<const void>(SignletonsDataBase<ItemService>::Loaded())})
        if (held && std::find(m_HeldDatabases.begin(), m_HeldDatabases.end(), held) == m_HeldDatabases.end())
            m_HeldDatabases.push_back(std::move(held));
}

// The boosts are added on top of what the table holds, so a second call on the same table would
// count them twice. Reset calls this once, after InitEffect has made a new table.
void RunData::GetOutGameValueBoost() {
    if (ServerGameConfig::Instance()->mGameMode != ServerGameConfig::GameMode::Single) return;
    const SaveManager* keeper = SaveManager::Instance();
    if (!keeper) return;
    const auto& boosts = keeper->state.passDataValues;
    for (auto it = boosts.rbegin(); it != boosts.rend(); ++it) {
        // A key the table lacks is read as 0 (with its log line) and created.
        const EffectKey id = EffectKeys::Intern(it->Key);
        // Stored values: a huge one, or the same key many times, stops at the end of int.
        UpdateEffectValue(id, SaturatingAdd(Effects.GetInt(id), it->Value));
    }
}

bool RunData::UpdateEffectValue(EffectKey key, int value) {
    return Effects.SetInt(key, value);
}

bool RunData::UpdateEffectValue(std::string_view key, int value) {
    return Effects.SetInt(key, value);
}

bool RunData::UpdateEffectValue(EffectKey key, IntPair value) {
    return Effects.SetPair(key, value);
}

// The event carries the requested value even when the stored sum stopped at the end of int, so
// listeners should read the table for the real total.
void RunData::AddState(EffectKey stat_name, int value) {
    if (value == 0) return;
    Effects.SetInt(stat_name, SaturatingAdd(Effects.GetInt(stat_name), value));
    EventHelper::DispatchOnStatUpdated(this, EffectKeys::Name(stat_name), value);
}

void RunData::AddState(std::string_view stat_name, int value) {
    if (value == 0) return;
    // A key nobody has written yet is created with the added value.
    if (!Effects.Has(stat_name)) EffectsTable::LogMissing(stat_name);
    const EffectKey id = EffectKeys::Intern(stat_name);
    // The second Has test keeps GetInt from logging the same missing key again after the line
    // above has done so.
    Effects.SetInt(id, SaturatingAdd(Effects.Has(id) ? Effects.GetInt(id) : 0, value));
    EventHelper::DispatchOnStatUpdated(this, EffectKeys::Name(id), value);
}

// The amount is reported without a minus sign: removing 5 raises the event with 5, not -5.
void RunData::RemoveState(EffectKey stat_name, int value) {
    Effects.SetInt(stat_name, SaturatingSub(Effects.GetInt(stat_name), value));
    EventHelper::DispatchOnStatUpdated(this, EffectKeys::Name(stat_name), value);
}

void RunData::RemoveState(std::string_view stat_name, int value) {
    if (!Effects.Has(stat_name)) EffectsTable::LogMissing(stat_name);
    const EffectKey id = EffectKeys::Intern(stat_name);
    Effects.SetInt(id, SaturatingSub(Effects.Has(id) ? Effects.GetInt(id) : 0, value));
    EventHelper::DispatchOnStatUpdated(this, EffectKeys::Name(id), value);
}

// An unknown name gives the neutral factor 1 and no log line, unlike GetStat, because a stat
// without a gain is a normal case.
float RunData::GetStatGain(std::string_view stat_name) const {
    const EffectKey id = Resolve(stat_name);
    return id == EffectKey::None ? 1.0f : GetStatGain(id);
}

float RunData::GetStat(std::string_view stat_name) const {
    const EffectKey id = Resolve(stat_name);
    if (id == EffectKey::None) {
        EffectsTable::LogMissing(stat_name);
        return 0.0f;
    }
    return GetStat(id);
}

float RunData::GetAllStat(std::string_view stat_name) const {
    const EffectKey id = Resolve(stat_name);
    if (id == EffectKey::None) {
        EffectsTable::LogMissing(stat_name);
        return 0.0f;
    }
    return GetAllStat(id);
}

void RunData::AddGold(int value) {
    Gold = SaturatingAdd(Gold, value);
    // The linked layer is reset before the event goes out, so a listener that reads stats gets the
    // values that belong to the new gold.
    if (mLinkedStats.UpdateOnGoldChance) mLinkedStats.Reset();
    if (HasControl()) EventHelper::DispatchOnGoldChanged(Gold);
}

// Gold stops at 0 and no debt is kept: removing 50 from 30 leaves 0.
void RunData::RemoveGold(int value) {
    Gold = std::max(0, SaturatingSub(Gold, value));
    if (mLinkedStats.UpdateOnGoldChance) mLinkedStats.Reset();
    if (HasControl()) EventHelper::DispatchOnGoldChanged(Gold);
}

void RunData::SetBonusGold(int value) {
    BonusGold = std::max(0, value);
    if (HasControl()) {
        if (const auto& hud = RunHooks::Instance().UpdateNoPickCoins) hud(BonusGold);
    }
}

// The health is read with its gain and cut to a whole number first. With 12 stored and a gain of
// 10 percent it reads 13.2, becomes 13, and 12 can be spent.
int RunData::GetCurrency() const {
    if (Effects.GetInt(EffectKey::hp_shop) < 1) return Gold;
    // One point of maximum health always stays, so it is not for sale.
    return std::max(0, static_cast<int>(GetStat(EffectKey::stat_max_hp)) - 1);
}

void RunData::RemoveCurrency(int value) {
    if (Effects.GetInt(EffectKey::hp_shop) <= 0) {
        RemoveGold(value);
        return;
    }
    // Converts the price back into stored points. With 20 stored and a gain factor of 1.25 the
    // health reads 25; a price of 10 takes 10 / 1.25 = 8 points, and the remaining 12 read as 15.
    const float gain = GetStatGain(EffectKey::stat_max_hp);
    const int stored = Effects.GetInt(EffectKey::stat_max_hp);
    // The price is in maximum health as read (with its gain); the table holds it without.
    int taken = gain > 0.0f ? ExtensionsStatic::FloatToInt(static_cast<float>(value) / gain) : value;
    // A negative price takes nothing, so it cannot raise the maximum health.
    taken = std::max(0, taken);
    // Gives points back until the rest still reads at least 1. With 5 stored, a factor of 1 and a
    // price of 9, the amount falls from 9 to 4 and 1 point stays. At a factor of 0 no rest can
    // read 1, so nothing is taken.
    while (taken > 0 && static_cast<int>(static_cast<float>(stored - taken) * gain) < 1)
        --taken;
    RemoveState(EffectKey::stat_max_hp, taken);
}

// One call can pass several levels. With 10 experience at level 0, a gain of 50 percent and a
// value of 20, the sum is 10 + 30 = 40. The need of 16 is paid, leaving 24 at level 1, and the
// next need of 25 ends the loop.
void RunData::AddXP(int value) {
    // A stored NaN would make every later sum NaN and fail every comparison, so it is replaced
    // before the addition.
    if (std::isnan(CurrentXp)) CurrentXp = 0.0f;
    const float gained =
        CurrentXp + (1.0f + GetAllStat(EffectKey::xp_gain) * 0.01f) * static_cast<float>(value);
    // A gain that is not a number adds nothing; one past the floats stops at the largest.
    if (std::isfinite(gained))
        CurrentXp = gained;
    else if (gained > 0.0f)
        CurrentXp = std::numeric_limits<float>::max();
    // The event is raised at the start of each pass, so in the example above the local player's
    // listeners get 40 of 16 first and then 24 of 25.
    for (;;) {
        if (HasControl()) EventHelper::DispatchOnXPAdded(CurrentXp, static_cast<float>(nextlevelxp));
        if (CurrentXp < static_cast<float>(nextlevelxp)) break;
        if (CurrentLevel >= MAX_LEVEL) {
            // The curve ends here: experience fills the last level and goes no further.
            CurrentXp = static_cast<float>(nextlevelxp);
            break;
        }
        LevelUp();
        // Must follow LevelUp, which still subtracts the old need and raises CurrentLevel, the
        // input of this line.
        nextlevelxp = GetXPNeeded(CurrentLevel + 1);
    }
}

// Expects nextlevelxp to hold the need of the level just filled, and leaves it to the caller to
// refresh it. The local participant only gets the event here; any other gains 1 maximum health and
// is healed by 1 at once.
void RunData::LevelUp() {
    CurrentXp -= static_cast<float>(nextlevelxp);
    CurrentLevel += 1;
    if (HasControl()) {
        EventHelper::DispatchLocalPlayerLevelUp();
        return;
    }
    AddState(EffectKey::stat_max_hp, 1);
    if (PlayerController* player = GetPlayer()) {
        if (const auto& heal = RunHooks::Instance().HealPlayer) heal(player, 1, false);
    }
}

// The need is (level + 3) squared: 16 for level 1, 25 for level 2. The upper clamp allows 46340
// squared, about 2,147,395,600, which is still below the int limit, while 46341 squared would pass
// it. The lower clamp makes the smallest need 0.
int RunData::GetXPNeeded(int level) const {
    // Past the last level the need stays where it fits in an int.
    const float l = static_cast<float>(std::clamp(level, -3, MAX_LEVEL + 1) + 3);
    return static_cast<int>(l * l);
}

// The list is typed by the common base, and only capped entries have a counter; the cast skips
// plain and null ones.
void RunData::ResetCache() {
    auto* list = Effects.GetList<StatEffect>(EffectKey::consumable_stats_while_max);
    if (!list) return;
    for (StatEffect* entry : *list)
        if (auto* capped = dynamic_cast<StatWithMaxEffect*>(entry)) capped->SetCurValue(*this, 0);
}

// The fraction is cut off and a hit never falls below 1. With 50 percent damage a value of 7 gives
// 10.5, so 10.
int RunData::GetDmg(float value) const {
    return static_cast<int>(
        std::max(1.0f, (1.0f + GetAllStat(EffectKey::stat_percent_damage) * 0.01f) * value));
}

// The factor is 0 up to wave 20, then grows with a triangular sum, and from wave 36 on the
// multiplier grows too. For wave 40, a is 20, which gives 210 * 0.01 = 2.1; b is 5 * 0.2 = 1, so
// the result is 2.1 * 3 = 6.3.
float RunData::GetEndLessFactor(int pWave) const {
    // GameWave counts from 0, while the formula takes a wave number that counts from 1.
    const int w = pWave == -1 ? GameWave + 1 : pWave;
    const int a = std::max(0, w - 20);
    const float b = std::max(0.0f, static_cast<float>(w - 35) * 0.2f);
    return std::max(0.0f, static_cast<float>(a * (a + 1)) * 0.5f * 0.01f) * (b + 2.0f);
}

// The factor is 1 at armor 0 and mirrored around it: armor 15 gives 10 / (10 + 10) = 0.5, and
// armor -15 gives 2 - 0.5 = 1.5. It therefore stays between 0 and 2.
float RunData::GetArmorCoef(int armor) const {
    const float x = 10.0f / (static_cast<float>(std::abs(armor)) / 1.5f + 10.0f);
    return armor >= 0 ? x : 2.0f - x;
}

// More regeneration shortens the time: 1 gives 5, and 10 gives 5 / (9 / 2.25 + 1) = 1. Zero or
// less returns the fixed 99 in place of a computed time.
float RunData::GetHpRegenerationTime(int hp_regen) const {
    if (hp_regen <= 0) return 99.0f;
    return 5.0f / (static_cast<float>(std::abs(hp_regen - 1)) / 2.25f + 1.0f);
}

void RunData::ManageLifeSteal(const WeaponStats& weaponStats) {
    const float r = zv::Random::Global().Value();
    // lifeSteal is a chance, not an amount: 0.25 succeeds for rolls below 0.25, and each success
    // is worth exactly 1.
    if (r >= weaponStats.lifeSteal) return;
    if (HasControl()) {
        EventHelper::DispatchOnLifeSteal(1);
        return;
    }
    if (PlayerController* player = GetPlayer()) {
        if (const auto& steal = RunHooks::Instance().AILifeSteal) steal(player, 1);
    }
}

void RunData::HandleExplosion(EffectKey Key, zv::Vec2 pos) {
    const std::vector<ItemExplodingEffect*>* list = Effects.GetList<ItemExplodingEffect>(Key);
    if (!list || list->empty()) return;
    // The entries share one roll against the sum of their chances, so 0.2 and 0.15 explode
    // together with a chance of 0.35.
    float chance = 0.0f;
    for (const ItemExplodingEffect* entry : *list)
        chance += entry->Chance;
    if (zv::Random::Global().Value() > chance) return;
    // A fresh exploding effect as the only extra effect gives every entry the explosion bonus.
    ExplodingEffect fresh;
    // The list holds the address of the local effect, which must outlive the loop that passes it
    // on.
    const std::vector<Effect*> extra{&fresh};
    int damage = 0;
    for (const ItemExplodingEffect* entry : *list)
        damage += WeaponService::InitBaseStats(this, entry->WeaponStats.get(), -1, -1, nullptr, &extra, false)
                      ->damage;
    const ItemExplodingEffect& first = *list->front();
    static const WeaponStats defaults;
    // An entry may have no weapon stats of its own; the hit values then come from a default
    // object.
    const WeaponStats& hit = first.WeaponStats ? *first.WeaponStats : defaults;
    WeaponService::Explode(WeaponService::PlayerBody(*this), first, pos, damage, hit.accuracy, hit.critChance,
                           hit.critDamage, &hit.BurningData, false, {});
}

// A name without an id has no list, so nothing explodes and nothing is logged here.
void RunData::HandleExplosion(std::string_view Key, zv::Vec2 pos) {
    if (const std::optional<EffectKey> id = EffectKeys::Find(Key)) HandleExplosion(*id, pos);
}

// The card is equipped before the event, so listeners find its effects in the table. The event is
// raised for a null card too.
void RunData::ApplyItemEffects(CardBase* card) {
    if (card) card->EquipThis(*this);
    if (HasControl()) EventHelper::DispatchUpdatePlayerCards(card, true);
}

void RunData::UnapplyItemEffects(CardBase* card) {
    if (card) card->DiscardThis(*this);
    if (HasControl()) EventHelper::DispatchUpdatePlayerCards(card, false);
}

// The databases are held before the pointer is stored, so the card cannot vanish while it is
// owned. The passes run after equipping because the card may have changed the lists they read, and
// the linked stats come last to see the final table. Sets are left alone, as they depend on
// weapons only.
void RunData::AddItem(CardBase* cardBase) {
    if (!cardBase) {
        zv::Log::Error("RunData: an item without a card is not owned");
        return;
    }
    HoldLoadedDatabases();
    Items.push_back(cardBase);
    ApplyItemEffects(cardBase);
    UpdateUniquebonuses();
    UpdateAdditionalWeapnBonuses();
    mLinkedStats.Reset();
}

// The character is also listed among the items. Its pointer is set first, so effects that run
// during AddItem already find it.
void RunData::AddCharacter(CharacterCard* characterCard) {
    CurrentCharacter = characterCard;
    AddItem(characterCard);
}

void RunData::AddOtherCharacter(CharacterCard* characterCard) {
    CurrentOtherCharacter = characterCard;
    AddItem(characterCard);
}

void RunData::AddWeapon(WeaponCard* weapon, bool is_starting) {
    if (!weapon) return;
    // Remembered so that a restart can add it again. The replay and the starting items pass false,
    // which leaves the remembered card unchanged.
    if (is_starting) StartingWeapon = weapon;
    HoldLoadedDatabases();
    Weapons.push_back(weapon);
    ApplyItemEffects(weapon);
    UpdateSets();
    UpdateUniquebonuses();
    UpdateAdditionalWeapnBonuses();
    mLinkedStats.Reset();
}

void RunData::AddLevelUpItem(CardBase* cardBase) {
    // An empty level-up slot offers nothing to take.
    if (!cardBase) {
        zv::Log::Error("RunData: a level-up choice without a card is not taken");
        return;
    }
    HoldLoadedDatabases();
    // Level-up cards have a list of their own and, unlike the characters and the starting weapon,
    // are not added again by a restart.
    LevelUpItems.push_back(cardBase);
    ApplyItemEffects(cardBase);
    UpdateUniquebonuses();
    UpdateAdditionalWeapnBonuses();
    mLinkedStats.Reset();
}

// Takes out the first entry with this same pointer, so another copy of the card stays owned. The
// effects are taken off even when the list lacks the card, so pass only an owned one.
void RunData::RemoveItem(CardBase* cardBase) {
    const auto it = std::find(Items.begin(), Items.end(), cardBase);
    if (it != Items.end()) Items.erase(it);
    UnapplyItemEffects(cardBase);
    UpdateUniquebonuses();
    UpdateAdditionalWeapnBonuses();
    mLinkedStats.Reset();
}

void RunData::RemoveWeapon(WeaponCard* weapon) {
    if (weapon) {
        // Counts down with an unsigned index: the test happens before the decrement, so the loop
        // ends at 0 without wrapping. Cards are matched by number, so a weapon with the same name
        // but another number stays.
        for (auto i = Weapons.size(); i-- > 0;)
            if (Weapons[i] && Weapons[i]->CardNumber == weapon->CardNumber) {
                Weapons.erase(Weapons.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    UnapplyItemEffects(weapon);
    UpdateUniquebonuses();
    UpdateSets();
    UpdateAdditionalWeapnBonuses();
    mLinkedStats.Reset();
}

// The passes run once after the loop instead of once per weapon. With no weapons left they only
// take off what they added before and add nothing new.
void RunData::RemoveAllWeapons() {
    while (!Weapons.empty()) {
        WeaponCard* weapon = Weapons.back();
        UnapplyItemEffects(weapon);
        Weapons.pop_back();
    }
    UpdateUniquebonuses();
    UpdateSets();
    UpdateAdditionalWeapnBonuses();
    mLinkedStats.Reset();
}

void RunData::AddStartingItem() {
    const auto* list = Effects.GetList<CardBase>(EffectKey::starting_item);
    if (!list) return;
    // Adding a card may change the list under us; walk a copy of what it held.
    const std::vector<CardBase*> cards = *list;
    // Cards that are neither items nor weapons are passed over, and so are null entries, for which
    // both casts fail.
    for (CardBase* card : cards) {
        if (auto* prop = dynamic_cast<PropCard*>(card))
            AddItem(prop);
        else if (auto* weapon = dynamic_cast<WeaponCard*>(card))
            AddWeapon(weapon, false);
    }
}

// The pointer is shared by the run, but the effects go into this participant's table only. An
// earlier difficulty is not taken off here, which is why Reset calls this on a new table.
void RunData::SetDifficulty(DifficultyCard* card) {
    Difficulty = card;
    HoldLoadedDatabases();
    if (card) card->EquipThis(*this);
}

// Undoes the bonuses applied last time before counting again, so the result depends only on the
// weapons owned now and repeated calls do not pile up.
void RunData::UpdateSets() {
    for (Effect* effect : ActiveSetEffects)
        if (effect) effect->UnApply(*this);
    ActiveSetEffects.clear();

    // Weapon classes in the order first seen, with their counts.
    std::vector<std::pair<CardType, int>> counts;
    for (const WeaponCard* weapon : Weapons) {
        if (!weapon) continue;
        // A weapon with several classes counts toward each of them.
        for (const CardType type : weapon->CardTypes) {
            auto it = std::find_if(counts.begin(), counts.end(),
                                   [&](const auto& c) { return CardTypeComparer{}(c.first, type); });
            if (it == counts.end())
                counts.emplace_back(type, 1);
            else
                ++it->second;
        }
    }
    const auto& getSet = RunHooks::Instance().GetSet;
    for (const auto& [type, n] : counts) {
        if (n < 2 || !getSet) continue;
        const SuitCardEffect* set = getSet(type);
        if (!set) continue;
        // Two weapons of a class reach the first bonus level, index 0; three reach index 1; six or
        // more stay at index 4.
        const auto level = static_cast<std::size_t>(std::min(n - 2, 4));
        // A set that defines fewer levels gives nothing for the higher count; it does not fall
        // back to its last level.
        if (level >= set->SetBonuses.size()) continue;
        HoldLoadedDatabases();
        for (Effect* effect : set->SetBonuses[level].Effects) {
            if (!effect) continue;
            effect->Apply(*this);
            ActiveSetEffects.push_back(effect);
        }
    }
}

namespace {

// Takes off what a counted pass added last time, then adds the list's entries times times.
void CountedPass(RunData& run, std::vector<RunData::EffectsStruct>& added, EffectKey listKey,
                 std::size_t times) {
    // Subtracts the recorded amounts, not the list's present values, because the list may have
    // changed since the last pass.
    for (const RunData::EffectsStruct& record : added) {
        const EffectKey key = EffectKeys::Intern(record.Key);
        run.UpdateEffectValue(key, SaturatingSub(run.Effects.GetInt(key), record.Value));
    }
    added.clear();
    const auto* list = run.Effects.GetList<StatEffect>(listKey);
    if (!list) return;
    // Three rounds over an entry worth 2 add 6 in all, recorded as three amounts of 2 that the
    // next pass takes off one by one.
    for (std::size_t i = 0; i < times; ++i)
        for (const StatEffect* effect : *list) {
            if (!effect) continue;
            const EffectKey key = effect->KeyId();
            run.UpdateEffectValue(key, SaturatingAdd(run.Effects.GetInt(key), effect->value));
            added.push_back({effect->Key, effect->value});
        }
}

} // namespace

// Duplicates count once: two swords and a bow with different names give two rounds here, but three
// in the pass for additional weapons.
void RunData::UpdateUniquebonuses() {
    std::vector<std::string_view> names;
    for (const WeaponCard* weapon : Weapons)
        if (weapon && std::find(names.begin(), names.end(), weapon->ItemName) == names.end())
            names.push_back(weapon->ItemName);
    CountedPass(*this, UniqueEffects, EffectKey::unique_weapon_effects, names.size());
}

void RunData::UpdateAdditionalWeapnBonuses() {
    CountedPass(*this, AdditionalWeaponEffects, EffectKey::additional_weapon_effects, Weapons.size());
}

// Two limits apply: the total against the slots, and the weapon's kind against its own cap. With 6
// slots, a ranged cap of 3 and 3 ranged weapons owned, another ranged one is refused while a melee
// one may still fit. Every type other than SHOOT counts as melee.
bool RunData::HasWeaponSlotAvailable(AttackType type) const {
    const bool ranged = type == AttackType::SHOOT;
    int sameKind = 0;
    for (const WeaponCard* weapon : Weapons)
        if (weapon && (weapon->AttackType == AttackType::SHOOT) == ranged) ++sameKind;
    const int slots = Effects.GetInt(EffectKey::weapon_slot);
    const int cap = Effects.GetInt(ranged ? EffectKey::max_ranged_weapons : EffectKey::max_melee_weapons);
    return static_cast<int>(Weapons.size()) < slots && sameKind < std::min(slots, cap);
}

// Compares card numbers, not addresses, so two objects for the same card match.
bool RunData::CheckInCards(const CardBase* mCard, const std::vector<CardBase*>& curCards) {
    if (!mCard) return false;
    return std::any_of(curCards.begin(), curCards.end(),
                       [&](const CardBase* c) { return c && c->CardNumber == mCard->CardNumber; });
}

namespace {

// Fixed choices for a build without weapon slots, where no owned weapon can supply
// recommendations.
constexpr int RECOMMENDED_ITEMS[] = {100001, 100002, 100003, 100004, 100006, 100153, 100011, 100017, 100019,
                                     100025, 100027, 100029, 100034, 100039, 100043, 100044, 100045, 100157,
                                     100160, 100070, 100078, 100082, 100088, 100090, 100092, 100093, 100095,
                                     100104, 100107, 100163, 100117, 100122, 100123, 100142};
constexpr int RECOMMENDED_LEVEL_UPS[] = {101, 102, 112, 201, 202, 205, 212, 213, 301,
                                         302, 305, 312, 313, 401, 402, 412, 413};

template <std::size_t N> bool Lists(const int (&list)[N], int number) {
    return std::find(std::begin(list), std::end(list), number) != std::end(list);
}

} // namespace

// The checks run from general to specific and the first that decides ends the method: early
// harvesting, late low-level choices, the fixed lists for builds without slots, then the
// recommendations of the weapons owned most. With slots but no weapons the last step finds nothing
// and returns false.
bool RunData::CheckRecommendWeapons(const CardBase* mCard) const {
    if (!mCard) return false;
    const bool isItem = dynamic_cast<const PropCard*>(mCard) != nullptr;
    const auto* levelUp = dynamic_cast<const LevelUpCard*>(mCard);
    const auto* offeredWeapon = dynamic_cast<const WeaponCard*>(mCard);

    // GameWave counts from 0, so this covers the first six waves. A negative harvesting gain
    // switches the rule off.
    if (GameWave <= 5 && Effects.GetInt(EffectKey::gain_stat_harvesting) >= 0 && (isItem || levelUp)) {
        for (const Effect* e : mCard->Effects)
            if (e && e->Key == "stat_harvesting" && e->value > 0) return true;
    }
    if (GameWave + 1 >= 13 && levelUp && levelUp->Level() < 2) return false;
    if (Effects.GetInt(EffectKey::weapon_slot) <= 0) {
        if (isItem) return Lists(RECOMMENDED_ITEMS, mCard->CardNumber);
        if (levelUp) return Lists(RECOMMENDED_LEVEL_UPS, mCard->CardNumber);
        return false;
    }

    // The names owned most often.
    std::vector<std::pair<std::string_view, int>> counts;
    for (const WeaponCard* weapon : Weapons) {
        if (!weapon) continue;
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == weapon->ItemName; });
        if (it == counts.end())
            counts.emplace_back(weapon->ItemName, 1);
        else
            ++it->second;
    }
    // Names that tie for the highest count are all consulted, and one match among them is enough.
    int most = 0;
    for (const auto& c : counts)
        most = std::max(most, c.second);
    const GameData* data = SignletonsDataBase<GameData>::Instance();
    if (!data) return false;
    for (const auto& [name, count] : counts) {
        if (count != most) continue;
        const std::vector<CardBase*> tiers = data->GetCardsFromItemName(0, name);
        if (offeredWeapon && CheckInCards(mCard, tiers)) return true;
        // The first card of the name supplies the recommendation lists for the whole name.
        const auto* first = tiers.empty() ? nullptr : dynamic_cast<const WeaponCard*>(tiers.front());
        if (!first) continue;
        const std::vector<std::string>* list = offeredWeapon ? &first->RecommendWeapons
                                               : isItem      ? &first->RecommendProps
                                               : levelUp     ? &first->RecommendLevelUps
                                                             : nullptr;
        if (!list) continue;
        bool recommended = false;
        for (const std::string& entry : *list)
            ForEachListedNumber(entry, [&](int number) {
                if (!offeredWeapon) {
                    recommended = recommended || number == mCard->CardNumber;
                    return;
                }
                // A listed weapon number stands for its name: the offer matches when the weapon
                // with that number shares its ItemName, so a different card of the same name is
                // accepted too.
                for (const auto& weapon : data->AllWeapon)
                    if (weapon && weapon->CardNumber == number && weapon->ItemName == offeredWeapon->ItemName)
                        recommended = true;
            });
        if (recommended) return true;
    }
    return false;
}

// Keeps at most one layer per position. A replacement moves to the end of the list, and the old
// entry is erased first because push_back may invalidate the iterator. The class is written with
// :: since the member of the same name hides it.
void RunData::AddItemDisplayed(const std::vector<::AppearanceData*>& appearanceDatas) {
    for (::AppearanceData* layer : appearanceDatas) {
        if (!layer) continue;
        const auto it =
            std::find_if(AppearanceData.begin(), AppearanceData.end(), [&](const ::AppearanceData* shown) {
                return shown && shown->Position == layer->Position;
            });
        if (it == AppearanceData.end()) {
            AppearanceData.push_back(layer);
        } else if (layer->DisplayPriority >= (*it)->DisplayPriority) {
            AppearanceData.erase(it);
            AppearanceData.push_back(layer);
        }
    }
}

void RunData::ApplyWeaponSelectionBack() {
    Weapons = {};
    Items = {};
    LevelUpItems = {};
    InitEffect();
    AppearanceData.clear();
    CurrentCharacter = nullptr;
    CurrentOtherCharacter = nullptr;
}

// A level below 2 plans nothing, levels 2 and 3 plan one entry, and higher levels plan three.
void RunData::InitElitesSpawn(int base_wave, float horde_chance) {
    ElitesSpawn.clear();
    if (CurrentCharacter && CurrentCharacter->CardNumber == 1036) horde_chance = 0.0f;
    const int level = Difficulty ? Difficulty->Level() : 0;
    if (level < 2) return;
    // The elites of one plan are distinct: each is taken out of a working copy of the pool.
    std::vector<MonsterSettings*> pool;
    if (const ItemService* service = ItemService::Instance()) pool = service->GetElites();
    HoldLoadedDatabases();
    const int entries = level <= 3 ? 1 : 3;
    zv::Random& random = zv::Random::Global();
    // The upper bound is not drawn, as the index draw below also relies on. With a base of 10 the
    // entries fall on 10 or 11, 13 or 14, and 16 or 17, so they cannot share a wave. These values
    // count from 0 like GameWave, which is why the log line adds 1.
    int wave = random.Range(base_wave, base_wave + 2);
    for (int i = 0; i < entries; ++i) {
        const float v = random.Value();
        if (i == 1) wave = random.Range(base_wave + 3, base_wave + 5);
        if (i == 2) wave = random.Range(base_wave + 6, base_wave + 8);
        // Only the first two entries can become hordes; the third is always meant for an elite.
        if (i < 2 && v <= horde_chance) {
            ElitesSpawn.emplace_back(wave, EliteType::HORDE, 0, nullptr);
            continue;
        }
        if (pool.empty()) {
            zv::Log::WarningF("RunData: no elite monster left for the elite of wave {}; the wave stays plain",
                              wave + 1);
            continue;
        }
        const int index = random.Range(0, static_cast<int>(pool.size()));
        MonsterSettings* monster = pool[static_cast<std::size_t>(index)];
        pool.erase(pool.begin() + index);
        // The plan points into the monster's settings instead of copying them, so it relies on the
        // databases held above.
        ElitesSpawn.emplace_back(wave, EliteType::ELITE, monster->Nubmer, &monster->Settings);
    }
}

// Compares with the shared GameWave, so the answer changes as the run advances, without a new
// plan.
bool RunData::IsEliteWave(EliteType type) const {
    return std::any_of(ElitesSpawn.begin(), ElitesSpawn.end(), [&](const ::ElitesSpawn& e) {
        return e.Wave == GameWave && (type == EliteType::NONE || e.Type == type);
    });
}
