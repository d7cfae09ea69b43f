/*
 * Keeps the roster and builds its participants. InitMyPlayer empties the list and adds the local
 * entry; each InitPlayer call then draws a character, appends a record and fills its run. In Live
 * mode the drawn character also selects the weapon plan, which AIPlayerAddWeapon reads for the
 * current wave. Lookups by account id are linear and return the first match.
 */
#include "game/rules/roster/PlayerManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frame/RandomNames.h"
#include "game/frame/SaveData.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/EffectKeys.h"
#include "game/rules/run/RunData.h"

namespace {

const CharacterCard* FindCharacter(const GameData& data, int cardNumber) {
    for (const auto& c : data.AllCharacter)
        if (c && c->CardNumber == cardNumber) return c.get();
    return nullptr;
}

WeaponCard* FindWeapon(const GameData& data, int cardNumber) {
    for (const auto& w : data.AllWeapon)
        if (w && w->CardNumber == cardNumber) return w.get();
    return nullptr;
}

// Returns the first plan for the character, so a later plan with the same CardNumber is not
// reached from here.
const GameData::AIWeaponConfig* FindPlan(const GameData& data, int cardNumber) {
    for (const auto& plan : data.AIWeapon)
        if (plan.CardNumber == cardNumber) return &plan;
    return nullptr;
}

// A decimal integer with white space around it allowed; false for anything else.
bool ParseNumber(std::string_view text, int& out) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    // Text made only of white space ends here, before front() would read an empty view.
    if (text.empty()) return false;
    // from_chars accepts a minus sign but not a plus, so one leading plus is dropped first. A lone
    // "+" leaves nothing to parse and fails below.
    if (text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both tests are needed: "12a" parses as 12 but stops before the end, and a number too large
    // for int reports an error.
    return ec == std::errc() && ptr == end;
}

} // namespace

PlayerManager* PlayerManager::Instance() {
    static PlayerManager roster;
    return &roster;
}

UserInfo* PlayerManager::AddPlayer(std::shared_ptr<UserInfo> info) {
    if (!info) return nullptr;
    // With a duplicate id the passed record is dropped and the existing one returned, so callers
    // must go on with the returned pointer.
    if (UserInfo* existing = GetPlayer(info->AccountID)) return existing;
    players.push_back(std::move(info));
    // The pointer stays valid when the vector grows, because the entries are shared pointers and
    // the records themselves do not move.
    return players.back().get();
}

bool PlayerManager::ContainsKey(std::int64_t accountId) const {
    return GetPlayer(accountId) != nullptr;
}

UserInfo* PlayerManager::GetPlayer(std::int64_t accountId) const {
    for (const auto& p : players)
        if (p->AccountID == accountId) return p.get();
    return nullptr;
}

void PlayerManager::RemovePlayer(std::int64_t accountId) {
    auto it = std::find_if(players.begin(), players.end(),
                           [&](const auto& p) { return p->AccountID == accountId; });
    if (it != players.end()) players.erase(it);
}

void PlayerManager::InitMyPlayer() {
    ClearPlayer();
    m_DefaultCharacterLogged = false;
    UserInfo* mine = AddPlayer(std::make_shared<UserInfo>(AccountID, SaveData::Instance()->PlayerName()));
    // The run is created only after the record is in the roster, since it takes a pointer to the
    // entry that was kept.
    mine->RunData = std::make_unique<RunData>(mine);
    mine->RunData->Reset(false);
}

const CharacterCard* PlayerManager::DrawCharacter(bool live) {
    const GameData* data = GameData::Instance();
    if (!data) return nullptr;
    zv::Random& random = zv::Random::Global();
    const CharacterCard* drawn = nullptr;
    int wanted = 0;
    if (live) {
        if (!data->AIWeapon.empty()) {
            // The upper bound of Range must be exclusive here, as the result is used directly as
            // an index.
            const auto& plan = data->AIWeapon[static_cast<std::size_t>(
                random.Range(0, static_cast<int>(data->AIWeapon.size())))];
            // Kept for the warning below; it stays 0 when nothing was drawn from a plan.
            wanted = plan.CardNumber;
            drawn = FindCharacter(*data, wanted);
        }
    } else if (!data->AllCharacter.empty()) {
        const auto& card = data->AllCharacter[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(data->AllCharacter.size())))];
        drawn = card.get();
    }
    if (drawn) return drawn;

    // A plan that names no character (or an empty slot) must not leave the participant
    // without a body to play: it plays the default character instead.
    const CharacterCard* fallback = FindCharacter(*data, DEFAULT_CHARACTER);
    // When the default character is missing too, the first filled slot of the content is taken.
    if (!fallback)
        for (const auto& c : data->AllCharacter)
            if (c) {
                fallback = c.get();
                break;
            }
    if (!m_DefaultCharacterLogged) {
        m_DefaultCharacterLogged = true;
        zv::Log::WarningF("InitPlayer: the drawn entry names no character ({}); character {} plays instead",
                          wanted, fallback ? fallback->CardNumber : 0);
    }
    return fallback;
}

UserInfo* PlayerManager::InitPlayer() {
    const bool live = ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live;
    // With only the local participant present under id 10000, the first simulated one gets 10001.
    const auto id = AccountID + static_cast<std::int64_t>(players.size());
    auto record = std::make_shared<UserInfo>(id, RandomNames::GetRandomName());
    const CharacterCard* content = DrawCharacter(live);
    // The card is copied into the record before the run exists, so AddCharacter below receives the
    // participant's own copy and not the shared content card.
    if (content) record->SetOwnCard(*content);

    UserInfo* info = AddPlayer(std::move(record));
    if (!info) return nullptr;
    info->RunData = std::make_unique<RunData>(info);
    RunData& run = *info->RunData;
    run.Reset(false);
    if (info->Card) run.AddCharacter(info->Card);

    if (live) {
        // Runs after Reset and AddCharacter and before any weapon is added: a stored 15 becomes
        // 150, and whatever is added later is not multiplied.
        run.Effects.SetInt(EffectKey::stat_max_hp, run.Effects.GetInt(EffectKey::stat_max_hp) * 10);
        AIPlayerAddWeapon(*info);
    } else if (info->Card && !info->Card->FirstWeapons.empty()) {
        const auto& first = info->Card->FirstWeapons;
        WeaponCard* weapon =
            first[static_cast<std::size_t>(zv::Random::Global().Range(0, static_cast<int>(first.size())))];
        // A slot in the first-weapon list can be null; the participant then starts without a
        // weapon.
        if (weapon) run.AddWeapon(weapon, true);
    }
    return info;
}

void PlayerManager::AIPlayerAddWeapon(UserInfo& info) {
    const GameData* data = GameData::Instance();
    if (!data || !info.Card || !info.RunData) return;
    const GameData::AIWeaponConfig* plan = FindPlan(*data, info.Card->CardNumber);
    // The wave is checked while still signed, before it is converted to an index.
    if (!plan || RunData::GameWave < 0) return;
    const auto wave = static_cast<std::size_t>(RunData::GameWave);
    if (wave >= plan->WeaponIds.size()) return;
    std::string_view rest = plan->WeaponIds[wave];
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // Without a comma, find returns npos and substr takes all the remaining text, which makes
        // it the last piece. "5, 7,,x" gives "5", " 7", "" and "x": the first two parse and the
        // others are skipped. A number listed twice adds its weapon twice.
        const std::string_view piece = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        int number = 0;
        if (!ParseNumber(piece, number)) continue;
        // The content's card is shared: the run holds it as it holds every bought weapon.
        if (WeaponCard* weapon = FindWeapon(*data, number)) info.RunData->AddWeapon(weapon, false);
    }
}
