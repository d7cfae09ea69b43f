#pragma once
// The scripted player of a headless run, shared by the whole-run tests and the run benchmark:
// what the stick does each frame, and the steps a script is written with: walk to a point,
// collect the nearest pickup, kite, wait, press a named button. It reads the game as a player
// sees it (positions of the character, the monsters and the pickups) and answers through the
// stick the character reads; it calls no rule of the game itself.
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/widgets/Button.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/Unit.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/flow/loot/PickupLoot.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/service/MainService.h"

class RunPilot {
public:
    enum class Mode {
        Still,
        // Toward Target until within Reach.
        WalkTo,
        // Away from the monsters close by, else to the nearest pickup, else back toward the
        // arena's middle.
        Fight,
    };
    // Monsters closer than this are fled from; the pull back to the middle starts beyond
    // HOME_RADIUS.
    static constexpr float KITE_RADIUS = 220;
    static constexpr float HOME_RADIUS = 450;
    static constexpr float BORDER_MARGIN = 250;
    static constexpr float FRAME = 1.0f / 60.0f;

    Mode Current = Mode::Still;
    zv::Vec2 Target;
    float Reach = 20;

    // The stick reads the pilot from now on (set before the game scene's HUD is made).
    void Install() {
        PlayerHooks::Instance().JoystickInput = [this] { return Stick(); };
    }

    static FirstPlayerController* Player() {
        GameManager* flow = GameManager::Instance();
        return flow ? flow->LocalPlayer() : nullptr;
    }
    static zv::Vec2 Where() {
        const FirstPlayerController* p = Player();
        return p ? p->GetTransform().Position().XY() : zv::Vec2{};
    }
    static float Distance(zv::Vec2 a, zv::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

    // One frame of the game as the main loop runs it.
    static void Frame() { zv::MainLoop::Frame(FRAME); }
    // Frames until done holds, at most max; true when it did.
    static bool Until(const std::function<bool()>& done, int max) {
        for (int i = 0; i < max; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // The steps.
    bool WalkTo(zv::Vec2 point, float reach = 20, int maxFrames = 60 * 10) {
        Current = Mode::WalkTo;
        Target = point;
        Reach = reach;
        const bool there = Until([&] { return Distance(Where(), point) <= reach; }, maxFrames);
        Current = Mode::Still;
        return there;
    }
    // Walks to the nearest pickup lying in the arena until it is taken; false when none lies.
    bool CollectNearest(int maxFrames = 60 * 5) {
        const PickupLoot* loot = NearestPickup();
        if (!loot) return false;
        zv::Ref<const PickupLoot> ref(loot);
        Current = Mode::WalkTo;
        const bool taken = Until(
            [&] {
                const PickupLoot* l = ref.Get();
                if (!l || l->IsTaken() || !l->Owner().ActiveInHierarchy()) return true;
                Target = l->CachedTransform().Position().XY();
                Reach = 0;
                return false;
            },
            maxFrames);
        Current = Mode::Still;
        return taken;
    }
    void Kite() { Current = Mode::Fight; }
    static void Wait(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i)
            Frame();
    }
    // Presses the button of the active object of that name; false when there is none.
    static bool Press(std::string_view name) {
        for (zv::Button* button : zv::FindObjectsOfType<zv::Button>())
            if (button->Owner().Name() == name && button->Owner().ActiveInHierarchy()) {
                button->Press();
                return true;
            }
        return false;
    }

    // What the stick reads this frame.
    zv::Vec2 Stick() const {
        const zv::Vec2 me = Where();
        switch (Current) {
        case Mode::Still:
            return {};
        case Mode::WalkTo:
            return Toward(me, Target, Reach);
        case Mode::Fight:
            break;
        }
        zv::Vec2 flee{};
        if (EntitySpawnerManager* spawner = Spawner()) {
            m_Enemies.clear();
            spawner->GetllAllEnemies(m_Enemies);
            for (const Unit* u : m_Enemies) {
                if (!u || u->IsDead) continue;
                const zv::Vec2 d = me - u->GetTransform().Position().XY();
                const float dd = d.x * d.x + d.y * d.y;
                if (dd < KITE_RADIUS * KITE_RADIUS && dd > 0) flee = flee + d * (1.0f / dd);
            }
        }
        const float home = std::hypot(me.x, me.y);
        if (home > HOME_RADIUS) flee = flee + (me * -1.0f) * (0.002f * (home - HOME_RADIUS) / (home * home));
        if (flee.x != 0 || flee.y != 0) return AlongTheBorder(me, Normalised(flee));
        if (const PickupLoot* loot = NearestPickup())
            return Toward(me, loot->CachedTransform().Position().XY(), 0);
        return home > HOME_RADIUS * 0.5f ? Toward(me, {}, 0) : zv::Vec2{};
    }

    // The nearest coin or consumable lying in the arena and not yet taken.
    static const PickupLoot* NearestPickup() {
        MainService* service = MainService::Instance();
        if (!service) return nullptr;
        MainService& s = *service;
        const zv::Vec2 me = Where();
        const PickupLoot* best = nullptr;
        float bestD = 0;
        for (const auto* list : {&s.Loot().Golds(), &s.Loot().Consumables()})
            for (const auto& ref : *list) {
                const PickupLoot* l = ref.Get();
                if (!l || l->IsTaken()) continue;
                const float d = Distance(me, l->CachedTransform().Position().XY());
                if (!best || d < bestD) {
                    best = l;
                    bestD = d;
                }
            }
        return best;
    }

private:
    // The border is a wall: near it, a flight that would run into it turns along it instead,
    // bending a little inward, so that the kiting circles the arena rather than ending in a
    // corner.
    static zv::Vec2 AlongTheBorder(zv::Vec2 me, zv::Vec2 flee) {
        const SpawnZone* zone = SpawnZone::Instance();
        if (!zone || zone->DepthOf(me) > BORDER_MARGIN) return flee;
        const zv::Vec2 in = Normalised(zone->Center() - me);
        if (zv::Vec2::Dot(flee, in) >= 0) return flee;
        const zv::Vec2 along{-in.y, in.x};
        return Normalised(along * (zv::Vec2::Dot(flee, along) >= 0 ? 1.0f : -1.0f) + in * 0.3f);
    }
    static EntitySpawnerManager* Spawner() {
        GameManager* flow = GameManager::Instance();
        return flow ? flow->EntitySpawnerManager.Get() : nullptr;
    }
    static zv::Vec2 Normalised(zv::Vec2 v) {
        const float l = std::hypot(v.x, v.y);
        return l > 0 ? v * (1.0f / l) : zv::Vec2{};
    }
    static zv::Vec2 Toward(zv::Vec2 from, zv::Vec2 to, float reach) {
        const zv::Vec2 d = to - from;
        return std::hypot(d.x, d.y) <= reach ? zv::Vec2{} : Normalised(d);
    }

    mutable std::vector<Unit*> m_Enemies;
};
