// The rest-phase characters in the game scene, on the game's own templates and armatures:
// how they drop in, what opens them, their icons and their tip marks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Armature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tweens.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/flow/npc/LevelNPC.h"
#include "game/flow/npc/NPCManager.h"
#include "game/flow/npc/ShopNPC.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "tests/game/flow/FlowRig.h"

namespace {

// Loads the game scene on the flow rig and drives the keepers through the manager, then reads back
// their position, trigger, icon and tip state frame by frame. The fixture puts recorders in place
// of the hooks that open and close the item list, so a test sees what a keeper asked for without
// any list on screen. Start has to run before the Manager and Player pointers are used. Expected
// places come from the keeper's own Pos and DROP_HEIGHT, with (0, 10000) as the parking place of a
// keeper that is not shown.
constexpr float FRAME = 1.0f / 60.0f;

class Keepers : public FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        // Set after the base SetUp. Each call adds an entry, so a keeper that opened twice in one
        // visit would show up as two entries.
        FlowHooks::Instance().ShowItems = [this](NPCType type) { Opened.push_back(type); };
        FlowHooks::Instance().HideItems = [this] { ++Closed; };
    }
    void TearDown() override {
        // The factory is a singleton and outlives the test, so a loader left in it would also feed
        // the edited armature to later tests.
        zv::ArmatureFactory::Instance().SetTextLoader({});
        FlowRig::TearDown();
    }

    // The game scene with its player landed and fighting.
    void Start() {
        // An ASSERT in here only leaves Start itself, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        LoadLevel();
        ASSERT_TRUE(UntilState(MatchState::Playing));
        Manager = NPCManager::Instance();
        ASSERT_NE(Manager, nullptr);
        Player = GameManager::Instance()->LocalPlayer();
        ASSERT_NE(Player, nullptr);
    }

    // Shown, and standing on its place.
    NPCBase* Landed(NPCType type) {
        // The area opens on landing, so an enabled trigger is the sign that the drop is over. Null
        // means that there is no such keeper; the outcome of the wait itself, at most 120 frames,
        // is not reported.
        Manager->ShowNPC(type);
        NPCBase* npc = Manager->GetNPC<NPCBase>(type);
        if (!npc) return nullptr;
        FramesUntil([npc] { return npc->TriggerEnabled(); }, 120);
        return npc;
    }

    void CheckDrop(bool arrival);

    static void MoveTo(zv::GameObject& obj, zv::Vec2 at) { obj.GetTransform().SetPosition({at.x, at.y, 0}); }

    static zv::Vec2 At(const zv::Component& c) { return c.GetTransform().Position().XY(); }

    // Both stay null until Start. A test that only loads the level fetches the manager itself.
    NPCManager* Manager = nullptr;
    FirstPlayerController* Player = nullptr;
    std::vector<NPCType> Opened;
    int Closed = 0;
};

// The content's keeper armature with its arrival animation taken out.
std::optional<std::string> WithoutArrival(std::string_view path) {
    // Stands in for the factory's text loader, so it has to serve other paths too: missing content
    // stays empty, and text other than the keeper's skeleton file goes through unchanged.
    std::optional<std::string> text = zv::Content::LoadText(path);
    if (!text || path.find(NPCBase::ARMATURE) == std::string_view::npos ||
        path.find("_ske") == std::string_view::npos)
        return text;
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(*text);
    for (auto& armature : doc["armatures"]) {
        auto& animations = armature["animations"];
        // Runs from the back because erasing moves later entries down. With three animations i is
        // 2, 1, 0; erasing 1 only moves the old 2, which has been looked at already. Testing
        // before the decrement also ends the unsigned count at 0 without wrapping.
        for (std::size_t i = animations.size(); i-- > 0;)
            if (animations[i].value("name", "") == NPCManager::NPCSTART) animations.erase(i);
    }
    return doc.dump();
}

} // namespace

TEST_F(Keepers, TheManagerMakesAMissingKeeperWhenShownAndIgnoresOneNeverMade) {
    LoadLevel();
    NPCManager* manager = NPCManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Both are made and parked when the scene starts.
    ASSERT_NE(manager->GetNPC<ShopNPC>(NPCType::ShopNPC), nullptr);
    ASSERT_NE(manager->GetNPC<LevelNPC>(NPCType::LevelNPC), nullptr);
    EXPECT_EQ(manager->GetNPC<LevelNPC>(NPCType::ShopNPC), nullptr) << "the shop keeper is no level keeper";
    EXPECT_EQ(At(*manager->GetNPC<ShopNPC>(NPCType::ShopNPC)), (zv::Vec2{0, 10000}));
    // Creating a keeper that exists hands back the same one, so a second call makes no duplicate.
    EXPECT_EQ(manager->CreateNPC(NPCType::ShopNPC), manager->GetNPC<NPCBase>(NPCType::ShopNPC));
    EXPECT_EQ(manager->CreateNPC(NPCType::None), nullptr);

    // The level keeper goes: hiding it does nothing, showing it makes a new one.
    zv::GameObject::DestroyImmediate(&manager->GetNPC<LevelNPC>(NPCType::LevelNPC)->Owner());
    bool hidden = false;
    // With no keeper to hide, the callback is not run either, so a caller cannot count on it.
    manager->HideNPC(NPCType::LevelNPC, [&] { hidden = true; });
    EXPECT_FALSE(hidden);
    bool shown = false;
    manager->ShowNPC(NPCType::LevelNPC, [&] { shown = true; });
    EXPECT_TRUE(shown);
    LevelNPC* again = manager->GetNPC<LevelNPC>(NPCType::LevelNPC);
    ASSERT_NE(again, nullptr);
    // No frame has run since ShowNPC, so the new keeper is still at the top of its drop.
    EXPECT_EQ(At(*again), (again->Pos + zv::Vec2{0, NPCBase::DROP_HEIGHT}));
}

// The shop keeper is shown and drops onto its place, its area shut until it lands.
void Keepers::CheckDrop(bool arrival) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ShopNPC* shop = Manager->GetNPC<ShopNPC>(NPCType::ShopNPC);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->m_Armature, nullptr);
    // Proves that the armature is the one this case is about; otherwise a loader that had no
    // effect would go unnoticed.
    ASSERT_EQ(shop->m_Armature->HasAnimation(NPCManager::NPCSTART), arrival);
    // Without the animation the drop takes a fixed 0.6 s, which is 36 frames of 1/60 s.
    const float expected = arrival ? shop->m_Armature->Duration(NPCManager::NPCSTART) : 0.6f;
    ASSERT_GT(expected, 0.1f);

    bool called = false;
    Manager->ShowNPC(NPCType::ShopNPC, [&] { called = true; });
    EXPECT_TRUE(called) << "the callback does not wait for the arrival";
    EXPECT_EQ(At(*shop), (shop->Pos + zv::Vec2{0, NPCBase::DROP_HEIGHT}));
    EXPECT_FALSE(shop->TriggerEnabled());
    EXPECT_FALSE(shop->TipPointState());
    const float from = zv::Time::TimeSinceStart();
    ASSERT_TRUE(FramesUntil([shop] { return shop->TriggerEnabled(); }, 120));
    // Landing is only noticed between frames, so the time may be off by a frame and some rounding:
    // 1.5 frames is 0.025 s.
    EXPECT_NEAR(zv::Time::TimeSinceStart() - from, expected, 1.5f * FRAME);
    EXPECT_EQ(At(*shop), shop->Pos);
    EXPECT_TRUE(shop->TipPointState());
    EXPECT_TRUE(shop->ItemsSpinning());
    EXPECT_EQ(shop->m_Armature->LastAnimationName(), "Idle");
    // The icons are still growing at landing; half a second lets them reach full size.
    Frames(30);
    EXPECT_FLOAT_EQ(shop->ItemsParent->LocalScale().x, 1);
}

TEST_F(Keepers, AKeeperDropsInOverItsArrivalAnimation) {
    CheckDrop(true);
}

TEST_F(Keepers, AKeeperWithoutAnArrivalAnimationDropsInSixTenthsOfASecond) {
    // Has to be set before CheckDrop loads the scene, because the keepers are made as the scene
    // starts.
    zv::ArmatureFactory::Instance().SetTextLoader(WithoutArrival);
    CheckDrop(false);
}

TEST_F(Keepers, OnlyTheLocalPlayersBodyOpensAKeeperAndOnlyTheShopLosesItsTipWhenLeft) {
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        NPCType Type;
        bool TipAfterLeaving;
    };
    // A body of the player's layer that is not the local player: an AI or a stray collider.
    zv::GameObject* stranger = zv::GameObject::Create("Stranger");
    // Sharing the player's layer rules out the layer as the reason the stranger is ignored.
    stranger->SetLayer(Player->Owner().Layer());
    stranger->AddComponent<zv::Rigidbody2D>();
    stranger->AddComponent<zv::CircleCollider2D>(20.0f);
    for (const Case& c : {Case{NPCType::ShopNPC, false}, Case{NPCType::LevelNPC, true}}) {
        SCOPED_TRACE(static_cast<int>(c.Type));
        NPCBase* npc = Landed(c.Type);
        ASSERT_NE(npc, nullptr);
        // Emptied after the landing, so the counts below belong to this keeper's visit alone.
        Opened.clear();
        Closed = 0;

        MoveTo(*stranger, npc->Pos);
        Frames(3);
        EXPECT_TRUE(Opened.empty());
        // Out of the area before the player arrives, so that the opening can only come from the
        // player.
        MoveTo(*stranger, {0, -2000});

        MoveTo(Player->Owner(), npc->Pos + zv::Vec2{30, 0});
        Frames(30);
        // Exactly one entry after 30 frames inside: standing there does not open the list again.
        EXPECT_EQ(Opened, std::vector<NPCType>{c.Type});
        EXPECT_FLOAT_EQ(npc->ItemsParent->LocalScale().x, 0)
            << "the icons shrink away while the list is open";
        EXPECT_FALSE(npc->ItemsSpinning());

        // Far enough below to leave the area; the next keeper's round also starts with the player
        // here.
        MoveTo(Player->Owner(), {0, -600});
        Frames(30);
        EXPECT_EQ(Closed, 1);
        EXPECT_FLOAT_EQ(npc->ItemsParent->LocalScale().x, 1);
        EXPECT_TRUE(npc->ItemsSpinning());
        EXPECT_EQ(npc->TipPointState(), c.TipAfterLeaving);
    }
}

TEST_F(Keepers, AFilledSlotKeepsCirclingWhileAHiddenOneStartsAgainFromItsStart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const GameData* data = GameData::Instance();
    ASSERT_GE(data->AllProp.size(), 8u);
    ASSERT_GE(data->AllWeapon.size(), 1u);
    std::vector<ShopItem> offers;
    for (std::size_t i = 0; i < 4; ++i)
        offers.emplace_back(data->AllProp[i].get(), 1, false);
    ShopNPC* shop = Landed(NPCType::ShopNPC) ? Manager->GetNPC<ShopNPC>(NPCType::ShopNPC) : nullptr;
    ASSERT_NE(shop, nullptr);
    shop->SetItems(offers);
    NPCBase::ItemVFX& slot = shop->ItemVFXes[0];
    EXPECT_TRUE(slot.m_IsPlaying);
    // SetItems puts a stopped slot at the start of its path at once, before a frame has run.
    EXPECT_EQ(slot.m_VFXCacheTrans->LocalPosition(), NPCBase::ItemVFX::PATH_START);
    EXPECT_EQ(slot.Renderer->SpritePath(), offers[0].Card->IconPath);
    Frames(20);
    const zv::Vec3 circling = slot.m_VFXCacheTrans->LocalPosition();
    // The slot must have moved by now, or the later comparisons with this position could not tell
    // going on from starting over.
    EXPECT_NE(circling, NPCBase::ItemVFX::PATH_START);

    // Filled again while it circles: a new icon and tier, the same course.
    CardBase* weapon = data->AllWeapon.back().get();
    offers[0] = ShopItem(weapon, 1, false);
    shop->SetItems(offers);
    EXPECT_EQ(slot.Renderer->SpritePath(), weapon->IconPath);
    EXPECT_EQ(slot.Value(), weapon->Level());
    // No frame lies between the two readings, so an equal position means the refill did not
    // restart the path.
    EXPECT_EQ(slot.m_VFXCacheTrans->LocalPosition(), circling);
    EXPECT_TRUE(slot.PathRunning());

    Manager->HideNPC(NPCType::ShopNPC);
    EXPECT_EQ(At(*shop), (zv::Vec2{0, 10000}));
    // Hiding drops the icons to zero at once, with no shrinking over several frames.
    EXPECT_EQ(shop->ItemsParent->LocalScale().x, 0);
    EXPECT_FALSE(slot.m_IsPlaying);
    EXPECT_FALSE(slot.PathRunning());
    Frames(5);
    EXPECT_EQ(slot.m_VFXCacheTrans->LocalPosition(), circling) << "a stopped slot stands still";
    shop->SetItems(offers);
    // The slot was stopped by hiding, so this refill starts the path over, even though the keeper
    // is still parked.
    EXPECT_EQ(slot.m_VFXCacheTrans->LocalPosition(), NPCBase::ItemVFX::PATH_START);
    EXPECT_TRUE(slot.PathRunning());

    // The level keeper takes level-up cards in the same slots.
    ASSERT_GE(data->AllLevelUpCards.size(), 4u);
    std::vector<LevelUpCard*> cards;
    for (std::size_t i = 0; i < 4; ++i)
        cards.push_back(data->AllLevelUpCards[i].get());
    LevelNPC* level = Manager->GetNPC<LevelNPC>(NPCType::LevelNPC);
    // This keeper was not shown in this test; its slots take cards while it is parked.
    level->SetItems(cards);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(level->ItemVFXes[i].Renderer->SpritePath(), cards[i]->IconPath);
        EXPECT_EQ(level->ItemVFXes[i].Value(), cards[i]->Level());
    }
}

TEST_F(Keepers, GrowingIconsThatAreFullSizeAlreadyStopsTheirSpin) {
    ASSERT_NO_FATAL_FAILURE(Start());
    NPCBase* shop = Landed(NPCType::ShopNPC);
    ASSERT_NE(shop, nullptr);
    Frames(30);
    ASSERT_TRUE(shop->ItemsSpinning());
    // The scale is 1 already, so there is nothing to grow, yet the call still ends the spin.
    shop->ItemsAniamtion(1);
    EXPECT_FALSE(shop->ItemsSpinning());
    const float angle = shop->ItemsParent->LocalRotationZ();
    Frames(30);
    // Compared exactly, since even a slow turn over 30 frames would change the angle.
    EXPECT_EQ(shop->ItemsParent->LocalRotationZ(), angle);
    EXPECT_FLOAT_EQ(shop->ItemsParent->LocalScale().x, 1);
}

TEST_F(Keepers, AKeeperHiddenWhileDroppingInStaysParked) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Manager->ShowNPC(NPCType::ShopNPC);
    NPCBase* shop = Manager->GetNPC<NPCBase>(NPCType::ShopNPC);
    // Five frames are about 0.083 s, less than the 0.1 s that CheckDrop demands of a drop, so the
    // keeper is still in the air when it is hidden.
    Frames(5);
    Manager->HideNPC(NPCType::ShopNPC);
    Frames(60);
    // Hiding has to end the drop too: one that ran on would pull the keeper back from its parking
    // place, and its landing would open the area and show the tip.
    EXPECT_EQ(At(*shop), (zv::Vec2{0, 10000}));
    EXPECT_FALSE(shop->TriggerEnabled());
    EXPECT_FALSE(shop->TipPointState());
}
