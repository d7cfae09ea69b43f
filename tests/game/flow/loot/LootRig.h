#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "game/arena/players/AIPlayerController.h"
#include "game/flow/loot/PickupLoot.h"
#include "game/flow/loot/WaveLoot.h"
#include "game/frame/ServerGameConfig.h"
#include "tests/game/arena/players/PlayerRig.h"

// Ticks the loot's pickups each frame, as the wave service does.
class LootTicker : public zv::Component {
public:
    WaveLoot* Loot = nullptr;
    unsigned Hooks() const override { return zv::HookUpdate; }

protected:
    void Update() override {
        if (Loot) Loot->UpdatePickups();
    }
};

// The player rig with the wave's loot: the pickup template on the pickup layer, the loot's
// pickups ticked each frame, the reward bar and the local player's heals recorded, and a
// dummy monster type whose drops the test sets.
class LootRig : public PlayerRig {
protected:
    void SetUp() override {
        PlayerRig::SetUp();
        AIPlayerController::RegisterTemplateClass();
        LoadTemplate(BOT);
        nlohmann::ordered_json settings = {{"layer", "Pickup"}, {"radius", 8}};
        Loot.PickTemplate = PickupLoot::RegisterTemplate(PickupLoot::TEMPLATE_PATH, settings);
        Loot.UpdateRewardSlider = [this](int d) { Diamonds += d; };
        zv::GameObject::Create("LootTicker")->AddComponent<LootTicker>()->Loot = &Loot;
        m_Heals = EventHelper::onHealingEffect.Add([this](int v, bool) { LocalHeals.push_back(v); });
        UnitStats& dummy = StatsOf(DUMMY);
        dummy.CoinsDropped = 2;
        dummy.can_drop_consumables = false;
    }

    void TearDown() override {
        EventHelper::onHealingEffect.Remove(m_Heals);
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        Loot.ClearCache();
        PlayerRig::TearDown();
    }

    // The local player, as the wave service knows it.
    FirstPlayerController* MakePlayer(int maxHp = 100) {
        FirstPlayerController* me = PlayerRig::MakePlayer(maxHp);
        Loot.Player = me;
        return me;
    }

    // A dummy monster standing at a point (not ticked: it only drops loot).
    Unit* Monster(zv::Vec2 at) {
        Unit* u = Spawn(DUMMY, at);
        Loop->Entities.pop_back();
        return u;
    }

    static void Mode(ServerGameConfig::GameMode mode) { ServerGameConfig::Instance()->mGameMode = mode; }

    WaveLoot Loot;
    int Diamonds = 0;
    std::vector<int> LocalHeals;

private:
    zv::Subscription m_Heals;
};
