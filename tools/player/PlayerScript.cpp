#include "tools/player/PlayerScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Text.h"
#include "game/arena/EntityBirth.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/projectiles/EnemyProjectile.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/arena/weapons/WeaponBase.h"
#include "game/flow/loot/PickupItem.h"
#include "game/flow/loot/PickupLoot.h"
#include "game/flow/map/EnterNextLevel.h"
#include "game/flow/map/MapMananger.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/npc/NPCBase.h"
#include "game/flow/npc/NPCManager.h"
#include "game/flow/service/MainService.h"
#include "game/frame/GameSave.h"
#include "game/frame/SaveManager.h"
#include "game/rules/cards/CardBase.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/WeaponStats.h"
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/hub/UIWarehouseItem.h"
#include "game/ui/hud/UIJoystick.h"
#include "game/ui/panels/UIItemBase.h"
#include "tools/player/OfferJudge.h"

namespace {

// Arena units: the centre distance at which a monster, a boss or a shot hurts the character.
constexpr float MONSTER_REACH = 60.0f;
constexpr float BOSS_REACH = 110.0f;
constexpr float SHOT_REACH = 35.0f;
// A pickup is worth a walk when it is this near and no monster is this near to it.
constexpr float PICKUP_REACH = 360.0f;
constexpr float PICKUP_CLEARANCE = 140.0f;
// Below this share of its health (in tenths) the character is hurt: food first.
constexpr int HURT_TENTHS = 6;
// The stick is dragged this share of the screen's height from where it was pressed.
constexpr float STICK_DRAG = 0.06f;
// The pictures of fixed points: the wave picture is taken this long into the wave of
// that number; the rest-phase picture in the first rest phase, in the portal.
constexpr int SHOT_WAVE = 2;
constexpr int WAVE_SHOT_FRAMES = 60 * 20;
constexpr int MENU_SHOT_FRAMES = 60;
// The rest phase is read back this long after it began: the snapshot is stored by then.
constexpr int REST_REPORT_FRAMES = 60 * 3;

// The rest phase: keepers are walked up to this near and stood by this long (their offers
// open meanwhile); box items are stood on; the portal is entered this deep.
constexpr float KEEPER_REACH = 35.0f;
constexpr int KEEPER_STAY_FRAMES = 60;
// At most so many level-up cards are opened at one visit, and the offers closed so often.
constexpr int MAX_CARD_LOOKS = 12;
constexpr int MAX_CLOSES = 3;
// The shop's offers are rerolled at most so often at one visit, and only while so much gold
// stays over for buying; the new offers take this long to show.
constexpr int MAX_REROLLS = 4;
constexpr int REROLL_RESERVE = 15;
constexpr int REROLL_SETTLE_FRAMES = 45;
// The rest-phase picture: the first rest phase's shop open, once its offers have settled.
constexpr int REST_SHOT_FRAMES = 40;
constexpr int KEEPER_WAIT_FRAMES = 60 * 3;
constexpr float BOX_REACH = 12.0f;
constexpr int BOX_STAY_FRAMES = 30;
constexpr int BOX_LOOKUP_FRAMES = 30;
constexpr float PORTAL_REACH = 20.0f;
// A rest-phase step that takes longer than this is left for the next one.
constexpr int REST_STEP_FRAMES = 60 * 15;
// The end page settles (its settlement bar fills) before the script reads it.
constexpr int END_PAGE_FRAMES = 60 * 2;
// How often the fight looks up from the arena for a tutorial tip in front of it.
constexpr std::uint64_t TIP_CHECK_FRAMES = 15;

constexpr std::string_view CHARACTER_LIST = "MenuLevelUp/List/Viewport/Content";
constexpr std::string_view WEAPON_LIST = "MenuWeapon/List/Viewport/Content";

// The window shows an advert on an overlay of its own, whose objects are named after it.
bool InAdvert(const ScreenControls::Control& c) {
    for (const zv::GameObject* o = c.Object; o;) {
        if (o->Name().starts_with("Advert:")) return true;
        const zv::Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->Owner() : nullptr;
    }
    return false;
}

float Length(zv::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

zv::Vec2 Normalised(zv::Vec2 v) {
    const float l = Length(v);
    return l > 1e-4f ? zv::Vec2{v.x / l, v.y / l} : zv::Vec2{};
}

// How fast a monster runs as the screen shows it: a pursuer that has chased for a while
// runs far faster than it started.
float ThreatSpeed(const Unit& u) {
    return static_cast<float>(std::max(0, u.CurrentStats.speed + u.BonusSpeed));
}

zv::Vec2 Flat(const zv::Vec3& v) {
    return {v.x, v.y};
}

const char* StateName(MatchState state) {
    switch (state) {
    case MatchState::Wait:
        return "wait";
    case MatchState::Playing:
        return "playing";
    case MatchState::Pause:
        return "pause";
    case MatchState::Shoping:
        return "rest";
    case MatchState::Finish:
        return "finish";
    }
    return "?";
}

nlohmann::ordered_json RunFigures() {
    nlohmann::ordered_json line;
    line["wave"] = RunData::GameWave + 1;
    if (const RunData* run = RunData::Instance()) {
        line["gold"] = run->Gold;
        line["bonus_gold"] = run->BonusGold;
        line["xp"] = run->CurrentXp;
        line["level"] = run->CurrentLevel;
    }
    return line;
}

// The run's cards as its snapshot names them: by their place in the content.
nlohmann::ordered_json RunCards() {
    nlohmann::ordered_json line;
    const RunData* run = RunData::Instance();
    if (!run) return line;
    std::vector<int> weapons, items, levelUps;
    for (const WeaponCard* w : run->Weapons)
        if (w) weapons.push_back(w->ID);
    for (const CardBase* item : run->Items)
        if (dynamic_cast<const PropCard*>(item)) items.push_back(item->ID);
    for (const CardBase* card : run->LevelUpItems)
        if (card) levelUps.push_back(card->ID);
    line["weapons"] = weapons;
    line["items"] = items;
    line["level_ups"] = levelUps;
    return line;
}

} // namespace

PlayerScript::PlayerScript(PlayOptions options) : m_Options(std::move(options)), m_Random(m_Options.Seed) {
    if (!m_Options.Report.empty()) {
        m_Report.open(m_Options.Report, std::ios::out | std::ios::trunc);
        if (!m_Report) zv::Log::ErrorF("Player script: cannot write its report to {}", m_Options.Report);
    }
    if (!m_Options.Shots.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(m_Options.Shots, ec);
    }
    zv::Log::InfoF("Player script: seed {}, {}", m_Options.Seed,
                   m_Options.Waves > 0 ? std::to_string(m_Options.Waves) + " waves"
                                       : std::string("a whole run"));
}

PlayerScript::~PlayerScript() = default;

std::string_view PlayerScript::GoalName(Goal goal) {
    switch (goal) {
    case Goal::Consent:
        return "consent";
    case Goal::OpenCharacters:
        return "open the characters";
    case Goal::PickCharacter:
        return "pick a character";
    case Goal::OpenWeapons:
        return "open the weapons";
    case Goal::PickWeapon:
        return "pick a weapon";
    case Goal::BackToSetUp:
        return "back to the set-up page";
    case Goal::PickDifficulty:
        return "pick the first difficulty";
    case Goal::Start:
        return "start the run";
    case Goal::Run:
        return "play the run";
    case Goal::EndPage:
        return "the end page";
    case Goal::Done:
        return "done";
    }
    return "?";
}

void PlayerScript::SetGoal(Goal goal) {
    if (goal == m_Goal) return;
    zv::Log::InfoF("Player script: {} (frame {})", GoalName(goal), m_Frame);
    m_Goal = goal;
    m_GoalFrames = 0;
}

void PlayerScript::Report(const std::string& line) {
    if (!m_Report) return;
    m_Report << line << '\n';
    m_Report.flush();
}

void PlayerScript::Shot(std::string name) {
    if (m_Options.Shots.empty()) return;
    m_ShotsDue.push_back(std::move(name));
}

void PlayerScript::AfterDraw(zv::Renderer& renderer) {
    for (const std::string& name : m_ShotsDue) {
        const std::string path = (std::filesystem::path(m_Options.Shots) / (name + ".png")).string();
        if (renderer.SavePng(path)) zv::Log::InfoF("Player script: {} written", path);
    }
    m_ShotsDue.clear();
}

void PlayerScript::Feed() {
    ++m_Frame;
    if (m_PendingUp) {
        zv::Input::QueuePointer(zv::PointerPhase::Up, zv::Input::MOUSE_POINTER, m_PendingUpAt);
        m_PendingUp = false;
    }
    if (m_Goal == Goal::Done) return;
    Observe();
    if (m_Goal == Goal::Done) return;
    ++m_GoalFrames;
    if (m_GoalFrames > STUCK_FRAMES) {
        zv::Log::ErrorF("Player script: stuck at \"{}\" in the scene {} for {} frames; the controls on the "
                        "screen: {}",
                        GoalName(m_Goal), m_Scene, STUCK_FRAMES, ScreenControls::Describe());
        m_Stuck = true;
        Shot("stuck");
        ReleaseStick();
        SetGoal(Goal::Done);
        return;
    }
    // An advert over the game (in the window) takes every touch: it is watched to its end
    // and closed, as a player must.
    if (m_Wait == 0 && m_Frame % TIP_CHECK_FRAMES == 0 && CloseAdvert()) return;
    if (m_Wait > 0) {
        --m_Wait;
        // The fight goes on while the screens settle.
        if (m_Goal != Goal::Run) return;
    }
    Decide();
}

// What the run shows this frame, written down as it changes.
void PlayerScript::Observe() {
    const zv::Scene* scene = zv::SceneManager::ActiveScene();
    const std::string name = scene ? scene->Name() : std::string();
    if (name != m_Scene) {
        m_Scene = name;
        zv::Log::InfoF("Player script: the scene is {} (frame {})", m_Scene, m_Frame);
    }
    if (m_Scene != "GameLevel") {
        m_LastState = -1;
        return;
    }
    const MatchState state = GameManager::GetMatchState();
    const int now = static_cast<int>(state);
    if (now != m_LastState && m_LastState == static_cast<int>(MatchState::Shoping)) ReportRest();
    if (now != m_LastState) {
        m_LastState = now;
        m_PlayingFrames = 0;
        // The stick lets go as the arena changes hands (a wave's end, the rest phase): the
        // stick drops a finger held over the change, and a finger still down would steer nothing.
        ReleaseStick();
        zv::Log::InfoF("Player script: wave {}, {} (frame {})", RunData::GameWave + 1, StateName(state),
                       m_Frame);
        if (state == MatchState::Playing && RunData::GameWave != m_LastWaveReported) {
            m_LastWaveReported = RunData::GameWave;
            ++m_WavesEntered;
            nlohmann::ordered_json line{{"event", "wave"}};
            line.update(RunFigures());
            Report(line.dump());
        }
        if (state == MatchState::Shoping) {
            ++m_RestsSeen;
            m_RestReported = false;
            // The rest phase opens with a save of the run; a resumed run opens in its rest
            // phase, holding what its snapshot held.
            nlohmann::ordered_json entered{
                {"event", m_Resumed && m_RestsSeen == 1 ? "resumed" : "rest_entered"}};
            entered.update(RunFigures());
            entered.update(RunCards());
            Report(entered.dump());
            // Asked for so many waves: done as the last of them ends.
            if (m_Options.Waves > 0 && m_RestsSeen >= m_Options.Waves) {
                ReleaseStick();
                nlohmann::ordered_json line{{"event", "stopped"}};
                line.update(RunFigures());
                Report(line.dump());
                SetGoal(Goal::Done);
                return;
            }
        }
        // The match reads Finish before its first wave too: only a run that played ends.
        if (state == MatchState::Finish && m_WavesEntered > 0 && !m_FinishReported) {
            m_FinishReported = true;
            nlohmann::ordered_json line{{"event", "finish"},
                                        {"outcome", GameManager::GameIsWin ? "win" : "loss"}};
            line.update(RunFigures());
            line["combat_seconds"] = GameManager::GameCombatTime;
            Report(line.dump());
        }
    }
    ++m_PlayingFrames;
    // The wave's picture: the first moment past its time with the fight on screen (not a
    // revive offer or its advert).
    if (state == MatchState::Playing && RunData::GameWave + 1 == SHOT_WAVE &&
        m_PlayingFrames >= WAVE_SHOT_FRAMES && !m_WaveShotTaken && FightOnScreen()) {
        m_WaveShotTaken = true;
        Shot("wave");
    }
    if (state == MatchState::Shoping) {
        if (m_PlayingFrames >= REST_REPORT_FRAMES) ReportRest();
    }
}

// The rest phase as the run shows it and as its snapshot stored it.
void PlayerScript::ReportRest() {
    if (m_RestReported) return;
    m_RestReported = true;
    nlohmann::ordered_json line{{"event", "rest"}};
    line.update(RunFigures());
    const SaveManager* saves = SaveManager::Instance();
    if (saves && saves->GameSaveData) {
        const GameSave& save = *saves->GameSaveData;
        line["saved"] = {{"wave", save.GameWave + 1},
                         {"gold", save.Gold},
                         {"xp", save.CurrentXp},
                         {"level", save.CurrentLevel}};
    }
    Report(line.dump());
}

void PlayerScript::Decide() {
    switch (m_Goal) {
    case Goal::Consent:
        if (TapControl("Panel/Agree")) SetGoal(Goal::OpenCharacters);
        // A store that holds the consent already goes straight on.
        if (m_Scene == "Menu") SetGoal(Goal::OpenCharacters);
        return;
    case Goal::OpenCharacters:
    case Goal::PickCharacter:
    case Goal::OpenWeapons:
    case Goal::PickWeapon:
    case Goal::BackToSetUp:
    case Goal::PickDifficulty:
    case Goal::Start:
        Menu();
        return;
    case Goal::Run:
        Run();
        return;
    case Goal::EndPage:
        EndPage();
        return;
    case Goal::Done:
        return;
    }
}

void PlayerScript::Menu() {
    if (m_Scene != "Menu") return;
    const bool setUpShown = ScreenControls::Find("Start/Start") || ScreenControls::Find("Start/Continue");
    switch (m_Goal) {
    case Goal::OpenCharacters:
        if (!setUpShown) {
            m_MenuFrames = 0;
            return;
        }
        // The set-up page settles (its preview, its map) before its picture and the first tap.
        if (++m_MenuFrames == MENU_SHOT_FRAMES) Shot("menu");
        if (m_MenuFrames <= MENU_SHOT_FRAMES) return;
        // A saved run goes on as it was: its character and weapon are the snapshot's.
        if (ScreenControls::Find("Start/Continue")) {
            SetGoal(Goal::Start);
        } else if (TapControl("Tab1")) {
            SetGoal(Goal::PickCharacter);
        } else {
            SetGoal(Goal::PickDifficulty); // no tab bar: the stored character and weapon
        }
        return;
    case Goal::PickCharacter:
    case Goal::PickWeapon: {
        const bool character = m_Goal == Goal::PickCharacter;
        ScreenControls::Children(character ? CHARACTER_LIST : WEAPON_LIST, m_Items);
        std::erase_if(m_Items, [](const ScreenControls::Control& c) {
            const UIItemBase* item = c.Object->GetComponent<UIItemBase>();
            return !item || !item->propertyBase() || item->propertyBase()->IsLock();
        });
        if (m_Items.empty()) return;
        const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, m_Items.size() - 1)(m_Random);
        const CardBase* card = m_Items[pick].Object->GetComponent<UIItemBase>()->propertyBase();
        (character ? m_PickedCharacter : m_PickedWeapon) = card->CardNumber;
        Tap(m_Items[pick].Centre);
        SetGoal(character ? Goal::OpenWeapons : Goal::BackToSetUp);
        return;
    }
    case Goal::OpenWeapons:
        if (TapControl("Tab4")) SetGoal(Goal::PickWeapon);
        return;
    case Goal::BackToSetUp:
        if (TapControl("Tab0")) SetGoal(Goal::PickDifficulty);
        return;
    case Goal::PickDifficulty:
        if (!setUpShown) return;
        if (!TapControl("Stage/Left")) SetGoal(Goal::Start);
        return;
    case Goal::Start: {
        const bool resumed = TapControl("Start/Continue");
        if (resumed || TapControl("Start/Start")) {
            nlohmann::ordered_json line{{"event", "start"},
                                        {"resumed", resumed},
                                        {"character", m_PickedCharacter},
                                        {"weapon", m_PickedWeapon}};
            Report(line.dump());
            m_RunStarted = true;
            m_Resumed = resumed;
            SetGoal(Goal::Run);
        }
        return;
    }
    default:
        return;
    }
}

void PlayerScript::Run() {
    if (m_Scene == "GameFinish") {
        ReleaseStick();
        SetGoal(Goal::EndPage);
        return;
    }
    if (m_Scene == "GameLevel") m_InGame = true;
    if (m_Scene == "Menu" && m_InGame) {
        // Back at the menu without an end page: the run was left.
        Report(R"({"event":"menu"})");
        SetGoal(Goal::Done);
        return;
    }
    if (m_Scene != "GameLevel") return;
    if (m_Options.DieOnce && OwnDeath()) return;
    // What opens in front of the arena: the tutorial's tips (acknowledged), the revive offer
    // (taken: the adverts it asks for are watched) and the diamond lottery (declined).
    if (m_Wait == 0 && m_Frame % TIP_CHECK_FRAMES == 0 &&
        (TapControl("BtnTeach") || TapControl("Panel/Yes") || TapControl("Lottery/NoThanks")))
        return;
    GameManager* flow = GameManager::Instance();
    FirstPlayerController* player = flow ? flow->LocalPlayer() : nullptr;
    const MatchState state = GameManager::GetMatchState();
    if (state != MatchState::Shoping) m_RestStep = RestStep::Shop;
    if (state == MatchState::Playing && player && !player->IsDead) {
        m_GoalFrames = 0; // a long wave is progress
        ChargingToDie() ? Charge(*player) : Fight(*player);
        return;
    }
    if (state == MatchState::Shoping && player && !player->IsDead) {
        Rest(*player);
        return;
    }
    ReleaseStick();
    if (state == MatchState::Wait) m_GoalFrames = 0;
}

// The offer slot of the hub on the screen, with what it shows; none when it cannot be pressed
// (a slot bought or used is greyed).
const UIWarehouseItem* PlayerScript::OfferSlot(int index, ScreenControls::Control& control) const {
    static constexpr std::array<std::string_view, 4> SLOTS{"Items/Slot0", "Items/Slot1", "Items/Slot2",
                                                           "Items/Slot3"};
    if (index < 0 || index >= static_cast<int>(SLOTS.size())) return nullptr;
    const std::optional<ScreenControls::Control> found =
        ScreenControls::Find(SLOTS[static_cast<std::size_t>(index)]);
    if (!found) return nullptr;
    control = *found;
    return found->Object->GetComponentInParent<UIWarehouseItem>();
}

// The best offer slot not looked at yet in this visit, of those worth at least floor: the
// shop's by worth for its price, the level keeper's by worth; -1 when there is none.
int PlayerScript::BestOffer(bool shop, float floor, ScreenControls::Control& control) {
    const RunData* run = RunData::Instance();
    if (!run) return -1;
    int pick = -1;
    float best = 0;
    for (int i = 0; i < UIWarehouse::SLOT_COUNT; ++i) {
        if (m_LookedAt & (1u << i)) continue;
        ScreenControls::Control c;
        const UIWarehouseItem* slot = OfferSlot(i, c);
        if (!slot) continue;
        const CardBase* card =
            shop ? slot->ShopItemData().Card : static_cast<const CardBase*>(slot->LevelUpCardData());
        if (!card || (shop && slot->ShopItemData().IsBought)) continue;
        const float worth = OfferJudge::Worth(*card, *run);
        if (worth < floor) continue;
        // The shop's offers by what they give for their price (as the slot shows it), among
        // those the gold buys; the level-up cards are free.
        float score = worth;
        if (shop) {
            const int price = ItemService::GetValue(slot->ShopItemData().WaveValue, card->CardPrice(), true,
                                                    dynamic_cast<const WeaponCard*>(card) != nullptr);
            if (price > run->GetCurrency()) continue;
            score = worth / static_cast<float>(std::max(price, 1));
        }
        if (pick < 0 || score > best) {
            best = score;
            pick = i;
            control = c;
        }
    }
    return pick;
}

// One step at the shop keeper: buy the offer whose card is open when it is worth its price
// and the gold is there, or open the most worthwhile offer not looked at yet; with none left,
// close the offers. False when there is nothing left to do here.
bool PlayerScript::Shop() {
    const UIWarehouse* hub = UIWarehouse::Instance();
    const RunData* run = RunData::Instance();
    if (!hub || !run) return false;
    if (m_OfferOpen) {
        m_OfferOpen = false;
        const CardBase* card = hub->ShownCard();
        // The buy button shows the price.
        if (card && hub->IsShowInforPanel() && run->GetCurrency() >= hub->CardPrice() &&
            OfferJudge::Worth(*card, *run) >= OfferJudge::WORTHWHILE) {
            const int gold = run->Gold;
            if (TapControl("ShopBuy/Button")) {
                nlohmann::ordered_json line{
                    {"event", "bought"}, {"card", card->CardNumber}, {"gold_before", gold}};
                Report(line.dump());
                return true;
            }
        }
    }
    ScreenControls::Control control;
    if (const int pick = BestOffer(true, OfferJudge::WORTHWHILE, control); pick >= 0) {
        m_LookedAt |= 1u << pick;
        Tap(control.Centre);
        m_OfferOpen = true;
        return true;
    }
    // Nothing worth it on show and gold to spare: new offers, at the reroll's price.
    if (m_Rerolls < MAX_REROLLS && run->Gold >= hub->RerollPrice() + REROLL_RESERVE &&
        TapControl("UIWarehouse/Refresh")) {
        ++m_Rerolls;
        m_LookedAt = 0;
        m_Wait = REROLL_SETTLE_FRAMES;
        Report(R"({"event":"rerolled"})");
        return true;
    }
    return ++m_Closes <= MAX_CLOSES && TapControl("Cancle");
}

// One step at the level keeper: take the card whose panel is open, or open the most
// worthwhile of the offered cards. False when no card is offered any more.
bool PlayerScript::TakeLevelCards() {
    // The hub shows how many levels still wait for a card; with none the player moves on.
    const MainService* service = MainService::Instance();
    const bool waiting = service && !service->UpgradesToProcess.empty();
    // The pick button takes only the card the player opened.
    if (waiting && m_OfferOpen && TapControl("LevelSelect/Button")) {
        m_OfferOpen = false;
        m_LookedAt = 0;
        const UIWarehouse* hub = UIWarehouse::Instance();
        const CardBase* card = hub ? hub->ShownCard() : nullptr;
        nlohmann::ordered_json line{{"event", "card_taken"}, {"card", card ? card->CardNumber : 0}};
        Report(line.dump());
        return true;
    }
    m_OfferOpen = false;
    ScreenControls::Control control;
    if (waiting && m_CardLooks < MAX_CARD_LOOKS) {
        // A card is taken for every level: the best of them, even when it is worth little.
        int pick = BestOffer(false, -1e9f, control);
        if (pick < 0) {
            m_LookedAt = 0; // every card was opened once: look again
            pick = BestOffer(false, -1e9f, control);
        }
        if (pick >= 0) {
            ++m_CardLooks;
            m_LookedAt |= 1u << pick;
            Tap(control.Centre);
            m_OfferOpen = true;
            return true;
        }
    }
    return ++m_Closes <= MAX_CLOSES && TapControl("Cancle");
}

// The advert overlay's panel button reads "Skip" until the advert has run, then "Close";
// a native advert's card has its close button at once.
// The arena in play, with nothing in front of it: the character alive, no revive offer and
// no advert.
bool PlayerScript::FightOnScreen() const {
    const GameManager* flow = GameManager::Instance();
    const FirstPlayerController* player = flow ? flow->LocalPlayer() : nullptr;
    return player && !player->IsDead && zv::Time::TimeScale() > 0 && !ScreenControls::Find("Panel/Yes") &&
           !AdvertOpen();
}

bool PlayerScript::AdvertOpen() const {
    const std::optional<ScreenControls::Control> button = ScreenControls::FindDrawn("Panel/Button");
    const std::optional<ScreenControls::Control> close = ScreenControls::FindDrawn("Card/Close");
    return (button && InAdvert(*button)) || (close && InAdvert(*close));
}

bool PlayerScript::CloseAdvert() {
    const auto advert = InAdvert;
    if (const std::optional<ScreenControls::Control> button = ScreenControls::FindDrawn("Panel/Button");
        button && advert(*button)) {
        const zv::Text* label = button->Object->GetComponentInChildren<zv::Text>();
        if (!label || !label->GetText().starts_with("Close")) return true; // still running
        ReleaseStick();
        zv::Log::Info("Player script: closes the advert");
        Tap(button->Centre);
        return true;
    }
    if (const std::optional<ScreenControls::Control> close = ScreenControls::FindDrawn("Card/Close");
        close && advert(*close)) {
        ReleaseStick();
        Tap(close->Centre);
        return true;
    }
    return false;
}

// One step on a box item whose card is open: taken when it is worth carrying, sold back when
// it is not or when taking it did nothing (a weapon with no slot free). False once the card
// has gone.
bool PlayerScript::BoxStep() {
    const UIWarehouse* hub = UIWarehouse::Instance();
    const RunData* run = RunData::Instance();
    const CardBase* card = hub && hub->IsShowInforPanel() && hub->CurrentMenu() == UIWarehouse::MENU_BOX
                               ? hub->ShownCard()
                               : nullptr;
    if (!card || !run) return false;
    const int number = card->CardNumber;
    if (m_BoxTries == 0 && OfferJudge::Worth(*card, *run) > 0 && TapControl("BoxSelect/Button")) {
        ++m_BoxTries;
        nlohmann::ordered_json line{{"event", "box_taken"}, {"card", number}};
        Report(line.dump());
        return true;
    }
    if (m_BoxTries < 3 && TapControl("Recycle/Button")) {
        ++m_BoxTries;
        nlohmann::ordered_json line{{"event", "box_recycled"}, {"card", number}};
        Report(line.dump());
        return true;
    }
    return false;
}

void PlayerScript::NextRestStep(RestStep step) {
    ReleaseStick();
    m_CardLooks = m_Closes = m_BoxTries = m_Rerolls = 0;
    m_LookedAt = 0;
    m_OfferOpen = false;
    m_RestStep = step;
    m_RestStepFrames = 0;
    m_AtKeeperFrames = 0;
}

// Walks towards a point of the arena; true (and standing) once within reach of it.
bool PlayerScript::WalkTo(FirstPlayerController& player, zv::Vec2 target, float reach) {
    const zv::Vec2 way = target - player.Position();
    if (Length(way) <= reach) {
        ReleaseStick();
        return true;
    }
    // A panel of the hub left open covers the stick: it is closed first.
    if (!m_StickHeld && !StickPoint()) {
        if (m_Wait == 0 && !m_PendingUp) TapControl("Cancle");
        return false;
    }
    Steer(Normalised(way));
    return false;
}

// The rest phase, as a player goes through it: to the shop keeper, to the level keeper when
// levels wait, over the box items, then into the portal and its Go button.
void PlayerScript::Rest(FirstPlayerController& player) {
    ++m_RestStepFrames;
    if (m_RestStepFrames > REST_STEP_FRAMES && m_RestStep != RestStep::Leaving) {
        zv::Log::WarningF("Player script: gave up on a rest-phase step after {} frames", REST_STEP_FRAMES);
        NextRestStep(static_cast<RestStep>(static_cast<int>(m_RestStep) + 1));
        return;
    }
    auto keeperAt = [](NPCType type, zv::Vec2& at) {
        const NPCManager* keepers = NPCManager::Instance();
        const NPCBase* keeper = keepers ? keepers->Find(type) : nullptr;
        if (!keeper || !keeper->Owner().ActiveInHierarchy()) return false;
        at = Flat(keeper->GetTransform().Position());
        return at.y < NPCBase::PARKED.y * 0.5f; // parked keepers wait far out of the arena
    };
    switch (m_RestStep) {
    case RestStep::Shop:
    case RestStep::Level: {
        const bool shop = m_RestStep == RestStep::Shop;
        zv::Vec2 at;
        if (!keeperAt(shop ? NPCType::ShopNPC : NPCType::LevelNPC, at)) {
            // The keepers drop in at the start; the level keeper stays away without levels.
            if (m_RestStepFrames > KEEPER_WAIT_FRAMES) NextRestStep(shop ? RestStep::Level : RestStep::Boxes);
            return;
        }
        if (!WalkTo(player, at, KEEPER_REACH)) return;
        // The first rest phase's picture: the hub with the shop keeper's offers open.
        if (shop && m_RestsSeen == 1 && !m_RestShotTaken && ScreenControls::Find("Items/Slot0")) {
            if (++m_RestShotFrames < REST_SHOT_FRAMES) return;
            m_RestShotTaken = true;
            Shot("rest");
            return;
        }
        // Standing by the keeper opens its offers: the shop's are bought a few at a time,
        // every level-up card waiting is taken; with nothing more to do the player goes on.
        if (m_Wait == 0 && (shop ? Shop() : TakeLevelCards())) {
            m_AtKeeperFrames = 0;
            return;
        }
        if (++m_AtKeeperFrames < KEEPER_STAY_FRAMES) return;
        NextRestStep(shop ? RestStep::Level : RestStep::Boxes);
        return;
    }
    case RestStep::Boxes: {
        // The nearest box item not stood on yet.
        const PickupItem* nearest = nullptr;
        float best = 1e9f;
        if (m_RestStepFrames % BOX_LOOKUP_FRAMES == 1 || !m_Box)
            for (const PickupItem* item : zv::FindObjectsOfType<PickupItem>()) {
                if (std::find(m_BoxesVisited.begin(), m_BoxesVisited.end(), item) != m_BoxesVisited.end())
                    continue;
                const float d = Length(Flat(item->GetTransform().Position()) - player.Position());
                if (d < best) {
                    best = d;
                    nearest = item;
                }
            }
        if (nearest && nearest != m_Box.Get()) {
            m_Box = const_cast<PickupItem*>(nearest);
            m_BoxTries = 0;
        }
        PickupItem* box = m_Box.Get();
        if (!box) {
            m_BoxesVisited.clear();
            NextRestStep(RestStep::Portal);
            return;
        }
        if (!WalkTo(player, Flat(box->GetTransform().Position()), BOX_REACH)) return;
        // Standing on it opens its card: taken when it helps and can be carried, else sold
        // back for gold.
        if (m_Wait == 0 && BoxStep()) {
            m_AtKeeperFrames = 0;
            return;
        }
        if (++m_AtKeeperFrames < BOX_STAY_FRAMES) return;
        m_AtKeeperFrames = 0;
        m_BoxesVisited.push_back(box);
        m_Box.Reset();
        return;
    }
    case RestStep::Portal: {
        const MapMananger* map = MapMananger::Instance();
        const EnterNextLevel* portal = map ? map->EnterNextLevel.Get() : nullptr;
        if (!portal) return;
        WalkTo(player, Flat(portal->GetTransform().Position()), PORTAL_REACH);
        if (m_Wait > 0 || !ScreenControls::Find("GoButton")) return;
        if (TapControl("GoButton")) NextRestStep(RestStep::Leaving);
        return;
    }
    case RestStep::Leaving:
        ReleaseStick();
        return;
    }
}

// The end page: the pass settlement's panel closed when it opens, then back to the menu.
void PlayerScript::EndPage() {
    if (m_Scene == "Menu") {
        Report(R"({"event":"menu"})");
        SetGoal(Goal::Done);
        return;
    }
    if (m_Scene != "GameFinish" || m_GoalFrames < END_PAGE_FRAMES) return;
    if (!m_EndPageReported) {
        m_EndPageReported = true;
        Shot("end");
        Report(R"({"event":"end_page"})");
        return;
    }
    if (TapControl("Panel/Close")) return;
    TapControl("Buttons/BackMenu");
}

// Reads the arena as the screen shows it (the character, the monsters and the monsters about
// to appear, their shots, the border, the pickups) and lets the planner choose: run through
// the open, stand whenever the weapons can strike, collect what lies clear of the monsters.
void PlayerScript::Fight(FirstPlayerController& player) {
    GameManager* flow = GameManager::Instance();
    const EntitySpawnerManager* spawner = flow ? flow->EntitySpawnerManager.Get() : nullptr;
    const zv::Vec2 at = player.Position();

    FightPlanner::View& view = m_View;
    view.At = at;
    view.Speed = static_cast<float>(std::max(player.MaxStats.speed, 1));
    view.Threats.clear();
    if (spawner) {
        for (std::size_t i = 0; i < spawner->Enemies().size(); ++i)
            if (const Unit* u = spawner->Enemies()[i]; u && !u->IsDead)
                view.Threats.push_back({u->Position(), ThreatSpeed(*u), {}, MONSTER_REACH, 1.0f});
        for (std::size_t i = 0; i < spawner->Bosses().size(); ++i)
            if (const Unit* u = spawner->Bosses()[i]; u && !u->IsDead)
                view.Threats.push_back({u->Position(), ThreatSpeed(*u), {}, BOSS_REACH, 2.0f});
        // A flickering birth marker is a monster about to be there.
        for (const EntityBirth* birth : spawner->Births())
            if (birth)
                view.Threats.push_back({Flat(birth->GetTransform().Position()), 0, {}, MONSTER_REACH, 0.7f});
    }
    if (const ProjectilesPool* shots = ProjectilesPool::Instance())
        for (std::size_t i = 0; i < shots->InFlightCount(); ++i)
            if (const auto* shot = dynamic_cast<const EnemyProjectile*>(shots->InFlightAt(i));
                shot && shot->Owner().ActiveInHierarchy())
                view.Threats.push_back(
                    {Flat(shot->GetTransform().Position()), 0, Flat(shot->m_Velocity), SHOT_REACH, 1.0f});

    const SpawnZone* zone = SpawnZone::Instance();
    view.Centre = zone ? zone->Center() : at;
    if (!zone)
        view.DepthOf = nullptr;
    else if (!view.DepthOf)
        view.DepthOf = [](zv::Vec2 p) {
            const SpawnZone* z = SpawnZone::Instance();
            return z ? z->DepthOf(p) : 1e9f;
        };
    view.Hurt = player.CurrentStats.health * 10 < player.MaxStats.health * HURT_TENTHS;

    // The nearest pickup that lies clear of monsters; food first while hurt.
    view.Pickup.reset();
    float best = PICKUP_REACH;
    auto consider = [&](const PickupLoot* loot, float bonus) {
        if (!loot || loot->IsTaken()) return;
        const zv::Vec2 p = Flat(loot->GetTransform().Position());
        const float dist = Length(p - at) - bonus;
        if (dist >= best) return;
        for (const FightPlanner::Threat& t : view.Threats)
            if (Length(t.At - p) < PICKUP_CLEARANCE) return;
        best = dist;
        view.Pickup = p;
    };
    if (MainService* service = MainService::Instance()) {
        for (const zv::Ref<PickupLoot>& g : service->Loot().Golds())
            consider(g.Get(), 0);
        for (const zv::Ref<PickupLoot>& c : service->Loot().Consumables())
            consider(c.Get(), view.Hurt ? PICKUP_REACH * 0.5f : 0);
    }

    // A weapon that has cooled down and holds a target in its range strikes as soon as the
    // character stands.
    view.WeaponReady = false;
    for (const WeaponBase* weapon : player.CurrentWeapons) {
        if (!weapon || weapon->CurrentCooldown != 0.0f || weapon->IsShooting() || !weapon->CurrentStats)
            continue;
        const Unit* target = weapon->CurrentTarget();
        if (!target || target->IsDead) continue;
        const float dist = Length(target->Position() - at);
        if (dist <= static_cast<float>(weapon->GetMaxRange()) &&
            dist >= static_cast<float>(weapon->CurrentStats->minRange)) {
            view.WeaponReady = true;
            break;
        }
    }

    const FightPlanner::Plan plan = m_Planner.Choose(view);
    if (plan.Stand()) {
        HoldStill();
        return;
    }
    Steer(plan.Direction);
}

void PlayerScript::Tap(zv::Vec2 point) {
    ReleaseStick();
    zv::Input::QueuePointer(zv::PointerPhase::Down, zv::Input::MOUSE_POINTER, point);
    m_PendingUp = true;
    m_PendingUpAt = point;
    m_Wait = SETTLE_FRAMES;
}

bool PlayerScript::TapControl(std::string_view path) {
    if (m_PendingUp) return false;
    const std::optional<ScreenControls::Control> control = ScreenControls::Find(path);
    if (!control) return false;
    zv::Log::InfoF("Player script: taps {} at ({:.0f}, {:.0f})", path, control->Centre.x, control->Centre.y);
    Tap(control->Centre);
    return true;
}

// A point where pressing reaches the stick's input area and nothing above it.
std::optional<zv::Vec2> PlayerScript::StickPoint() const {
    const zv::Vec2 screen = zv::UiSystem::ScreenSize();
    for (const float y : {0.72f, 0.6f, 0.82f, 0.5f}) {
        const zv::Vec2 p{screen.x * 0.5f, screen.y * y};
        if (const PlayerUIInput::UIJoystick* stick = PlayerUIInput::UIJoystick::Current())
            if (ScreenControls::Reaches(stick->Owner(), p)) return p;
    }
    return std::nullopt;
}

void PlayerScript::Steer(zv::Vec2 direction) {
    if (m_PendingUp) return;
    if (Length(direction) < 1e-3f) {
        ReleaseStick();
        return;
    }
    if (!m_StickHeld) {
        const std::optional<zv::Vec2> point = StickPoint();
        if (!point) return;
        m_StickAt = *point;
        m_StickHeld = true;
        m_StickDirection = {};
        zv::Input::QueuePointer(zv::PointerPhase::Down, zv::Input::MOUSE_POINTER, m_StickAt);
        return; // the drag starts the next frame, once the stick is under the finger
    }
    const zv::Vec2 delta = direction - m_StickDirection;
    if (Length(delta) < 0.05f) return;
    m_StickDirection = direction;
    const float reach = zv::UiSystem::ScreenSize().y * STICK_DRAG;
    // The screen's y runs down, the arena's up.
    zv::Input::QueuePointer(zv::PointerPhase::Move, zv::Input::MOUSE_POINTER,
                            {m_StickAt.x + direction.x * reach, m_StickAt.y - direction.y * reach});
}

void PlayerScript::ReleaseStick() {
    if (!m_StickHeld) return;
    m_StickHeld = false;
    m_StickDirection = {};
    zv::Input::QueuePointer(zv::PointerPhase::Up, zv::Input::MOUSE_POINTER, m_StickAt);
}

void PlayerScript::HoldStill() {
    if (!m_StickHeld || m_PendingUp) return;
    if (m_StickDirection.x == 0 && m_StickDirection.y == 0) return;
    // Back to where the finger went down: the stick reads zero, and the next step needs no
    // new press.
    m_StickDirection = {};
    zv::Input::QueuePointer(zv::PointerPhase::Move, zv::Input::MOUSE_POINTER, m_StickAt);
}
