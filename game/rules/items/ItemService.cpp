/*
 * Sorts the game database's cards into pools by tier and kind, draws shop offers, level-up choices
 * and box items from them, and prices what is bought and sold. InitUnlockedPool has to run before
 * any draw, since the pools start empty. GetShopItems and ProcessItemBox draw through
 * GetRandItemFromWave, and GetUpgrades through GetUpgradeData; both paths roll a tier with
 * GetTierFormWave. The draws share one global random sequence, so adding or reordering one shifts
 * those after it. The pools hold plain pointers to cards the database owns, so they must be
 * rebuilt when it is replaced.
 */
#include "game/rules/items/ItemService.h"

#include <algorithm>
#include <cmath>

#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/EffectKinds.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

namespace {

// Removes the first occurrence of card; the pools are lists, so a card may stand twice.
void RemoveOne(std::vector<CardBase*>& list, const CardBase* card) {
    // Compares addresses, not card numbers, and an absent card leaves the list unchanged.
    const auto it = std::find(list.begin(), list.end(), card);
    if (it != list.end()) list.erase(it);
}

bool HasType(const CardBase* card, CardType type) {
    return std::find(card->CardTypes.begin(), card->CardTypes.end(), type) != card->CardTypes.end();
}

int TableInt(const RunData* run, EffectKey key) {
    // Without a run the stat reads as 0, which spares the callers a null check.
    return run ? run->Effects.GetInt(key) : 0;
}

template <class T>
void AddToPools(std::array<ItemService::TiersData, ItemService::TIER_COUNT>& tiers,
                const std::vector<std::unique_ptr<T>>& cards, const GameData& data, int type, TierData kind) {
    for (const auto& card : cards) {
        // The lock is tested only while filling, so a card unlocked later joins its pool at the
        // next InitUnlockedPool.
        if (!card || card->IsLock() || !data.CheckPropCanUse(type, card->CardNumber)) continue;
        // Card levels count from 1 and tiers from 0: level 4 goes to index 3, while levels 0 and 5
        // are logged and skipped.
        const int tier = card->Level() - 1;
        if (tier < 0 || tier >= ItemService::TIER_COUNT) {
            zv::Log::WarningF("ItemService: card {} has tier {}, outside 1 to 4; it is never offered",
                              card->CardNumber, card->Level());
            continue;
        }
        tiers[static_cast<std::size_t>(tier)].AllCard[TierData::ALL_ITEMS].push_back(card.get());
        tiers[static_cast<std::size_t>(tier)].AllCard[kind].push_back(card.get());
    }
}

} // namespace

ItemService::TiersData::TiersData(float minWave, float baseChance, float waveBonusChance, float maxChance)
    : MinWave(minWave), BaseChance(baseChance), WaveBonusChance(waveBonusChance), MaxChance(maxChance) {
    // Indexing the map inserts an empty list, so a later find for one of these four kinds succeeds
    // even before any card is added.
    AllCard[TierData::ALL_ITEMS];
    AllCard[TierData::ITEMS];
    AllCard[TierData::WEAPONS];
    AllCard[TierData::UPGRADES];
}

std::array<ItemService::TiersData, ItemService::TIER_COUNT> ItemService::MakeTiers() {
    // The arguments are minimum wave, base chance, bonus per wave and maximum chance. The lowest
    // tier has a base chance of 1, which makes it the catch-all of GetTierFormWave.
    return {TiersData(0.0f, 1.0f, 0.0f, 1.0f), TiersData(0.0f, 0.0f, 0.06f, 0.6f),
            TiersData(2.0f, 0.0f, 0.02f, 0.25f), TiersData(6.0f, 0.0f, 0.0023f, 0.08f)};
}

void ItemService::ResetTiersData() {
    m_TiersData = MakeTiers();
}

void ItemService::InitUnlockedPool() {
    // Clearing first keeps a second call from listing cards twice, and drops the old pointers even
    // when no game data is found.
    ResetTiersData();
    const GameData* data = SignletonsDataBase<GameData>::Instance();
    if (!data) {
        zv::Log::Error("ItemService: no game data; every card pool stays empty");
        return;
    }
    AddToPools(m_TiersData, data->AllProp, *data, 1, TierData::ITEMS);
    AddToPools(m_TiersData, data->AllWeapon, *data, 0, TierData::WEAPONS);
    AddToPools(m_TiersData, data->AllLevelUpCards, *data, 2, TierData::UPGRADES);
}

std::vector<CardBase*> ItemService::GetPool(int tier, TierData kind) const {
    // Callers strike cards from the returned copy, so the shared pools stay whole for the next
    // draw.
    if (tier < 0 || tier >= TIER_COUNT) return {};
    const auto& pools = m_TiersData[static_cast<std::size_t>(tier)].AllCard;
    const auto it = pools.find(kind);
    return it == pools.end() ? std::vector<CardBase*>{} : it->second;
}

int ItemService::GetTierFormWave(int wave) const {
    // One draw is held against the tiers from the top down, so each chance is a threshold that
    // includes the tiers above it. At wave 11 with no luck the thresholds are 0.0092, 0.16 and
    // 0.6: a draw of 0.1 gives index 2, and 0.7 falls through to 0.
    const float r = zv::Random::Global().Value();
    const RunData* run = RunData::Instance();
    const float luck = run ? run->GetAllStat(EffectKey::stat_luck) * 0.01f : 0.0f;
    for (int i = TIER_COUNT - 1; i >= 0; --i) {
        const TiersData& t = m_TiersData[static_cast<std::size_t>(i)];
        float m = std::max(0.0f, (static_cast<float>(wave - 1) - t.MinWave) * t.WaveBonusChance);
        // Luck of 50 multiplies the wave bonus by 1.5 and luck of -50 divides it by 1.5, so bad
        // luck never turns it negative. The base chance is not affected, and the maximum still
        // caps the result.
        m = luck >= 0.0f ? m * (1.0f + luck) : m / (1.0f + std::abs(luck));
        const float chance = std::min(m + t.BaseChance, t.MaxChance);
        if (r <= chance) return i;
    }
    return 0;
}

// Narrows the tier's pool in steps, collecting what to drop in excluded and removing it at the
// end. If nothing is left, it falls back to wider lists rather than leave the offer empty.
CardBase* ItemService::GetRandItemFromWave(int wave, TierData kind, const std::vector<ShopItem>& shop_items,
                                           const std::vector<ShopItem>* prev_shop_items,
                                           PickupType pickupType) const {
    const RunData* run = RunData::Instance();
    std::vector<CardBase*> offered;
    offered.reserve(shop_items.size() + (prev_shop_items ? prev_shop_items->size() : 0));
    for (const ShopItem& item : shop_items)
        offered.push_back(item.Card);
    if (prev_shop_items)
        for (const ShopItem& item : *prev_shop_items)
            offered.push_back(item.Card);

    zv::Random& random = zv::Random::Global();
    // Chooses the weapon preference further down. It is drawn for every kind and apart from the
    // tier roll, so the preference does not depend on the tier.
    const float r = random.Value();
    int tier = GetTierFormWave(wave);
    if (pickupType == PickupType::LegendaryBox) tier = TIER_COUNT - 1;
    if (kind == TierData::WEAPONS) {
        // Clamped the way the authored bounds read (below the minimum takes the minimum,
        // else above the maximum takes the maximum), then kept inside the four tiers
        // whatever the bounds are, crossed ones included.
        const int lo = TableInt(run, EffectKey::min_weapon_tier) - 1;
        // The stats count tiers from 1, hence the minus 1. Without a run both bounds are -1, and
        // the final clamp brings the tier to 0.
        const int hi = TableInt(run, EffectKey::max_weapon_tier) - 1;
        if (tier < lo)
            tier = lo;
        else if (tier > hi)
            tier = hi;
        tier = std::clamp(tier, 0, TIER_COUNT - 1);
    }

    std::vector<CardBase*> candidates = GetPool(tier, kind);
    // Unlike candidates, this copy keeps the cards already offered, so a small pool can still fill
    // a slot with a repeat.
    std::vector<CardBase*> fallback = GetPool(tier, kind);
    // Filled while looping over candidates and applied afterwards, because erasing inside those
    // loops would invalidate their iterators.
    std::vector<CardBase*> excluded;
    for (const CardBase* card : offered)
        RemoveOne(candidates, card);

    if (kind == TierData::WEAPONS && run) {
        const float bonus =
            std::max(0.0f, static_cast<float>(7 - RunData::GameWave) * SAME_CLASS_BONUS_PER_WAVE);
        const bool noMelee = run->Effects.GetInt(EffectKey::no_melee_weapons) > 0;
        const bool noRanged = run->Effects.GetInt(EffectKey::no_ranged_weapons) > 0;
        if (noMelee || noRanged) {
            for (CardBase* card : candidates) {
                const auto* weapon = dynamic_cast<const WeaponCard*>(card);
                if (!weapon) continue;
                // Any attack type other than SHOOT counts as melee for these two bans.
                const bool ranged = weapon->AttackType == AttackType::SHOOT;
                if ((noMelee && !ranged) || (noRanged && ranged)) {
                    RemoveOne(fallback, card);
                    excluded.push_back(card);
                }
            }
        }
        if (!run->Weapons.empty()) {
            // The two preferences share r: below 0.2 tries for an owned weapon, and from there up
            // to 0.35 plus bonus tries for a shared class. At GameWave 0 the bonus is 7 * 0.025 =
            // 0.175, so the second range ends at 0.525; from GameWave 7 on it ends at 0.35.
            if (r < CHANCE_SAME_WEAPON) {
                int pairs = 0;
                for (const WeaponCard* owned : run->Weapons)
                    for (const CardBase* card : candidates)
                        if (owned && card->CardNumber == owned->CardNumber) ++pairs;
                // Applied only if at least one candidate is already owned; otherwise every
                // candidate would be excluded.
                if (pairs >= 1)
                    for (CardBase* card : candidates) {
                        const bool isOwned =
                            std::any_of(run->Weapons.begin(), run->Weapons.end(),
                                        [&](auto* w) { return w && w->CardNumber == card->CardNumber; });
                        if (!isOwned) excluded.push_back(card);
                    }
            } else if (r < CHANCE_SAME_WEAPON_CLASS + bonus) {
                std::vector<CardType> classes;
                for (const WeaponCard* owned : run->Weapons) {
                    if (!owned) continue;
                    for (CardType t : owned->CardTypes)
                        if (std::find(classes.begin(), classes.end(), t) == classes.end())
                            classes.push_back(t);
                }
                std::vector<CardBase*> without;
                bool anyShared = false;
                for (CardBase* card : candidates) {
                    const bool shares = std::any_of(classes.begin(), classes.end(),
                                                    [&](CardType t) { return HasType(card, t); });
                    if (shares)
                        anyShared = true;
                    else
                        without.push_back(card);
                }
                // When no candidate shares a class with an owned weapon, the preference is dropped
                // and the candidates stay as they are.
                if (anyShared) excluded.insert(excluded.end(), without.begin(), without.end());
            }
        }
    }

    if (kind == TierData::ITEMS) {
        // Drawn before the character is checked, so an item roll uses the same number of draws
        // with or without one.
        const float tagDraw = random.Value();
        const CharacterCard* character = run ? run->CurrentCharacter : nullptr;
        if (tagDraw < CHANCE_WANTED_ITEM_TAG && character) {
            std::vector<CardBase*> without;
            bool anyWanted = false;
            for (CardBase* card : candidates) {
                const auto* prop = dynamic_cast<const PropCard*>(card);
                const bool wanted =
                    prop && std::any_of(prop->Tags.begin(), prop->Tags.end(), [&](const auto& tag) {
                        return std::find(character->WantedTags.begin(), character->WantedTags.end(), tag) !=
                               character->WantedTags.end();
                    });
                if (wanted)
                    anyWanted = true;
                else
                    without.push_back(card);
            }
            // Like the weapon preferences, it never empties the candidates by itself.
            if (anyWanted) excluded.insert(excluded.end(), without.begin(), without.end());
        }
    }

    if (run) {
        std::vector<LimiteItem> limited;
        for (CardBase* owned : run->Items) {
            if (!owned) continue;
            // An owned unique item leaves both lists, so it can return only through the full pool
            // used as a last resort below.
            if (HasType(owned, CardType::Unique)) {
                RemoveOne(fallback, owned);
                excluded.push_back(owned);
            } else if (HasType(owned, CardType::Astrict)) {
                auto* prop = dynamic_cast<PropCard*>(owned);
                if (!prop) continue;
                // Copies are counted by card number, so separate objects of the same item add up
                // to one entry.
                const auto it = std::find_if(limited.begin(), limited.end(), [&](const LimiteItem& l) {
                    return l.Card->CardNumber == prop->CardNumber;
                });
                if (it == limited.end())
                    limited.push_back({prop, 1});
                else
                    ++it->Number;
            }
        }
        // With a limit of 3, two owned copies leave the item on offer and the third removes it.
        for (const LimiteItem& l : limited)
            if (l.Number >= l.Card->NumberLimit) {
                RemoveOne(fallback, l.Card);
                excluded.push_back(l.Card);
            }
    }

    for (const CardBase* card : excluded)
        RemoveOne(candidates, card);

    // Tries the narrowed candidates, then the fallback that may repeat an offer, then the whole
    // pool with owned unique and limited items included. Only an empty pool ends in nullptr.
    const std::vector<CardBase*>* chosen = &candidates;
    if (candidates.empty()) {
        if (!fallback.empty()) {
            chosen = &fallback;
        } else {
            const auto& pools = m_TiersData[static_cast<std::size_t>(tier)].AllCard;
            const auto it = pools.find(kind);
            if (it == pools.end() || it->second.empty()) {
                zv::Log::WarningF("ItemService: tier {} holds no card of kind {}; no offer", tier + 1,
                                  static_cast<int>(kind));
                return nullptr;
            }
            chosen = &it->second;
        }
    }
    return (*chosen)[static_cast<std::size_t>(random.Range(0, static_cast<int>(chosen->size())))];
}

CardBase* ItemService::ProcessItemBox(int wave, PickupType pickupType) const {
    std::vector<ShopItem> locked;
    // Cards locked in the shop count as already offered, so the box avoids them while other
    // candidates remain.
    if (const RunData* run = RunData::Instance())
        for (const auto& [slot, item] : run->LockedShopItems)
            locked.push_back(item);
    return GetRandItemFromWave(wave, TierData::ITEMS, locked, nullptr, pickupType);
}

std::vector<ShopItem> ItemService::GetShopItems(int wave, int number, const std::vector<ShopItem>& shop_items,
                                                const std::vector<ShopItem>* locked_items) const {
    const RunData* run = RunData::Instance();
    int lockedWeapons = 0;
    if (locked_items)
        for (const ShopItem& item : *locked_items)
            if (dynamic_cast<const WeaponCard*>(item.Card)) ++lockedWeapons;
    // Counts waves from 1, unlike GameWave. The weapon guarantee follows this number, while the
    // wave argument drives the tier rolls.
    const int w = RunData::GameWave + 1;
    // Gives two weapons in waves 1 and 2, one in waves 3 to 5 and none from wave 6; the stat can
    // raise this but not lower it.
    int guaranteed = w < MAX_WAVE_TWO_WEAPONS_GUARANTEED ? 2 : w < MAX_WAVE_ONE_WEAPON_GUARANTEED ? 1 : 0;
    guaranteed = std::max(guaranteed, TableInt(run, EffectKey::minimum_weapons_in_shop));
    const bool weaponSlots = TableInt(run, EffectKey::weapon_slot) > 0;

    int rolledWeapons = 0;
    std::vector<ShopItem> result;
    result.reserve(static_cast<std::size_t>(std::max(0, number)));
    for (int slot = 0; slot < number; ++slot) {
        bool weapon = false;
        // The first three waves offer only the guaranteed weapons. In wave 2 with one locked
        // weapon, the first slot rolls a weapon and the others roll items.
        if (w <= 3) {
            weapon = rolledWeapons + lockedWeapons < guaranteed;
        } else {
            const float draw = zv::Random::Global().Value();
            weapon = rolledWeapons + lockedWeapons < guaranteed || draw < CHANCE_WEAPON;
        }
        // Counted before the card is drawn, so a slot that turns into an item for lack of weapon
        // slots, or finds no card, still uses up the guarantee.
        if (weapon) ++rolledWeapons;
        const TierData kind = weapon && weaponSlots ? TierData::WEAPONS : TierData::ITEMS;
        // The growing result is passed as the current offers and the earlier shop as the previous
        // ones, so a new card avoids both.
        CardBase* card = GetRandItemFromWave(wave, kind, result, &shop_items, PickupType::None);
        if (!card) {
            zv::Log::WarningF("ItemService: shop slot {} of wave {} has no card to offer; left out", slot,
                              wave);
            continue;
        }
        result.emplace_back(card, wave, false);
    }
    return result;
}

std::array<CardBase*, 4> ItemService::GetUpgrades(int level,
                                                  const std::array<CardBase*, 4>& old_upgrades) const {
    std::array<CardBase*, 4> result{};
    for (std::size_t slot = 0; slot < result.size(); ++slot) {
        // Compares with the slots filled so far and with the previous four. An empty draw is not a
        // repeat, which stops an empty pool from being redrawn 50 times.
        const auto repeats = [&](const CardBase* card) {
            if (!card) return false;
            for (std::size_t i = 0; i < slot; ++i)
                if (result[i] == card) return true;
            return std::find(old_upgrades.begin(), old_upgrades.end(), card) != old_upgrades.end();
        };
        CardBase* card = GetUpgradeData(level);
        // Bounded, so a pool too small for four new cards ends with a repeat.
        for (int redraws = 0; repeats(card) && redraws < 50; ++redraws)
            card = GetUpgradeData(level);
        result[slot] = card;
    }
    return result;
}

CardBase* ItemService::GetUpgradeData(int level) const {
    // Rolled even when a fifth level overrides it below, so each call makes this draw whatever the
    // level.
    const int t = GetTierFormWave(level);
    int index = t;
    // Every fifth level has a fixed tier: index 1 at level 5, index 2 at 10, 15 and 20, and index
    // 3 from 25 on. Other levels keep the rolled tier.
    if (level % 5 == 0) index = level == 5 ? 1 : (level == 10 || level == 15 || level == 20) ? 2 : 3;
    const auto& pools = m_TiersData[static_cast<std::size_t>(index)].AllCard;
    const auto it = pools.find(TierData::UPGRADES);
    if (it == pools.end() || it->second.empty()) {
        zv::Log::WarningF("ItemService: tier {} holds no level-up card; no choice for level {}", index + 1,
                          level);
        return nullptr;
    }
    return it->second[static_cast<std::size_t>(
        zv::Random::Global().Range(0, static_cast<int>(it->second.size())))];
}

const std::string& ItemService::GetLevelSprite(bool isIcon, int level) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    const std::vector<std::string>& sprites = isIcon ? LevelHeadBackground : LevelMaskBackground;
    if (sprites.empty()) return none;
    const int last = static_cast<int>(sprites.size()) - 1;
    // With four sprites, level 7 gives the last one and a negative level the first.
    return sprites[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

const SuitCardEffect* ItemService::GetSet(CardType weaponClass) const {
    // The first entry of a class wins. The pointer leads into Sets and is valid only while that
    // list is unchanged.
    for (const SuitCardEffect& set : Sets)
        if (set.WeaponClass == weaponClass) return &set;
    return nullptr;
}

int ItemService::GetValue(int wave, int base_value, bool affected_by_items_price_stat, bool isWeapon) {
    const RunData* run = RunData::Instance();
    float v = static_cast<float>(base_value);
    // Applied to the base value before the wave terms, so for a weapon it compounds with
    // items_price, which scales the whole sum.
    if (affected_by_items_price_stat && isWeapon)
        v *= 1.0f + static_cast<float>(TableInt(run, EffectKey::weapons_price)) * 0.01f;
    // These defaults hold when the price stats do not apply: the wave still raises the price, but
    // without item price, endless or inflation changes.
    float a = 1.0f;
    float e = 0.0f;
    float b = 0.1f;
    if (affected_by_items_price_stat) {
        a = 1.0f + static_cast<float>(TableInt(run, EffectKey::items_price)) * 0.01f;
        e = run ? run->GetEndLessFactor(wave) / 5.0f : 0.0f;
        b = 0.1f + static_cast<float>(TableInt(run, EffectKey::inflation)) * 0.01f;
    }
    const float w = static_cast<float>(wave);
    // A base value of 20 at wave 5 with neutral stats costs (20 + 5) + (20 * 5) * 0.1 = 35.
    // Fractions are cut off, and the price is at least 1.
    return static_cast<int>(std::max(1.0f, a * ((v + w) + (v * w) * (e + b))));
}

int ItemService::GetRerollPrice(int wave, int last_reroll_value) {
    const RunData* run = RunData::Instance();
    const float endless = run ? run->GetEndLessFactor(-1) : 0.0f;
    // Each reroll adds half the wave number, at least 1, to the last price: at wave 4 with an
    // endless factor of 0, a reroll after one of 3 costs 5.
    const float step = std::max(1.0f, static_cast<float>(wave) * 0.5f * (endless + 1.0f));
    return static_cast<int>(std::max(1.0f, step + static_cast<float>(last_reroll_value)));
}

int ItemService::GetRecyclingValue(int wave, int from_value, bool isWeapon,
                                   bool affected_by_items_price_stat) {
    const RunData* run = RunData::Instance();
    // Past the run's last wave the price rules no longer apply to what is sold.
    const bool affected = affected_by_items_price_stat && RunData::GameWave < RunData::NumberofWaves;
    // The sale value starts from the current price at this wave, not from what was paid. GetValue
    // takes the two flags in the opposite order to this method.
    const int v = GetValue(wave, from_value, affected, isWeapon);
    const float fraction = std::clamp(
        0.25f + static_cast<float>(TableInt(run, EffectKey::recycling_gains)) * 0.01f, 0.01f, 0.1f);
    return static_cast<int>(std::max(1.0f, fraction * static_cast<float>(v)));
}

std::vector<MonsterSettings*> ItemService::GetElites() const {
    std::vector<MonsterSettings*> pool;
    GameData* data = SignletonsDataBase<GameData>::Instance();
    if (!data) return pool;
    // A number listed twice gives its monster twice. The pointers lead into the catalogue itself,
    // so they hold only as long as its records stay in place.
    for (const int number : Elites)
        for (MonsterSettings& monster : data->AllMonsters)
            if (monster.Nubmer == number) {
                pool.push_back(&monster);
                break;
            }
    return pool;
}

void ItemService::RegisterHooks() {
    // The instance is looked up at each call instead of being captured, so the hook follows a
    // reload and returns nullptr while nothing is loaded.
    RunHooks::Instance().GetSet = [](CardType weaponClass) -> const SuitCardEffect* {
        const ItemService* service = Instance();
        return service ? service->GetSet(weaponClass) : nullptr;
    };
}

void ItemService::Describe(zv::GraphReader& r) {
    r.Field("Elites", Elites);
    r.Field("PickTemplate", PickTemplate);
    r.Field("PickupItem", PickupItem);
    r.Field("Sets", Sets);
    r.Field("StatMaxHpSprite", StatMaxHpSprite);
    r.Field("BoxSprite", BoxSprite);
    r.Field("LegendaryBoxSprite", LegendaryBoxSprite);
    r.Field("ShopNPC", ShopNPC);
    r.Field("LevelNPC", LevelNPC);
    r.Field("GhostBurningParticles", GhostBurningParticles);
    r.Field("TorchBurningParticles", TorchBurningParticles);
    r.Field("BurningParticles", BurningParticles);
    r.Field("RunSmoke", RunSmoke);
    r.Field("LevelHeadBackground", LevelHeadBackground);
    r.Field("LevelMaskBackground", LevelMaskBackground);
    r.Field("UnlockSprite", UnlockSprite);
    r.Field("LockSprite", LockSprite);
    r.Field("ForkSprite", ForkSprite);
    // This list owns the effects, while the entries in Sets only refer to them, so both must live
    // and be replaced together.
    r.Owned("SetBonusEffects", SetBonusEffects);
}

std::shared_ptr<ItemService> ItemService::FromText(std::string_view text, std::string_view document) {
    // Kinds are registered before loading because the graph creates effects by kind.
    EffectKinds::Register();
    auto service = std::make_shared<ItemService>();
    const zv::GraphReport report = zv::LoadGraph(text, document, *service);
    // Only a syntax problem rejects the document; with other problems the service is still
    // returned. Its pools are empty until InitUnlockedPool runs.
    if (report.Count(zv::GraphProblemKind::Syntax) > 0) return nullptr;
    EffectKinds::CheckKeys(service->SetBonusEffects, std::string(document) + "/SetBonusEffects");
    return service;
}
