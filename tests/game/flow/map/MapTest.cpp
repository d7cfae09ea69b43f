// The arena map of the game scene on the game's own map documents: its scale at wave entry,
// Live mode's safe circle, and the rest phase the run flow opens with the portal that leads
// on to the next wave.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/flow/map/EnterNextLevel.h"
#include "game/flow/map/MapMananger.h"
#include "game/flow/npc/NPCManager.h"
#include "game/rules/effects/EffectKeys.h"
#include "tests/game/flow/FlowRig.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class ArenaMap : public FlowRig {
protected:
    // The game scene with its player landed and fighting the first wave.
    void Start(ServerGameConfig::GameMode mode, int mapSize) {
        ServerGameConfig::Instance()->mGameMode = mode;
        Local->Effects.SetInt(EffectKey::map_size, mapSize);
        LoadLevel();
        ASSERT_TRUE(UntilState(MatchState::Playing));
        Map = MapMananger::Instance();
        ASSERT_NE(Map, nullptr);
        ASSERT_NE(Map->LiveModeCircle, nullptr);
        Player = GameManager::Instance()->LocalPlayer();
        ASSERT_NE(Player, nullptr);
        for (zv::Vec2 p : Map->LiveModeCircleCollider2D->Points())
            m_Reach = std::max(m_Reach, p.Length());
    }

    zv::Vec2 CircleScale() const {
        const zv::Vec3 s = Map->LiveModeCircle->GetTransform().LocalScale();
        return {s.x, s.y};
    }
    // The circle's widest reach in world units at its current size.
    float Reach() const { return m_Reach * CircleScale().x * MapMananger::MapScale; }
    void CheckScale(ServerGameConfig::GameMode mode, int mapSize, float scale);
    zv::Collider2D* Body() const { return Player->Owner().GetComponent<zv::Collider2D>(); }

    static void Tap(zv::Vec2 screen) {
        zv::Input::QueuePointer(zv::PointerPhase::Down, 0, screen);
        zv::Input::BeginFrame();
        Frame();
        zv::Input::QueuePointer(zv::PointerPhase::Up, 0, screen);
        zv::Input::BeginFrame();
        Frame();
    }

    MapMananger* Map = nullptr;
    FirstPlayerController* Player = nullptr;

private:
    // The authored outline's widest reach.
    float m_Reach = 0;
};

} // namespace

// The wave entry's scale from the mode and "map_size", and the circle's sizes over a wave.
void ArenaMap::CheckScale(ServerGameConfig::GameMode mode, int mapSize, float scale) {
    ASSERT_NO_FATAL_FAILURE(Start(mode, mapSize));
    EXPECT_FLOAT_EQ(MapMananger::MapScale, scale);
    EXPECT_FLOAT_EQ(SpawnZone::MapScale(), scale) << "the spawn zone takes the map's scale";
    EXPECT_FLOAT_EQ(Map->GetTransform().LocalScale().x, scale);
    EXPECT_EQ(Map->LiveModeCircle->ActiveSelf(), mode == ServerGameConfig::GameMode::Live)
        << "the circle is on in Live only";
    const zv::Vec2 full = Map->LiveModeCircleSize;
    EXPECT_EQ(CircleScale(), full);
    const zv::Vec2 least = full * (1 / scale);
    struct Step {
        float Percent;
        zv::Vec2 Scale;
    };
    for (const Step& st : {Step{0, least}, Step{0.5f, least + (full - least) * 0.5f}, Step{1, full}}) {
        Map->SetLiveModeCircleSize(st.Percent);
        EXPECT_FLOAT_EQ(CircleScale().x, st.Scale.x);
        EXPECT_FLOAT_EQ(CircleScale().y, st.Scale.y);
    }
    // The portal keeps its size and its place on a map of any scale.
    zv::Transform& portal = Map->EnterNextLevel->GetTransform();
    EXPECT_NEAR((portal.TransformPoint({1, 0, 0}) - portal.Position()).Length(), 1, 1e-4f);
    const std::optional<nlohmann::ordered_json> doc =
        zv::Content::LoadJson(Difficulty.DifficultyMapInfor.MapAssetName);
    ASSERT_TRUE(doc);
    EXPECT_NEAR(portal.Position().y, (*doc)["EnterNextLevel"]["y"].get<float>(), 1e-3f);
}

TEST_F(ArenaMap, ASingleMapWithoutMapSizeKeepsItsScaleAndTheCircleItsSize) {
    CheckScale(ServerGameConfig::GameMode::Single, 0, 1);
}

TEST_F(ArenaMap, ALiveMapWithMapSize20IsScaledBy5Point2AndItsCircleShrinksToAFifthPoint2) {
    CheckScale(ServerGameConfig::GameMode::Live, 20, 5.2f);
    // A map that goes takes its scale along: the next scene's map starts at its own size.
    zv::GameObject::DestroyImmediate(&Map->Owner());
    EXPECT_FLOAT_EQ(MapMananger::MapScale, 1);
    EXPECT_FLOAT_EQ(SpawnZone::MapScale(), 1);
}

TEST_F(ArenaMap, ALiveWaveShrinksTheCircleAndItsPlayersKnowWhetherTheyStandInside) {
    Difficulty.LevelTime = {180, 180, 180};
    ASSERT_NO_FATAL_FAILURE(Start(ServerGameConfig::GameMode::Live, 0));
    ASSERT_TRUE(ArenaHooks::Instance().IsInLiveModeCircleArea);
    ASSERT_TRUE(ArenaHooks::Instance().GetRandPosInLiveModeCircleArea);
    const float full = Reach();
    ASSERT_GT(full, 1000);
    EXPECT_TRUE(Map->IsInLiveModeCircleArea({0, 0}));
    EXPECT_TRUE(Map->IsInLiveModeCircleArea({0, full * 0.9f}));
    EXPECT_FALSE(Map->IsInLiveModeCircleArea({0, full * 1.1f}));
    EXPECT_TRUE(Player->isInMoveArea());

    // Over the wave the circle draws in (to 0.6 of its reach after half the wave); a player
    // left behind is outside.
    Player->GetTransform().SetPosition({0, full * 0.65f, 0});
    Frames(60 * 90);
    ASSERT_EQ(GameManager::GetMatchState(), MatchState::Playing);
    EXPECT_NEAR(Reach(), full * 0.6f, full * 0.01f);
    EXPECT_FALSE(Map->IsInLiveModeCircleArea({0, full * 0.65f}));
    EXPECT_FALSE(Player->isInMoveArea()) << "the circle's edge passed the player";
    // Every target it hands out lies in its bounds, which draw in with it.
    for (int i = 0; i < 50; ++i) {
        const zv::Vec2 p = ArenaHooks::Instance().GetRandPosInLiveModeCircleArea();
        EXPECT_LE(std::abs(p.x), Reach());
        EXPECT_LE(std::abs(p.y), Reach());
    }
    // The opponents walk towards points inside it.
    const std::vector<PlayerController*> opponents = GameManager::Instance()->AIPlayers();
    ASSERT_FALSE(opponents.empty());
    for (PlayerController* ai : opponents) {
        const zv::Vec2 target = ai->GetTransform().Position().XY() + ai->GetMovement();
        EXPECT_TRUE(Map->IsInLiveModeCircleArea(target)) << target.x << ", " << target.y;
    }
    Player->GetTransform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(Player->isInMoveArea());

    // The wave's end puts the circle back to full size with everybody inside.
    Player->GetTransform().SetPosition({0, full * 0.65f, 0});
    Frames(2);
    ASSERT_FALSE(Player->isInMoveArea());
    GameManager::Instance()->GameRoundOver();
    EXPECT_FLOAT_EQ(CircleScale().x, Map->LiveModeCircleSize.x);
    EXPECT_TRUE(Player->isInMoveArea());
}

TEST_F(ArenaMap, ADeadPlayerLeavingIsOutsideButEnteringIsNotInside) {
    ASSERT_NO_FATAL_FAILURE(Start(ServerGameConfig::GameMode::Live, 0));
    zv::Collider2D* body = Body();
    ASSERT_NE(body, nullptr);
    struct Case {
        bool Dead;
        bool Enters;
        bool Before;
        bool After;
    };
    for (const Case& c : {Case{false, true, false, true}, Case{true, true, false, false},
                          Case{false, false, true, false}, Case{true, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "dead " << c.Dead << ", enters " << c.Enters);
        Player->IsDead = c.Dead;
        Player->SetIsInMoveArea(c.Before);
        if (c.Enters)
            Map->OnPlayerEntered(body);
        else
            Map->OnPlayerExited(body);
        EXPECT_EQ(Player->isInMoveArea(), c.After);
    }
    Player->IsDead = false;
    // A collider that is no player's own body counts for nobody.
    Player->SetIsInMoveArea(true);
    zv::GameObject* hurt = zv::GameObject::Create("Stray");
    hurt->GetTransform().SetParent(&Player->GetTransform(), false);
    Map->OnPlayerExited(
        hurt->AddComponent<zv::PolygonCollider2D>(std::vector<zv::Vec2>{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_TRUE(Player->isInMoveArea());
}

TEST_F(ArenaMap, OutsideLiveTheCircleMarksNobodyOutside) {
    ASSERT_NO_FATAL_FAILURE(Start(ServerGameConfig::GameMode::Single, 0));
    Player->GetTransform().SetPosition({0, Reach() * 3, 0});
    Frames(5);
    EXPECT_TRUE(Player->isInMoveArea());
}

// The border is a wall: a player who keeps walking at it stops there, on every side.
TEST_F(ArenaMap, ThePlayerCannotWalkOffTheArena) {
    ASSERT_NO_FATAL_FAILURE(Start(ServerGameConfig::GameMode::Single, 0));
    float reach = 0;
    for (zv::Vec2 p : SpawnZone::Instance()->Points())
        reach = std::max(reach, std::abs(p.x));
    ASSERT_GT(reach, 0);
    struct Side {
        zv::Vec2 Towards;
    };
    for (const Side& side : {Side{{1, 0}}, Side{{-1, 0}}, Side{{0, 1}}, Side{{0, -1}}}) {
        SCOPED_TRACE(testing::Message() << side.Towards.x << ", " << side.Towards.y);
        const zv::Vec2 start = side.Towards * (reach - 150);
        Player->GetTransform().SetPosition({start.x, start.y, 0});
        Player->CurrentStats.health = 1 << 20; // the wave's monsters must not end the walk
        // The stick held towards the side (no HUD here: the joystick's hook stands in for it).
        PlayerHooks::Instance().JoystickInput = [&side] { return side.Towards; };
        Frames(60 * 3);
        PlayerHooks::Instance().JoystickInput = nullptr;
        const float along = zv::Vec2::Dot(Player->GetTransform().Position().XY(), side.Towards);
        EXPECT_GT(along, reach - 100) << "the player walked towards the border";
        EXPECT_LT(along, reach) << "and stopped at it";
    }
}

// The first wave ends; two seconds later the run flow opens the rest phase itself.
class RestPhaseOpen : public ArenaMap {
protected:
    void ToRestPhase(bool levelsWaiting) {
        ASSERT_NO_FATAL_FAILURE(Start(ServerGameConfig::GameMode::Single, 0));
        zv::UiEventSystem::Create();
        if (levelsWaiting) MainService::Instance()->UpgradesToProcess.push_back(2);
        ASSERT_TRUE(UntilState(MatchState::Shoping, 60 * 20));
        Portal = Map->EnterNextLevel.Get();
        ASSERT_NE(Portal, nullptr);
        ASSERT_TRUE(FramesUntil([this] { return Portal->Owner().ActiveSelf(); }, 60 * 3));
    }
    void CheckKeepers(bool levels);
    EnterNextLevel* Portal = nullptr;
};

void RestPhaseOpen::CheckKeepers(bool levels) {
    ASSERT_NO_FATAL_FAILURE(ToRestPhase(levels));
    Frames(60);
    NPCManager* keepers = NPCManager::Instance();
    NPCBase* shop = keepers->GetNPC<NPCBase>(NPCType::ShopNPC);
    NPCBase* level = keepers->GetNPC<NPCBase>(NPCType::LevelNPC);
    EXPECT_EQ(shop->GetTransform().Position().XY(), shop->Pos);
    EXPECT_EQ(level->GetTransform().Position().XY(), (levels ? level->Pos : zv::Vec2{0, 10000}));
    EXPECT_FALSE(Portal->GoButton->ActiveSelf());
}

TEST_F(RestPhaseOpen, TheShopKeeperAndThePortalComeInAndTheLevelKeeperStaysAwayWithNoLevelWaiting) {
    CheckKeepers(false);
}

TEST_F(RestPhaseOpen, TheLevelKeeperComesInWhileLevelsWait) {
    CheckKeepers(true);
}

TEST_F(RestPhaseOpen, ThePortalsButtonShowsWhileThePlayerStandsInIt) {
    ASSERT_NO_FATAL_FAILURE(ToRestPhase(false));
    const zv::Vec3 portal = Portal->GetTransform().Position();
    Player->GetTransform().SetPosition(portal);
    Frames(3);
    EXPECT_TRUE(Portal->GoButton->ActiveSelf());
    Player->GetTransform().SetPosition({portal.x, portal.y - 600, 0});
    Frames(3);
    EXPECT_FALSE(Portal->GoButton->ActiveSelf());
    Player->GetTransform().SetPosition(portal);
    Frames(3);
    EXPECT_TRUE(Portal->GoButton->ActiveSelf());
}

TEST_F(RestPhaseOpen, GoTakesOffGoesBlackClearsTheRestPhaseAndLeadsOnWithEveryTouchHeldBack) {
    ASSERT_NO_FATAL_FAILURE(ToRestPhase(true));
    Frames(60);
    // A control under the cover that would take any touch.
    zv::UiCanvas* canvas = zv::UiCanvas::Create("Under");
    canvas->SetSortOrder(100);
    zv::GameObject* under = zv::RectTransform::CreateElement("Everywhere", &canvas->GetTransform());
    zv::RectTransform::Of(*under)->Stretch();
    under->AddComponent<zv::Image>();
    int touches = 0;
    under->AddComponent<zv::Button>()->OnClick.Add([&] { ++touches; });
    const zv::Vec2 middle = zv::RectTransform::Of(*under)->ScreenPosition();
    Tap(middle);
    ASSERT_EQ(touches, 1);

    Player->GetTransform().SetPosition(Portal->GetTransform().Position());
    Frames(3);
    ASSERT_TRUE(Portal->GoButton->ActiveSelf());
    const float cutscene = Player->SkeletonAniamtion->Duration(PlayerController::STARTHAND[0]);
    ASSERT_GT(cutscene, 0);
    const float start = zv::Time::TimeSinceStart();
    const auto since = [start] { return zv::Time::TimeSinceStart() - start; };
    Portal->GoButton->GetComponent<zv::Button>()->Press();
    EXPECT_EQ(GameManager::GetMatchState(), MatchState::Wait);
    EXPECT_FALSE(Portal->GoButton->ActiveSelf());
    EXPECT_TRUE(Portal->TouchesBlocked());
    Tap(middle);
    EXPECT_EQ(touches, 1) << "the cover holds the touch back";

    // Black, and the rest phase cleared while it is.
    NPCBase* level = NPCManager::Instance()->GetNPC<NPCBase>(NPCType::LevelNPC);
    ASSERT_TRUE(FramesUntil([&] { return level->GetTransform().Position().y == 10000; }, 60 * 3));
    EXPECT_NEAR(since(), 0.9f * cutscene + 0.5f, 2 * FRAME);
    EXPECT_FLOAT_EQ(Portal->BlackBG->GetColor().a, 1);
    EXPECT_FALSE(Portal->BoneContainer->ActiveSelf());
    EXPECT_FLOAT_EQ(Player->GetTransform().Position().y,
                    static_cast<float>(zv::Device::ScreenWidth() + GameManager::PARKING_MARGIN));
    Frames(40);
    EXPECT_FLOAT_EQ(Portal->BlackBG->GetColor().a, 1) << "it stays black for 0.8 s";
    Tap(middle);
    EXPECT_EQ(touches, 1);

    // Clear again: the next wave is on its way.
    ASSERT_EQ(RunData::GameWave, 0);
    ASSERT_TRUE(FramesUntil([] { return RunData::GameWave == 1; }, 60 * 3));
    EXPECT_NEAR(since(), 0.9f * cutscene + 1.8f, 2 * FRAME);
    EXPECT_FLOAT_EQ(Portal->BlackBG->GetColor().a, 0);
    EXPECT_FALSE(Portal->TouchesBlocked());
    EXPECT_FALSE(Portal->Owner().ActiveSelf());
    Tap(middle);
    EXPECT_EQ(touches, 2);
    EXPECT_TRUE(UntilState(MatchState::Playing, 60 * 10));
}

TEST_F(RestPhaseOpen, AMapSwitchedInTheRestPhaseBringsItsPortal) {
    ASSERT_NO_FATAL_FAILURE(ToRestPhase(false));
    MainService::Instance()->OnValueChangeSwitchMap(3);
    MapMananger* next = nullptr;
    ASSERT_TRUE(FramesUntil(
        [&] {
            next = MapMananger::Instance();
            return next && next != Map && next->EnterNextLevel && next->EnterNextLevel->Owner().ActiveSelf();
        },
        30));
    EXPECT_EQ(next->Owner().GetComponent<SpawnZone>()->PointCount(), 6);
}
