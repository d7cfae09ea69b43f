/*
 * Plays the game's rules wave by wave with no arena, driving the shared run, item and save code
 * directly. Content has to be loaded first; Start then builds a fresh participant, and PlayWave
 * pays a wave's coins, settles its end and, unless it was the last, runs the rest phase and stores
 * a snapshot. DiscardAndResume rebuilds the same state from that snapshot. The roster, hooks,
 * store, random source and RunData's static fields are process-wide, so two runs alive at once
 * would overwrite each other. Failures travel as strings, where an empty one means success.
 */
#include "tools/rules-run/RulesRun.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/ConvertStatEffect.h"
#include "game/rules/effects/StatEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunExtensions.h"
#include "game/rules/run/RunHooks.h"
#include "game/rules/run/Saturating.h"

namespace {

// The first match wins and empty slots are skipped. The card stays owned by the list, so the
// pointer is good only while the database is loaded.
template <class T> T* ByNumber(const std::vector<std::unique_ptr<T>>& cards, int number) {
    for (const auto& c : cards)
        if (c && c->CardNumber == number) return c.get();
    return nullptr;
}

std::string Join(const std::vector<int>& v) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? "," : "") + std::to_string(v[i]);
    return s + "]";
}

bool IsUnique(const CardBase* card) {
    return std::find(card->CardTypes.begin(), card->CardTypes.end(), CardType::Unique) !=
           card->CardTypes.end();
}

// Mixes the run's seed with the wave and the step of the wave, so every step draws from a
// source of its own whatever came before it.
std::uint64_t Mix(std::uint64_t x) {
    // Each of these steps can be undone (an addition, xor-shifts, products with odd constants, all
    // modulo 2^64), so two different inputs cannot give the same output.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

// The effects object is put together by hand because its keys differ from wave to wave; no effects
// give {}. Doubled braces in the format are fmt's way of writing literal ones.
std::string RulesRun::WaveLine::ToJson() const {
    std::string effects = "{";
    for (std::size_t i = 0; i < Effects.size(); ++i)
        effects += fmt::format("{}\"{}\":{}", i ? "," : "", Effects[i].first, Effects[i].second);
    effects += "}";
    return fmt::format(
        "{{\"wave\":{},\"gold\":{},\"xp\":{},\"level\":{},\"weapons\":{},\"items\":{},\"levelups\":{},"
        "\"offers\":{},\"effects\":{}}}",
        Wave, Gold, Xp, Level, Join(Weapons), Join(Items), Join(LevelUps), Join(Offers), effects);
}

std::string RulesRun::LoadContent(const std::filesystem::path& root) {
    // What an earlier content folder left goes first, so the checks below cannot be met by
    // databases of the old root.
    UnloadContent();
    zv::Content::SetRoot(root);
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    zv::Localization::LoadFromContent();
    if (!SignletonsDataBase<GameData>::Instance())
        return "the game database cannot be read from " + root.string();
    if (!ItemService::Instance()) return "the item database cannot be read from " + root.string();
    return "";
}

// The participant goes before the databases: its RunData holds plain pointers to cards they own,
// such as the character and the starting weapon, and RunData::Difficulty points into them as well.
void RulesRun::UnloadContent() {
    PlayerManager::Instance()->ClearPlayer();
    RunHooks::Instance().Clear();
    RunData::ResetRunStatics();
    SignletonsDataBase<ItemService>::SetInstance(nullptr);
    SignletonsDataBase<GameData>::SetInstance(nullptr);
}

RulesRun::RulesRun(Options options) : m_Options(std::move(options)) {
    m_StorePath = m_Options.Store;
    if (m_StorePath.empty()) {
        // The process id keeps processes apart and the object's address keeps runs within one
        // process apart. m_OwnsStore is set for this made-up path alone, so a file the caller
        // named is left in place by the destructor.
        m_StorePath =
            std::filesystem::temp_directory_path() /
            fmt::format("rules-run-{}-{}.db", static_cast<long>(::getpid()), static_cast<const void*>(this));
        m_OwnsStore = true;
    }
}

RulesRun::~RulesRun() {
    PlayerManager::Instance()->ClearPlayer();
    // The store is closed before its file is removed. The error_code form of remove keeps a failed
    // deletion from throwing out of the destructor.
    zv::Store::Instance().Close();
    if (m_OwnsStore) {
        std::error_code ec;
        std::filesystem::remove(m_StorePath, ec);
    }
}

void RulesRun::Reseed(int wave, int step) {
    // The wave sits above the low eight bits and the step inside them: wave 3, step 2 gives 3 *
    // 256 + 2 = 770, so pairs stay distinct for steps up to 255. Mixing the seed before the xor
    // matters too: without it, seed 256 at wave 0 would draw the same as seed 0 at wave 1.
    zv::Random::Global().Seed(Mix(
        Mix(m_Options.Seed) ^ (static_cast<std::uint64_t>(wave) << 8 | static_cast<std::uint64_t>(step))));
}

// Clears what an earlier participant left in the process-wide objects before adding the new one,
// so a second run or a resume starts from the same ground as the first.
std::string RulesRun::NewParticipant() {
    PlayerManager::Instance()->ClearPlayer();
    RunHooks::Instance().Clear();
    RunData::ResetRunStatics();
    ClientStaticConfig::ResetInstance();
    UserInfo* info = PlayerManager::Instance()->AddPlayer(
        std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "rules-run"));
    if (!info) return "the roster refused the participant";
    info->RunData = std::make_unique<RunData>(info);
    // Borrowed: the UserInfo owns the RunData, and clearing the roster takes it away.
    // DiscardAndResume therefore nulls m_Run before it comes back here.
    m_Run = info->RunData.get();
    m_Run->Reset(false);
    return "";
}

std::string RulesRun::Start() {
    GameData* data = SignletonsDataBase<GameData>::Instance();
    if (!data) return "no content loaded";
    if (!zv::Store::Instance().Open(m_StorePath))
        return "the store " + m_StorePath.string() + " cannot be opened";
    // A store file kept from an earlier run may still hold that run's snapshot. Dropping it means
    // a resume can only find what this run has stored.
    zv::Store::Instance().DeleteKey(SaveData::GAME_SAVE_KEY);
    if (std::string error = NewParticipant(); !error.empty()) return error;

    CharacterCard* character = ByNumber(data->AllCharacter, m_Options.Character);
    if (!character) return fmt::format("no character has the card number {}", m_Options.Character);
    // The option is an index into the list, not a difficulty level: with six entries, 0 to 5 pass,
    // and an empty slot is refused as well.
    if (m_Options.Difficulty < 0 || m_Options.Difficulty >= static_cast<int>(data->AllDifficulty.size()) ||
        !data->AllDifficulty[static_cast<std::size_t>(m_Options.Difficulty)])
        return fmt::format("difficulty {} does not exist", m_Options.Difficulty);
    if (m_Options.Waves < 1) return "a run plays at least one wave";

    // The run set-up: the character, its first starting weapon and the difficulty, then the
    // run starts over with them, as the menus do.
    Reseed(0, 0);
    m_Run->CurrentCharacter = character;
    // The first weapon that is not null is taken; a character without one leaves StartingWeapon as
    // it was.
    for (WeaponCard* w : character->FirstWeapons)
        if (w) {
            m_Run->StartingWeapon = w;
            break;
        }
    // These three are static fields of RunData, and NewParticipant has just reset them, so they
    // must be set after it.
    RunData::Difficulty = data->AllDifficulty[static_cast<std::size_t>(m_Options.Difficulty)].get();
    RunData::NumberofWaves = m_Options.Waves;
    RunData::GameWave = 0;
    m_Run->Reset(true);
    m_WavesPlayed = 0;
    m_Offers.clear();
    m_Upgrades.clear();
    m_Queue.clear();
    return CheckInvariants();
}

// Expects the wave counted from 0, as GameWave holds it, while the groups' min_wave and max_wave
// count from 1; hence the wave + 1 below.
int RulesRun::CoinsOfWave(int wave) const {
    const GameData* data = SignletonsDataBase<GameData>::Instance();
    const int index = GameData::GetWaveIndex(wave, static_cast<int>(data->AllWaveData.size()));
    if (index < 0) return 0;
    int duration = 60;
    // The last entry serves all later waves: with three times, wave 7 uses index 2. Without a
    // difficulty or times, 60 stands.
    if (const DifficultyCard* diff = RunData::Difficulty; diff && !diff->LevelTime.empty())
        duration = diff->LevelTime[std::min(static_cast<std::size_t>(std::max(wave, 0)),
                                            diff->LevelTime.size() - 1)];

    // Every group fires at its timing and then every interval while the wave lasts, up to its
    // repeats; each firing brings the mean of each entry's authored count. Every monster is
    // killed and every coin collected.
    // Counted wide: a long run's waves send many monsters, and the total saturates at the end.
    const auto groupCoins = [&](const WaveGroupData& group) -> std::int64_t {
        if (group.min_difficulty > RunData::Difficulty->DifficultyLevel) return 0;
        if (wave + 1 < group.min_wave || wave + 1 > group.max_wave) return 0;
        if (group.spawn_timing > duration) return 0;
        // At least 1, as it divides below.
        const int interval = std::max(1, group.repeating_interval);
        // With timing 5, interval 10, repeating 3 and a duration of 20, the repeats allow 4
        // firings but the time only (20 - 5) / 10 + 1 = 2, so 2 count.
        const int firings =
            std::min(std::max(1, group.repeating + 1), (duration - group.spawn_timing) / interval + 1);
        // The mean is a whole number, rounded down before the coins are multiplied in: counts 1 to
        // 2 give 3 / 2 = 1 monster. A maximum below the minimum is read as the minimum.
        std::int64_t perFiring = 0;
        for (const WaveUnitData* unit : group.wave_units_data)
            if (unit && unit->UnitData)
                perFiring += (static_cast<std::int64_t>(unit->min_number) +
                              std::max(unit->min_number, unit->max_number)) /
                             2 * unit->UnitData->Settings.CoinsDropped;
        return firings * perFiring;
    };
    std::int64_t coins = 0;
    for (const WaveGroupData& g : data->AllWaveData[static_cast<std::size_t>(index)].GroupsData)
        coins += groupCoins(g);
    for (const WaveGroupData& g : data->GroupsDataInAllWaves)
        coins += groupCoins(g);
    // Horde groups come on top of the wave's own groups and the common ones, and pass through the
    // same difficulty, wave and timing filters.
    if (m_Run->IsEliteWave(EliteType::HORDE))
        for (const WaveGroupData& g : data->HordeGroups)
            coins += groupCoins(g);
    return static_cast<int>(std::clamp<std::int64_t>(coins, 0, std::numeric_limits<int>::max()));
}

// The order matters: flat end-of-wave stats come first, then conversions, then harvesting, so the
// harvest is paid from the stats the first two steps have just changed. Temporary stats are
// emptied at both ends, so the wave's do not count here and none left by these steps reach the
// shop.
void RulesRun::SettleWaveEnd() {
    RunData& run = *m_Run;
    run.mTempStats.Reset();
    // The loop walks a copy of the list, because AddState works on the same run the list belongs
    // to and could change it underneath.
    if (const auto* stats = run.Effects.GetList<StatEffect>(EffectKey::stats_end_of_wave))
        for (const StatEffect* e : std::vector<StatEffect*>(*stats))
            if (e) run.AddState(e->KeyId(), e->value);
    RunExtensions::ConvertStats(
        run, run.Effects.GetList<ConvertStatEffect>(EffectKey::convert_stats_end_of_wave), true);
    // Harvesting: every monster died, so none is left for the pacifist reward.
    const float h = run.GetAllStat(EffectKey::stat_harvesting);
    // A negative harvest is passed on too, to gold and experience alike; only an exact 0 is left
    // out.
    const int amount = SaturatingToInt(h);
    if (amount != 0) {
        run.AddGold(amount);
        run.AddXP(amount);
    }
    if (h != 0.0f) {
        // The payout came from GetAllStat, but growth starts from the value held in Effects. A
        // value of 30 with a growth of 5 gives ceil(1.5) = 2, so the next wave starts from 32; a
        // result of 0 or less adds nothing.
        const int current = run.Effects.GetInt(EffectKey::stat_harvesting);
        if (RunData::GameWave < RunData::NumberofWaves) {
            const int g = static_cast<int>(
                std::ceil(static_cast<float>(current) *
                          static_cast<float>(run.Effects.GetInt(EffectKey::harvesting_growth)) * 0.01f));
            if (g > 0) run.AddState(EffectKey::stat_harvesting, g);
        } else {
            run.RemoveState(EffectKey::stat_harvesting,
                            static_cast<int>(std::ceil(static_cast<float>(current) * 0.1f)));
        }
    }
    run.mTempStats.Reset();
}

// The hub's four level-up slots, empty before the first level is offered.
std::vector<LevelUpCard*> RulesRun::UpgradeCards() const {
    // The length is fixed whatever m_Upgrades holds, and a card that is not a LevelUpCard leaves
    // its slot null.
    std::vector<LevelUpCard*> cards(GameSave::HUB_SLOTS, nullptr);
    for (std::size_t i = 0; i < cards.size() && i < m_Upgrades.size(); ++i)
        cards[i] = dynamic_cast<LevelUpCard*>(m_Upgrades[i]);
    return cards;
}

// Works in a fixed order: draw the shop, buy, reroll and buy again, then take the queued levels.
// GameWave still holds the wave just played, counted from 0, so w is that wave counted from 1. The
// first broken invariant ends the phase.
std::string RulesRun::RestPhase(WaveLine& line) {
    RunData& run = *m_Run;
    ItemService* service = ItemService::Instance();
    const int w = RunData::GameWave + 1;

    m_UpgradeRerollPrice = ItemService::GetRerollPrice(w, w);
    m_LastRerollPrice = ItemService::GetRerollPrice(w, w);
    m_InitialFreeRerolls = std::max(0, run.Effects.GetInt(EffectKey::free_rerolls));
    m_FreeRerolls = m_InitialFreeRerolls;
    // m_LastRerollPrice stays one paid step ahead. A free reroll sets the price to 0 and leaves it
    // alone; a paid one takes it over and works out the following price. With one free reroll the
    // first price is 0 and the second is GetRerollPrice(w, w).
    const auto nextRerollPrice = [&] {
        if (m_FreeRerolls > 0) {
            --m_FreeRerolls;
            m_ShopRerollPrice = 0;
        } else {
            m_ShopRerollPrice = m_LastRerollPrice;
            m_LastRerollPrice = ItemService::GetRerollPrice(w, m_LastRerollPrice);
        }
    };
    nextRerollPrice();

    Reseed(w, 1);
    // Empty in the first rest phase, since Start clears m_Offers. After a resume the same offers
    // come back from the snapshot, so this draw gets the same input as in an unbroken run.
    const std::vector<ShopItem> previous = m_Offers;
    m_Offers = service->GetShopItems(w, static_cast<int>(GameSave::HUB_SLOTS), previous, nullptr);
    if (std::string broken = CheckInvariants(); !broken.empty()) return broken;

    // Goes through the slots in order and buys whatever can be paid, so an early offer may use up
    // the currency for a later one. A weapon without a free slot of its attack type is passed over
    // before any price is worked out.
    const auto buyAffordable = [&]() -> std::string {
        for (ShopItem& offer : m_Offers) {
            if (offer.IsBought || !offer.Card) continue;
            auto* weapon = dynamic_cast<WeaponCard*>(offer.Card);
            if (weapon && !run.HasWeaponSlotAvailable(weapon->AttackType)) continue;
            const int price =
                ItemService::GetValue(offer.WaveValue, offer.Card->CardPrice(), true, weapon != nullptr);
            if (run.GetCurrency() < price) continue;
            run.RemoveCurrency(price);
            if (weapon)
                run.AddWeapon(weapon, false);
            else
                run.AddItem(offer.Card);
            offer.IsBought = true;
            // Checked after each purchase, so a breach is reported at the offer that caused it.
            if (std::string broken = CheckInvariants(); !broken.empty()) return broken;
        }
        return "";
    };
    if (std::string broken = buyAffordable(); !broken.empty()) return broken;

    // One reroll, when it can be paid.
    if (run.Gold >= m_ShopRerollPrice) {
        run.RemoveGold(m_ShopRerollPrice);
        Reseed(w, 2);
        const std::vector<ShopItem> before = m_Offers;
        m_Offers = service->GetShopItems(w, static_cast<int>(GameSave::HUB_SLOTS), before, nullptr);
        nextRerollPrice();
        if (std::string broken = buyAffordable(); !broken.empty()) return broken;
    }

    // Every queued level: its four choices, of which the first is taken.
    int step = 3;
    // Steps 1 and 2 belong to the two shop draws, so levels count from 3 and each one draws from a
    // source of its own.
    while (!m_Queue.empty()) {
        const int level = m_Queue.front();
        Reseed(w, step++);
        std::array<CardBase*, 4> old{};
        for (std::size_t i = 0; i < old.size() && i < m_Upgrades.size(); ++i)
            old[i] = m_Upgrades[i];
        const std::array<CardBase*, 4> choices = service->GetUpgrades(level, old);
        m_Upgrades.assign(choices.begin(), choices.end());
        // The level leaves the queue before the check for an empty choice; otherwise the continue
        // below would meet the same level forever.
        m_Queue.erase(m_Queue.begin());
        const auto taken =
            std::find_if(choices.begin(), choices.end(), [](CardBase* c) { return c != nullptr; });
        if (taken == choices.end()) continue;
        run.AddLevelUpItem(*taken);
        line.LevelUps.push_back((*taken)->CardNumber);
        if (std::string broken = CheckInvariants(); !broken.empty()) return broken;
    }
    return "";
}

GameSave RulesRun::Snapshot() {
    return m_Run->GetState(m_Offers, UpgradeCards(), m_ShopRerollPrice, m_UpgradeRerollPrice,
                           m_LastRerollPrice, m_InitialFreeRerolls, m_FreeRerolls, &m_Queue);
}

void RulesRun::SaveSnapshot() {
    SaveManager keeper;
    const GameSave& state = m_Run->GetState(m_Offers, UpgradeCards(), m_ShopRerollPrice, m_UpgradeRerollPrice,
                                            m_LastRerollPrice, m_InitialFreeRerolls, m_FreeRerolls, &m_Queue);
    keeper.SaveGameData(&state);
    // Kept so that Stored() can show what was written without opening the store.
    m_Stored = state;
}

std::string RulesRun::PlayWave(WaveLine& line) {
    if (!m_Run) return "the run has not started";
    line = WaveLine{};
    RunData& run = *m_Run;
    // Counted from 0: a run of 20 waves ends with GameWave 19, while line.Wave is taken after the
    // increment and says 20.
    RunData::GameWave = m_WavesPlayed;
    run.mTempStats.Reset();
    run.mLinkedStats.Reset();
    run.ResetCache();

    // Levels the wave completes are queued for the rest phase; the level-up itself grants one
    // maximum health, as the run flow does for the local participant.
    const int levelBefore = run.CurrentLevel;
    const int coins = CoinsOfWave(RunData::GameWave);
    // The same amount is paid twice, as gold and as experience: 30 coins bring 30 of each.
    run.AddGold(coins);
    run.AddXP(coins);
    if (std::string broken = CheckInvariants(); !broken.empty()) return broken;
    SettleWaveEnd();
    // Runs after SettleWaveEnd because the harvest can complete levels too. Rising from level 3 to
    // 5 queues 4 and 5 and adds 2 maximum health.
    for (int level = levelBefore + 1; level <= run.CurrentLevel; ++level) {
        m_Queue.push_back(level);
        run.AddState(EffectKey::stat_max_hp, 1);
    }
    if (std::string broken = CheckInvariants(); !broken.empty()) return broken;

    ++m_WavesPlayed;
    if (m_WavesPlayed < m_Options.Waves) {
        if (std::string broken = RestPhase(line); !broken.empty()) return broken;
        SaveSnapshot();
    } else {
        // The last wave has no rest phase and stores no snapshot. Its line would otherwise list
        // the previous shop's offers.
        m_Offers.clear();
    }

    line.Wave = m_WavesPlayed;
    line.Gold = run.Gold;
    line.Xp = run.CurrentXp;
    line.Level = run.CurrentLevel;
    for (const WeaponCard* w : run.Weapons)
        line.Weapons.push_back(w->CardNumber);
    for (const CardBase* c : run.Items)
        line.Items.push_back(c->CardNumber);
    for (const ShopItem& o : m_Offers)
        if (o.Card) line.Offers.push_back(o.Card->CardNumber);
    run.Effects.ForEachInt([&](EffectKey key, int value) {
        line.Effects.emplace_back(std::string(EffectKeys::Name(key)), value);
    });
    // Sorted so that equal states give equal lines, whatever order ForEachInt visits the effects
    // in.
    std::sort(line.Effects.begin(), line.Effects.end());
    return CheckInvariants();
}

std::string RulesRun::DiscardAndResume() {
    // Nothing of the run survives in memory: the participant, the run-wide values and the
    // rest phase's state go, and the store is read again from its file.
    const int waves = m_WavesPlayed;
    m_Run = nullptr;
    m_Offers.clear();
    m_Upgrades.clear();
    m_Queue.clear();
    m_ShopRerollPrice = m_UpgradeRerollPrice = m_LastRerollPrice = m_InitialFreeRerolls = m_FreeRerolls = 0;
    zv::Store::Instance().Close();
    if (std::string error = NewParticipant(); !error.empty()) return error;
    if (!zv::Store::Instance().Open(m_StorePath))
        return "the store " + m_StorePath.string() + " cannot be opened";

    SaveManager keeper;
    keeper.LoadGameData();
    if (!keeper.GameSaveData) return "the store holds no run snapshot that can be resumed";
    const GameSave save = *keeper.GameSaveData;
    if (!m_Run->ResumeFromState(save)) return "the stored run snapshot cannot be resumed";

    // The rest phase's own state, from the same snapshot (checked by the resume above).
    m_Offers = RunData::ShopOffers(save);
    for (LevelUpCard* card : RunData::UpgradeOffers(save))
        m_Upgrades.push_back(card);
    // A snapshot without a queue leaves m_Queue empty, as it was cleared above.
    if (save.UpgradesToProcess) m_Queue = *save.UpgradesToProcess;
    m_ShopRerollPrice = save.ShopRerollPrice;
    m_UpgradeRerollPrice = save.UpgradeRerollPrice;
    m_LastRerollPrice = save.LastRerollPrice;
    m_InitialFreeRerolls = save.InitialFreeRerolls;
    m_FreeRerolls = save.FreeRerolls;
    // The snapshot was taken in the rest phase, when GameWave held the index of the wave just
    // played: index 4 means 5 waves played. Any other count means the store held a snapshot of a
    // different wave.
    m_WavesPlayed = RunData::GameWave + 1;
    if (m_WavesPlayed != waves)
        return fmt::format("the snapshot resumes after wave {} where {} were played", m_WavesPlayed, waves);
    return CheckInvariants();
}

std::string RulesRun::Run(std::vector<WaveLine>& lines) {
    if (std::string error = Start(); !error.empty()) return error;
    while (m_WavesPlayed < m_Options.Waves) {
        WaveLine line;
        // A wave that broke has no line: its half-filled one would read as a wave 0.
        if (std::string broken = PlayWave(line); !broken.empty()) return broken;
        lines.push_back(std::move(line));
        // After the last wave there is no new snapshot to resume from, so a ResumeAfter equal to
        // Waves does nothing.
        if (m_Options.ResumeAfter > 0 && m_WavesPlayed == m_Options.ResumeAfter &&
            m_WavesPlayed < m_Options.Waves)
            if (std::string error = DiscardAndResume(); !error.empty()) return error;
    }
    return "";
}

// Called after each change of the run's state, so it must stay free of side effects and draw
// nothing. The slot limit is read from Effects each time, so an effect that takes a slot away
// shows up here as well.
std::string RulesRun::CheckInvariants() const {
    if (!m_Run) return "the run has no participant";
    const RunData& run = *m_Run;
    if (run.Gold < 0) return fmt::format("gold is negative: {}", run.Gold);
    const int slots = run.Effects.GetInt(EffectKey::weapon_slot);
    if (static_cast<int>(run.Weapons.size()) > slots)
        return fmt::format("weapons exceed the slots: {} weapons in {} slots", run.Weapons.size(), slots);
    // Copies are recognised by pointer, as owned items point at their card in the database. Items
    // that are not Unique may repeat.
    for (std::size_t i = 0; i < run.Items.size(); ++i)
        if (IsUnique(run.Items[i]) && std::count(run.Items.begin(), run.Items.end(), run.Items[i]) > 1)
            return fmt::format("the Unique item {} is owned twice", run.Items[i]->CardNumber);
    return "";
}
