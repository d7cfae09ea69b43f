#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class CardBase;
class MainService;
class PickupItem;
enum class NPCType;

// What the run flow reaches of the in-run screens and of the rest-phase parts, which stand
// above it or come with their own pieces: they fill these slots when they load. An empty slot
// does nothing.
class FlowHooks {
public:
    static FlowHooks& Instance();

    // Loads the in-run screens (HUD, reward bar, hub) one after the other; the wave service
    // waits for it at the start of a run.
    std::function<zv::Routine(MainService& service)> SpawnUI;
    // The HUD's page: 0 folded away, 1 fully shown.
    std::function<void(int state)> SetPlayerPageState;
    // The world point just below the HUD's material counter, where lying coins fly at a wave's end.
    std::function<zv::Vec2()> AssetsWorldPos;
    // The diamond reward bar: shown at every wave entry; a diamond picked up adds one.
    std::function<void()> ShowRewardBar;
    std::function<void(int diamonds)> UpdateRewardSlider;
    // The shop and level-up characters leave the arena.
    std::function<void()> HideNPC;
    // The hub's prices, shop offers and level-up offers for the rest phase that opens (in a
    // Single run it also stores the run snapshot).
    std::function<void()> SetHubData;
    // The player walked into a rest-phase character's area: the hub lists its offers; and out.
    std::function<void(NPCType npc)> ShowItems;
    std::function<void()> HideItems;
    // The player walked onto a landed box item: its card panel with take and recycle; and off.
    std::function<void(CardBase* card, int price, std::string_view from, PickupItem* item)> ShowCardInfor;
    std::function<void(CardBase* card)> HideCardInfor;
    // The hub's screens are emptied for the next rest phase.
    std::function<void()> ClearAllUI;
    // The rest phase opens: the hub's offers, the lottery or the rest-phase characters and
    // the portal. Without it the run flow shows the keepers and the portal itself.
    std::function<void()> OpenRestPhase;
    // A rising number over a character (harvest payouts).
    std::function<void(int value, float x, float y)> ShowHarvestTip;
    // Scene changes ("GameFinish"); by default through the scene switcher.
    std::function<void(std::string_view scene)> LoadLevel;
    // The game scene's other parts when it goes (the tutorial, the screens' scene services).
    std::function<void()> SceneDestroyed;

    // Drops every slot (tests).
    void Clear() { *this = FlowHooks(); }
};
