#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Timers.h"
#include "game/arena/players/AIPlayerController.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PickupLootBase.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/arena/players/PlayerLifeBar.h"
#include "game/arena/weapons/WeaponBase.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/weapons/WeaponService.h"
#include "tests/game/arena/ArenaRig.h"

// A weapon that writes what its owner asks of it into the rig's log.
class LoggingWeapon : public WeaponBase {
public:
    std::vector<std::string>* Log = nullptr;
    std::string Name;
    void WeaponEnable(Unit* unit, WeaponCard* card) override {
        WeaponBase::WeaponEnable(unit, card);
        Name = card ? card->ItemName : "?";
    }
    void OnUpdate() override {
        if (Log) Log->push_back("update " + Name);
    }
    void OnFixUpdate() override {
        if (Log) Log->push_back("step " + Name);
    }
};

// Loot on the floor that remembers what the player did with it.
class TestLoot : public PickupLootBase {
public:
    int PickedUp = 0;
    zv::Transform* AttractedBy = nullptr;
    void Pickup() override { ++PickedUp; }
    void SetConsumablesAttractedBy(zv::Transform* by) override { AttractedBy = by; }
};

// The life bar over the character, recorded.
class RecordingLifeBar : public PlayerLifeBar {
public:
    bool Shown = false;
    std::vector<std::pair<float, float>> Values;
    void Show() override { Shown = true; }
    void Hide() override { Shown = false; }
    void UpdateValue(float c, float m) override { Values.emplace_back(c, m); }
    void FlashTime(float) override {}
};

// The arena rig with the local player made from the fixture's hero template, bound to the
// local participant, ticked by the rig's owner loop, with a joystick and a HUD panel of its own.
class PlayerRig : public ArenaRig {
public:
    static inline const char* HERO = "Prefabs/Player/Hero";
    // The AI players' template; a test that makes them registers their class and loads it.
    static inline const char* BOT = "Prefabs/Player/Bot";

protected:
    void SetUp() override {
        ArenaRig::SetUp();
        FirstPlayerController::RegisterTemplateClass();
        LoadTemplate(HERO);
        for (const char* path : {"Prefabs/Weapons/Melee", "Prefabs/Weapons/Ranged"}) {
            const std::string kind = path;
            zv::Prefabs::Register(path, [this, kind](zv::GameObject& root, const nlohmann::ordered_json&) {
                auto* w = root.AddComponent<LoggingWeapon>();
                w->Log = &WeaponLog;
                Made.push_back(kind);
            });
        }
        PlayerHooks& hooks = PlayerHooks::Instance();
        hooks.Clear();
        hooks.JoystickInput = [this] { return Stick; };
        hooks.ReleaseJoystick = [this] {
            Stick = {};
            ++Released;
        };
        hooks.ShowHealthTip = [this](int v, zv::Vec2, PlayerController*) { HealthTips.push_back(v); };
        ArenaHooks::Instance().SetMatchState(MatchState::Wait);
    }
    void TearDown() override {
        PlayerHooks::Instance().Clear();
        WeaponService::Arena() = {};
        ArenaRig::TearDown();
    }

    // The local player at the origin, set up for a wave at maxHp maximum health.
    FirstPlayerController* MakePlayer(int maxHp = 100) {
        Local->Effects.SetInt(EffectKey::stat_max_hp, maxHp);
        zv::GameObject* obj = zv::Prefabs::Instantiate(HERO);
        if (!obj) return nullptr;
        auto* player = obj->GetComponent<FirstPlayerController>();
        player->Stats = &StatsOf(HERO);
        UserInfo* me = PlayerManager::Instance()->GetMyPlayer();
        player->Info = me;
        me->PlayerController = player;
        player->LifeBar = Bar;
        player->SetPlayerBank({[this](float h, float m) { Vignette.emplace_back(h, m); },
                               [this](float f) { Fill = f; }, [this](std::string_view t) { Label = t; }});
        Flow.LocalPlayer = player;
        Loop->Entities.emplace_back(player);
        // The body starts in the frame after it is made; the wave set-up comes later.
        Frames(1);
        player->Init();
        return player;
    }

    // An AI participant with a fresh run and its body at a point, made as the run flow makes
    // it and set up for a wave.
    AIPlayerController* MakeAIPlayer(zv::Vec2 at) {
        UserInfo* info = PlayerManager::Instance()->AddPlayer(std::make_shared<UserInfo>(
            PlayerManager::LOCAL_ACCOUNT_ID +
                static_cast<std::int64_t>(PlayerManager::Instance()->players.size()),
            "ai"));
        info->RunData = std::make_unique<RunData>(info);
        info->RunData->Reset(false);
        zv::GameObject* obj = zv::Prefabs::Instantiate(BOT);
        obj->GetTransform().SetPosition({at, 0});
        auto* ai = obj->GetComponent<AIPlayerController>();
        ai->Info = info;
        info->PlayerController = ai;
        ai->SetOwnStats(StatsOf(BOT));
        ai->LifeBar = std::make_shared<RecordingLifeBar>();
        ai->InitAIData();
        Loop->Entities.emplace_back(ai);
        Frames(1);
        ai->Init();
        return ai;
    }

    // The player's object goes at once; the run flow's stand-in forgets it first.
    void DestroyPlayer(FirstPlayerController* p) {
        if (Flow.LocalPlayer == p) Flow.LocalPlayer = nullptr;
        zv::GameObject::DestroyImmediate(&p->Owner());
    }

    // Loot of a kind at a point, on the pickup layer.
    TestLoot* MakeLoot(zv::Vec2 at, PickupType type) {
        zv::GameObject* obj = zv::GameObject::Create("Loot");
        obj->SetLayer(zv::Physics2D::NameToLayer("Pickup"));
        obj->GetTransform().SetPosition({at, 0});
        obj->AddComponent<zv::CircleCollider2D>(6.0f)->SetIsTrigger(true);
        auto* loot = obj->AddComponent<TestLoot>();
        loot->PickupType = type;
        return loot;
    }

    // A weapon card of the kind, owned by the local run.
    WeaponCard* OwnWeapon(const std::string& name, AttackType kind, int cooldown = 60) {
        auto card = std::make_unique<WeaponCard>();
        card->ItemName = name;
        card->AttackType = kind;
        card->Stats = std::make_unique<WeaponStats>();
        card->Stats->coolDown = cooldown;
        WeaponCard* kept = card.get();
        m_Cards.push_back(std::move(card));
        Local->Weapons.push_back(kept);
        return kept;
    }

    // An authored effect entry of kind T, kept by the rig; joins the list of List entries under listKey.
    template <class List, class T = List> T* ListEntry(EffectKey listKey, const std::string& key, int value) {
        auto e = std::make_unique<T>();
        e->Key = key;
        e->value = value;
        T* kept = e.get();
        m_Effects.push_back(std::move(e));
        if (auto* list = Local->Effects.GetList<List>(listKey)) list->push_back(kept);
        return kept;
    }

    static void Play(MatchState s) { ArenaHooks::Instance().SetMatchState(s); }

    std::shared_ptr<RecordingLifeBar> Bar = std::make_shared<RecordingLifeBar>();
    zv::Vec2 Stick;
    int Released = 0;
    std::vector<int> HealthTips;
    std::vector<std::pair<float, float>> Vignette;
    float Fill = -1;
    std::string Label;
    std::vector<std::string> WeaponLog;
    std::vector<std::string> Made;

private:
    std::vector<std::unique_ptr<WeaponCard>> m_Cards;
    std::vector<std::unique_ptr<Effect>> m_Effects;
};
