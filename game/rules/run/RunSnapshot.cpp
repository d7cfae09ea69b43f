// The run snapshot: filling it from a run and rebuilding a run from it.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/rules/content/GameData.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunExtensions.h"

namespace {

// 1 for a card that is not a weapon, as the stored offers mark them.
int KindOf(const CardBase* card) {
    return dynamic_cast<const WeaponCard*>(card) ? 0 : 1;
}

// An id is an index into its content table. The sign is tested before the cast, since a negative
// id would turn into a huge index, and an empty place in the table counts as no card.
template <class T> bool Holds(const std::vector<std::unique_ptr<T>>& cards, int id) {
    return id >= 0 && static_cast<std::size_t>(id) < cards.size() && cards[static_cast<std::size_t>(id)];
}

// Does no checking: the id must have passed Holds on the same table first.
template <class T> T* At(const std::vector<std::unique_ptr<T>>& cards, int id) {
    return cards[static_cast<std::size_t>(id)].get();
}

// Kind 0 looks among the weapons and other kinds among the props, matching what KindOf writes.
bool HoldsOffer(const GameData& data, int kind, int id) {
    return kind != 0 ? Holds(data.AllProp, id) : Holds(data.AllWeapon, id);
}

// Searches by CardNumber, not by index, because the starting weapon is the one card a snapshot
// stores by that number.
WeaponCard* WeaponByNumber(const GameData& data, int number) {
    for (const auto& w : data.AllWeapon)
        if (w && w->CardNumber == number) return w.get();
    return nullptr;
}

// Gives an empty string when the predicate accepts the whole list, else a reason with the position
// of the first failure, counted from 0.
template <class List> std::string FirstBad(const List& ids, const char* what, auto&& holds) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (!holds(ids[i])) return fmt::format("{} {} names no card", what, i);
    return {};
}

// A list of exactly the limit passes; an empty result means it fits.
template <class List> std::string TooLong(const List& list, const char* what, std::size_t most) {
    if (list.size() <= most) return {};
    return fmt::format("{} {} where a run holds at most {}", list.size(), what, most);
}

// The weapon slots the stored run had: its stored entry, else what a new table starts with.
int StoredWeaponSlots(const GameSave& save) {
    for (const auto& entry : save.Effects)
        if (std::get<0>(entry) == EffectKeys::Name(EffectKey::weapon_slot)) return std::get<1>(entry);
    // A throwaway table is initialised just to read the default, so the run's own Effects stay
    // untouched.
    EffectsTable fresh;
    fresh.Init();
    return fresh.GetInt(EffectKey::weapon_slot);
}

// Turns away only negative ids. An id past the end must already have been ruled out by HoldsOffer.
CardBase* OfferCard(const GameData& data, int kind, int id) {
    if (id < 0) return nullptr;
    return kind != 0 ? static_cast<CardBase*>(At(data.AllProp, id))
                     : static_cast<CardBase*>(At(data.AllWeapon, id));
}

} // namespace

// Refills the run's own m_GameSave and returns a reference to it, so the next call overwrites what
// an earlier caller still refers to. The lists pushed to are cleared first, or entries of the
// previous snapshot would pile up. Cards are stored as numbers and looked up again in the content
// on resume.
const GameSave& RunData::GetState(const std::vector<ShopItem>& shopItems,
                                  const std::vector<LevelUpCard*>& upgradeCards, int ShopRerollPrice,
                                  int UpgradeRerollPrice, int LastRerollPrice, int InitialFreeRerolls,
                                  int FreeRerolls, const std::vector<int>* UpgradesToProcess,
                                  const std::vector<CardBase*>& BoxItems, float GameCombatTime) {
    GameSave& save = m_GameSave;
    save.NumberofWaves = NumberofWaves;
    save.GameWave = GameWave;
    save.RebirthNumber = RebirthNumber;
    save.RebirthADCount = RebirthADCount;
    save.ShopBuyAssetCount = ShopBuyAssetCount;
    save.ShopBuyAssetADCount = ShopBuyAssetADCount;
    save.IsEndLessRun = IsEndLessRun;
    save.IsMixRun = IsMixRun;
    save.ShareReviveCount = ShareReviveCount;
    save.DifficultyID = Difficulty ? Difficulty->ID : 0;
    save.BonusGold = BonusGold;
    save.Gold = Gold;
    save.CurrentLevel = CurrentLevel;
    save.CurrentXp = CurrentXp;
    save.CurrentCharacterID = CurrentCharacter ? CurrentCharacter->ID : 0;
    // Index 0 can be a real character, so -1 marks the lack of a second one; the check and the
    // resume both test for 0 or more.
    save.CurrentOtherCharacterID = CurrentOtherCharacter ? CurrentOtherCharacter->ID : -1;
    // 0 names no weapon: a run may start without one.
    save.StartingWeapon = StartingWeapon ? StartingWeapon->CardNumber : 0;

    save.ElitesSpawn.clear();
    // The leading :: names the type, which the member of the same name hides inside RunData.
    for (const ::ElitesSpawn& e : ElitesSpawn)
        save.ElitesSpawn.push_back(e.ToString());
    save.Weapons.clear();
    for (const WeaponCard* w : Weapons)
        if (w) save.Weapons.push_back(w->ID);
    save.Items.clear();
    // Characters are stored in their own fields and go through AddItem again on resume, so only
    // props belong in this list.
    for (const CardBase* item : Items)
        if (dynamic_cast<const PropCard*>(item)) save.Items.push_back(item->ID);
    save.Effects.clear();
    // Visits integer entries only, which is why the next-wave list is stored separately below.
    Effects.ForEachInt([&](EffectKey key, int value) {
        save.Effects.emplace_back(std::string(EffectKeys::Name(key)), value);
    });
    save.StatsNextWave.clear();
    if (const auto* next = Effects.GetList<Effect>(EffectKey::stats_next_wave))
        for (const Effect* e : *next)
            save.StatsNextWave.emplace_back(e->Key, e->value);
    save.LevelUpItems.clear();
    for (const CardBase* card : LevelUpItems)
        if (card) save.LevelUpItems.push_back(card->ID);
    save.LockedShopItems.clear();
    for (const auto& [number, offer] : LockedShopItems)
        if (offer.Card)
            save.LockedShopItems.emplace_back(KindOf(offer.Card), offer.Card->ID, offer.WaveValue);

    // A slot without an offer stays empty (EMPTY_SLOT), never an offer of card 0.
    save.ShopItems.assign(GameSave::HUB_SLOTS, GameSave::ShopItem{0, EMPTY_SLOT, 0, false});
    // Takes the smaller of both sizes: with two offers, slots 1 and 0 are written and the rest
    // keep EMPTY_SLOT.
    for (std::size_t i = std::min(shopItems.size(), GameSave::HUB_SLOTS); i-- > 0;)
        if (const CardBase* card = shopItems[i].Card)
            save.ShopItems[i] =
                GameSave::ShopItem{KindOf(card), card->ID, shopItems[i].WaveValue, shopItems[i].IsBought};
    // The hub's four level-up slots are kept whenever it hands them over, queued levels or not:
    // the next level's roll avoids them, so a resumed run must know them (empty slots too) to
    // roll as the run would. Handed nothing, the record keeps what it had.
    const bool levelsQueued = UpgradesToProcess && !UpgradesToProcess->empty();
    if (levelsQueued || !upgradeCards.empty()) {
        // Slots are emptied first, so a null card or a short list leaves EMPTY_SLOT rather than an
        // id from the previous snapshot.
        save.UpgradeCards.assign(GameSave::HUB_SLOTS, EMPTY_SLOT);
        for (std::size_t i = std::min(upgradeCards.size(), GameSave::HUB_SLOTS); i-- > 0;)
            if (upgradeCards[i]) save.UpgradeCards[i] = upgradeCards[i]->ID;
    }
    // A copy: the stored snapshot never follows the run flow's live queue.
    if (UpgradesToProcess)
        save.UpgradesToProcess = *UpgradesToProcess;
    else
        save.UpgradesToProcess.reset();
    save.ShopRerollPrice = ShopRerollPrice;
    save.UpgradeRerollPrice = UpgradeRerollPrice;
    save.LastRerollPrice = LastRerollPrice;
    save.InitialFreeRerolls = InitialFreeRerolls;
    save.FreeRerolls = FreeRerolls;
    save.GameCombatTime = GameCombatTime;
    save.BoxItems.clear();
    // Box items are stored last to first, without the null ones, so readers of the snapshot meet
    // them in reverse order.
    for (auto it = BoxItems.rbegin(); it != BoxItems.rend(); ++it)
        if (*it) save.BoxItems.push_back((*it)->ID);
    return save;
}

// Returns an empty string when the snapshot can be resumed, else the first reason against it. It
// changes nothing, and ResumeFromState relies on it to index tables and read optional values
// without testing again.
std::string RunData::CheckState(const GameSave& save) {
    const GameData* data = SignletonsDataBase<GameData>::Instance();
    if (!data) return "there is no content to resume it with";
    // Sizes and ranges come first, so the card lookups below work on lists of limited length.
    if (std::string why = CheckNumbers(save); !why.empty()) return why;
    if (!Holds(data->AllDifficulty, save.DifficultyID))
        return fmt::format("difficulty {} does not exist", save.DifficultyID);
    if (!Holds(data->AllCharacter, save.CurrentCharacterID))
        return fmt::format("character {} does not exist", save.CurrentCharacterID);
    // Any negative id means there is no second character and passes.
    if (save.CurrentOtherCharacterID >= 0 && !Holds(data->AllCharacter, save.CurrentOtherCharacterID))
        return fmt::format("second character {} does not exist", save.CurrentOtherCharacterID);
    if (save.StartingWeapon != 0 && !WeaponByNumber(*data, save.StartingWeapon))
        return fmt::format("starting weapon {} does not exist", save.StartingWeapon);
    for (const std::string& text : save.ElitesSpawn) {
        const auto entry = ::ElitesSpawn::FromString(text);
        if (!entry) return fmt::format("elite wave \"{}\" cannot be read", text);
        // Wave is an index, so MAX_WAVES itself is already outside.
        if (entry->Wave < 0 || entry->Wave >= MAX_WAVES)
            return fmt::format("elite wave \"{}\" lies outside the waves", text);
    }
    std::string bad = FirstBad(save.Weapons, "weapon", [&](int id) { return Holds(data->AllWeapon, id); });
    if (bad.empty()) bad = FirstBad(save.Items, "item", [&](int id) { return Holds(data->AllProp, id); });
    if (bad.empty())
        bad = FirstBad(save.LevelUpItems, "level-up card",
                       [&](int id) { return Holds(data->AllLevelUpCards, id); });
    if (bad.empty())
        bad = FirstBad(save.LockedShopItems, "locked offer", [&](const GameSave::LockedShopItem& o) {
            // The first two fields are kind and id; the stored wave was tested by CheckNumbers.
            return HoldsOffer(*data, std::get<0>(o), std::get<1>(o));
        });
    if (bad.empty())
        bad = FirstBad(save.BoxItems, "box item", [&](int id) { return Holds(data->AllProp, id); });
    if (!bad.empty()) return bad;
    // The hub rebuilds exactly its four offers and four level-up cards; a slot may be empty.
    if (save.ShopItems.size() != GameSave::HUB_SLOTS)
        return fmt::format("{} shop offers where the hub shows {}", save.ShopItems.size(),
                           GameSave::HUB_SLOTS);
    for (std::size_t i = 0; i < save.ShopItems.size(); ++i) {
        const int kind = std::get<0>(save.ShopItems[i]);
        const int id = std::get<1>(save.ShopItems[i]);
        // EMPTY_SLOT has to be let through before the lookup, because an empty slot names no card.
        if (id != EMPTY_SLOT && !HoldsOffer(*data, kind, id))
            return fmt::format("shop offer {} names no card", i);
    }
    if (save.UpgradeCards.size() != GameSave::HUB_SLOTS)
        return fmt::format("{} level-up offers where the hub shows {}", save.UpgradeCards.size(),
                           GameSave::HUB_SLOTS);
    const std::string badOffer = FirstBad(save.UpgradeCards, "level-up offer", [&](int id) {
        return id == EMPTY_SLOT || Holds(data->AllLevelUpCards, id);
    });
    if (!badOffer.empty()) return badOffer;
    for (const auto& [key, value] : save.Effects) {
        (void)value;
        // A key that EffectKeys does not know yet is accepted here; ResumeFromState interns it.
        if (key.empty()) return "an effect entry has no key";
        // A list, pair or record entry keeps its kind: an integer stored over one is a forgery.
        if (const auto id = EffectKeys::Find(key); id && EffectKeys::TypeOf(*id) != EffectValueType::Int)
            return fmt::format("effect entry \"{}\" is not an integer entry", key);
    }
    return {};
}

// Rebuilds the run in a fixed order: check, reset, plain numbers, cards, then the stored effect
// values on top. The hub's offers, reroll prices and level queue are not copied into the run here;
// ShopOffers and UpgradeOffers turn the stored slots back into cards.
bool RunData::ResumeFromState(const GameSave& save) {
    // Checking comes before Reset, so a refused snapshot leaves the current run as it was.
    if (const std::string why = CheckState(save); !why.empty()) {
        zv::Log::ErrorF("RunData: the saved run cannot be resumed ({}); it is dropped", why);
        // Without a SaveManager the stored key is deleted straight from the store, so the refused
        // snapshot is not met again at the next start.
        if (SaveManager* keeper = SaveManager::Instance())
            keeper->DeleteGameData();
        else
            zv::Store::Instance().DeleteKey(SaveData::GAME_SAVE_KEY);
        return false;
    }
    // Dereferenced without a test because CheckState refuses a snapshot when there is no content.
    GameData& data = *SignletonsDataBase<GameData>::Instance();

    // Must precede the assignments and Add calls below, which build on a cleared run.
    Reset(false);
    ResumedFromState = true;
    NumberofWaves = save.NumberofWaves;
    GameWave = save.GameWave;
    RebirthNumber = save.RebirthNumber;
    RebirthADCount = save.RebirthADCount;
    ShopBuyAssetCount = save.ShopBuyAssetCount;
    ShopBuyAssetADCount = save.ShopBuyAssetADCount;
    IsEndLessRun = save.IsEndLessRun;
    IsMixRun = save.IsMixRun;
    ShareReviveCount = save.ShareReviveCount;
    SetDifficulty(At(data.AllDifficulty, save.DifficultyID));

    BonusGold = save.BonusGold;
    Gold = save.Gold;
    CurrentLevel = save.CurrentLevel;
    CurrentXp = save.CurrentXp;
    // Not part of the snapshot, so it is worked out again from the restored level.
    nextlevelxp = GetXPNeeded(CurrentLevel + 1);

    CurrentCharacter = At(data.AllCharacter, save.CurrentCharacterID);
    AddItem(CurrentCharacter);
    if (save.CurrentOtherCharacterID >= 0) {
        CurrentOtherCharacter = At(data.AllCharacter, save.CurrentOtherCharacterID);
        AddItem(CurrentOtherCharacter);
    }
    // Sets only the pointer; the weapons actually carried come from the Weapons list below.
    StartingWeapon = save.StartingWeapon != 0 ? WeaponByNumber(data, save.StartingWeapon) : nullptr;

    ElitesSpawn.clear();
    for (const std::string& text : save.ElitesSpawn) {
        ::ElitesSpawn entry = *::ElitesSpawn::FromString(text);
        // A monster the content no longer has leaves the entry without one, as a horde has.
        const auto it = std::find_if(data.AllMonsters.begin(), data.AllMonsters.end(),
                                     [&](const MonsterSettings& m) { return m.Nubmer == entry.CardNumber; });
        // Points into the content's monster table, so that table must stay in place for as long as
        // the run uses the entry.
        entry.UnitStats = it != data.AllMonsters.end() ? &it->Settings : nullptr;
        if (!entry.UnitStats) entry.CardNumber = 0;
        ElitesSpawn.push_back(entry);
    }

    for (const int id : save.Weapons)
        AddWeapon(At(data.AllWeapon, id), false);
    for (const int id : save.Items)
        AddItem(At(data.AllProp, id));
    for (const int id : save.LevelUpItems)
        AddLevelUpItem(At(data.AllLevelUpCards, id));
    for (const auto& [kind, id, wave] : save.LockedShopItems) {
        CardBase* card = OfferCard(data, kind, id);
        // Locked offers are keyed by CardNumber although the snapshot stores the id. No bought
        // flag is stored for them, so they return as not bought.
        LockedShopItems[card->CardNumber] = ShopItem(card, wave, false);
    }

    // The cards above brought their effects back; this settles what the run changed beyond them.
    for (const auto& [key, value] : save.Effects) {
        int current = 0;
        const EffectKey id = EffectKeys::Intern(key);
        // Stored values are totals, so this has to follow the Add calls: if the cards brought 10
        // and the snapshot says 13, the entry is set to 13, not raised by 13. Entries that already
        // agree are not written.
        if (!Effects.TryGetInt(id, current) || current != value) Effects.SetInt(id, value);
    }

    // The cards have queued their next-wave stats again, including ones the run had already used
    // up. Only those the snapshot still lists are kept, in stored order.
    if (auto* next = Effects.GetList<Effect>(EffectKey::stats_next_wave)) {
        std::vector<Effect*> kept;
        for (const GameSave::KeyValue& stored : save.StatsNextWave) {
            const auto match = std::find_if(next->begin(), next->end(), [&](const Effect* e) {
                // Matched by key and value, since the snapshot holds no pointers. The kept
                // pointers are the ones the cards supplied; no new effect is created.
                return e && e->Key == std::get<0>(stored) && e->value == std::get<1>(stored);
            });
            if (match != next->end()) kept.push_back(*match);
        }
        *next = std::move(kept);
    }
    return true;
}

// Tests ranges and list sizes and leaves card lookups to CheckState. An empty string means
// everything fits.
std::string RunData::CheckNumbers(const GameSave& save) {
    // Every number of a stored snapshot is outside input: each must be one a run can reach.
    if (save.NumberofWaves < 1 || save.NumberofWaves > MAX_WAVES)
        return fmt::format("{} waves where a run has 1 to {}", save.NumberofWaves, MAX_WAVES);
    // Waves count from 0: a run of 20 waves ends at index 19, while an endless run may go on to
    // the last index below MAX_WAVES.
    const int lastWave = save.IsEndLessRun ? MAX_WAVES - 1 : save.NumberofWaves - 1;
    if (save.GameWave < 0 || save.GameWave > lastWave)
        return fmt::format("wave index {} lies outside the run's waves 0 to {}", save.GameWave, lastWave);
    const std::pair<const char*, int> counts[] = {
        {"rebirth count", save.RebirthNumber},
        {"rebirth advert count", save.RebirthADCount},
        {"shop purchase count", save.ShopBuyAssetCount},
        {"shop advert count", save.ShopBuyAssetADCount},
        {"share revive count", save.ShareReviveCount},
        {"bonus gold", save.BonusGold},
        {"gold", save.Gold},
        {"shop reroll price", save.ShopRerollPrice},
        {"level-up reroll price", save.UpgradeRerollPrice},
        {"last reroll price", save.LastRerollPrice},
        {"initial free rerolls", save.InitialFreeRerolls},
        {"free rerolls", save.FreeRerolls},
    };
    // These have no upper limit here; only a negative value is refused.
    for (const auto& [what, value] : counts)
        if (value < 0) return fmt::format("{} is negative: {}", what, value);
    if (save.CurrentLevel < 0 || save.CurrentLevel > MAX_LEVEL)
        return fmt::format("level {} lies outside 0 to {}", save.CurrentLevel, MAX_LEVEL);
    // Experience below the next level's need (the last level may be full), as leaving AddXP.
    const float l = static_cast<float>(save.CurrentLevel + 4);
    // The need is the square of level plus 4. At level 3 that is 49, so 48 fits, and exactly 49
    // fits only if 3 were MAX_LEVEL.
    const float need = static_cast<float>(static_cast<int>(l * l));
    // The finite test is needed because comparisons with NaN are false, so NaN would slip past the
    // others.
    if (!std::isfinite(save.CurrentXp) || save.CurrentXp > need ||
        (save.CurrentXp == need && save.CurrentLevel < MAX_LEVEL))
        return fmt::format("experience {} does not fit level {}", save.CurrentXp, save.CurrentLevel);
    if (!std::isfinite(save.GameCombatTime) || save.GameCombatTime < 0.0f)
        return fmt::format("combat time {} is not a time", save.GameCombatTime);

    // The slot count is itself a stored number. Clamping keeps a negative one from becoming a huge
    // size in the cast below and holds a large one to MAX_WEAPONS.
    const int slots = std::clamp(StoredWeaponSlots(save), 0, MAX_WEAPONS);
    const std::size_t level = static_cast<std::size_t>(save.CurrentLevel);
    // Each test runs only while no reason has been found, so the first list that is too long is
    // the one reported.
    std::string why = TooLong(save.Weapons, "weapons", static_cast<std::size_t>(slots));
    if (why.empty()) why = TooLong(save.Items, "items", MAX_ITEMS);
    // A run can have taken at most one card per level reached, so the level is the limit; the
    // queue of levels below follows the same rule.
    if (why.empty()) why = TooLong(save.LevelUpItems, "level-up cards taken", level);
    if (why.empty()) why = TooLong(save.ElitesSpawn, "elite waves", 3);
    if (why.empty()) why = TooLong(save.LockedShopItems, "locked offers", GameSave::HUB_SLOTS);
    if (why.empty()) why = TooLong(save.BoxItems, "box items", MAX_ITEMS);
    if (why.empty()) why = TooLong(save.Effects, "effect entries", MAX_EFFECT_ENTRIES);
    if (why.empty()) why = TooLong(save.StatsNextWave, "next-wave stats", MAX_EFFECT_ENTRIES);
    if (why.empty() && save.UpgradesToProcess) why = TooLong(*save.UpgradesToProcess, "queued levels", level);
    if (!why.empty()) return why;
    // The queue is optional. When present, its entries are levels from 1 up to the current one, so
    // at level 0 it must be empty.
    if (save.UpgradesToProcess)
        for (const int queued : *save.UpgradesToProcess)
            if (queued < 1 || queued > save.CurrentLevel)
                return fmt::format("queued level {} was never reached (level {})", queued, save.CurrentLevel);
    // Here MAX_WAVES itself is allowed, unlike for the wave index of an elite entry.
    for (const auto& offer : save.LockedShopItems)
        if (std::get<2>(offer) < 0 || std::get<2>(offer) > MAX_WAVES)
            return fmt::format("a locked offer's wave {} lies outside the waves", std::get<2>(offer));
    for (const auto& offer : save.ShopItems)
        if (std::get<2>(offer) < 0 || std::get<2>(offer) > MAX_WAVES)
            return fmt::format("a shop offer's wave {} lies outside the waves", std::get<2>(offer));
    return {};
}

// Leaves out empty slots, so positions are not kept: offers in slots 0 and 2 come back as elements
// 0 and 1. Without content the list is empty.
std::vector<ShopItem> RunData::ShopOffers(const GameSave& save) {
    std::vector<ShopItem> offers;
    const GameData* data = SignletonsDataBase<GameData>::Instance();
    if (!data) return offers;
    for (const GameSave::ShopItem& slot : save.ShopItems) {
        const int kind = std::get<0>(slot), id = std::get<1>(slot);
        // Ids are tested again here, so a snapshot that never went through CheckState loses its
        // unknown cards instead of indexing outside a table.
        if (id == EMPTY_SLOT || !HoldsOffer(*data, kind, id)) continue;
        offers.emplace_back(OfferCard(*data, kind, id), std::get<2>(slot), std::get<3>(slot));
    }
    return offers;
}

// Unlike ShopOffers this keeps one element per stored slot, with nullptr for an empty or unknown
// card, so an index still names its slot. Callers must expect null elements.
std::vector<LevelUpCard*> RunData::UpgradeOffers(const GameSave& save) {
    std::vector<LevelUpCard*> cards;
    const GameData* data = SignletonsDataBase<GameData>::Instance();
    // The content pointer is tested first in the condition, so without content the result is a
    // list of nullptr of the same length.
    for (const int id : save.UpgradeCards)
        cards.push_back(data && id != EMPTY_SLOT && Holds(data->AllLevelUpCards, id)
                            ? At(data->AllLevelUpCards, id)
                            : nullptr);
    return cards;
}
