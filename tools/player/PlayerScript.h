#pragma once
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/InputSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "tools/player/FightPlanner.h"
#include "tools/player/ScreenControls.h"

namespace zv {
class Renderer;
}
class FirstPlayerController;
class PickupItem;
class UIWarehouseItem;

// What the player script is asked to do.
struct PlayOptions {
    // Seeds the script's own choices; the game's random source is seeded with it too, by
    // whoever starts the game.
    std::uint64_t Seed = 1;
    // Waves to play; the script is done as the last of them ends (0: the whole run, up to
    // its end page and back to the menu).
    int Waves = 0;
    // JSON lines of what the run did, one per event; empty: none.
    std::string Report;
    // A folder for the pictures taken at fixed points of the play; empty: none.
    std::string Shots;
    // The character runs into the monsters until it dies, the revive offer is taken and its
    // adverts watched, and the revived character plays on as usual.
    bool DieOnce = false;
};

// A player made of code: it plays the real game only through what a person has, the
// pointer (as the mouse or a finger) and the keys, queued into the engine's input once per
// frame. It reads the screen as a person does: the controls in the live interface tree
// (pressed at their centres) and the arena (where the character, the monsters and the
// pickups are). Its decisions are a small machine of goals, from the consent panel through
// the set-up page, the waves and their rest phases, to the end page and back to the menu.
// Its own choices come from its seed, so the same seed plays the same game headless.
class PlayerScript : public zv::InputSource {
public:
    enum class Goal {
        Consent,        // agree to the privacy terms
        OpenCharacters, // the tab bar's character roster
        PickCharacter,
        OpenWeapons, // the tab bar's weapon roster
        PickWeapon,
        BackToSetUp,
        PickDifficulty, // turn the set-up page back to the first difficulty
        Start,          // start a new run, or go on with the saved one
        Run,            // the waves and the rest phases
        EndPage,        // the page after the run, with its settlement
        Done,
    };

    // Fewest frames between two decisions on the screens, so a tap's answer can show.
    static constexpr int SETTLE_FRAMES = 20;
    // Frames a screen may stay without the control the goal needs before the script gives up.
    static constexpr int STUCK_FRAMES = 60 * 120;

    explicit PlayerScript(PlayOptions options);
    ~PlayerScript() override;

    void Feed() override;
    // After the frame's draw pass: the pictures of the fixed points.
    void AfterDraw(zv::Renderer& renderer);

    bool Finished() const { return m_Goal == Goal::Done; }
    // 0 when the script reached its end, 1 when it got stuck (said in the log).
    int ExitCode() const { return m_Stuck ? 1 : 0; }
    Goal CurrentGoal() const { return m_Goal; }
    static std::string_view GoalName(Goal goal);

private:
    void Observe();
    void Decide();
    void Menu();
    void Run();
    void Fight(FirstPlayerController& player);
    void EndPage();
    // The steps of a rest phase, in order.
    enum class RestStep { Shop, Level, Boxes, Portal, Leaving };
    void Rest(FirstPlayerController& player);
    void NextRestStep(RestStep step);
    bool CloseAdvert();
    bool AdvertOpen() const;
    bool FightOnScreen() const;
    bool Shop();
    bool TakeLevelCards();
    bool BoxStep();
    const UIWarehouseItem* OfferSlot(int index, ScreenControls::Control& control) const;
    int BestOffer(bool shop, float floor, ScreenControls::Control& control);
    bool WalkTo(FirstPlayerController& player, zv::Vec2 target, float reach);
    void ReportRest();
    void SetGoal(Goal goal);

    // Presses and releases the pointer at a point (the release comes the next frame).
    void Tap(zv::Vec2 point);
    bool TapControl(std::string_view path);
    // Holds the movement stick towards a direction in the arena (zero lets go).
    void Steer(zv::Vec2 worldDirection);
    void ReleaseStick();
    // Keeps the finger on the stick, back at its centre: the character stands.
    void HoldStill();
    std::optional<zv::Vec2> StickPoint() const;

    void Report(const std::string& line);
    void Shot(std::string name);

    // The death on purpose (PlayOptions::DieOnce), in its own steps. OwnDeath takes the
    // frame while the offer, its advert and the revived character are shown (true).
    enum class DeathStep { Charge, Offer, Advert, Revived, Done };
    bool OwnDeath();
    void Charge(FirstPlayerController& player);
    void OwnDeathReport(const char* event);
    bool ChargingToDie() const { return m_Options.DieOnce && m_DeathStep == DeathStep::Charge; }

    PlayOptions m_Options;
    std::mt19937_64 m_Random;
    std::ofstream m_Report;
    Goal m_Goal = Goal::Consent;
    std::uint64_t m_Frame = 0;
    int m_Wait = 0;
    int m_GoalFrames = 0;
    bool m_Stuck = false;
    bool m_PendingUp = false;
    zv::Vec2 m_PendingUpAt;

    // The stick: where it was pressed and whether it is held.
    bool m_StickHeld = false;
    zv::Vec2 m_StickAt;
    zv::Vec2 m_StickDirection;
    FightPlanner m_Planner;
    FightPlanner::View m_View;

    // What the run has shown so far.
    std::string m_Scene;
    int m_LastState = -1;
    int m_WavesEntered = 0;
    int m_LastWaveReported = -1;
    int m_RestsSeen = 0;
    int m_PlayingFrames = 0;
    bool m_RestReported = false;
    bool m_FinishReported = false;
    bool m_RunStarted = false;
    // The run went on from a snapshot (the set-up page's continue).
    bool m_Resumed = false;
    bool m_InGame = false;
    int m_MenuFrames = 0;
    int m_PickedCharacter = 0;
    int m_PickedWeapon = 0;
    std::vector<ScreenControls::Control> m_Items;
    RestStep m_RestStep = RestStep::Shop;
    int m_RestStepFrames = 0;
    int m_AtKeeperFrames = 0;
    int m_CardLooks = 0;
    int m_Closes = 0;
    int m_BoxTries = 0;
    int m_Rerolls = 0;
    // The offer slots opened at this visit, one bit each.
    unsigned m_LookedAt = 0;
    // A card of the keeper's list is open in the hub's panel (its buy or pick button acts on it).
    bool m_OfferOpen = false;
    zv::Ref<PickupItem> m_Box;
    std::vector<const PickupItem*> m_BoxesVisited;
    bool m_EndPageReported = false;
    bool m_RestShotTaken = false;
    int m_RestShotFrames = 0;
    bool m_WaveShotTaken = false;
    std::vector<std::string> m_ShotsDue;
    DeathStep m_DeathStep = DeathStep::Charge;
    int m_DeathFrames = 0;
    bool m_AdvertSeen = false;
    bool m_AdvertShotTaken = false;
    zv::Vec2 m_ChargeDirection{0, 1};
};
