/*
 * Tests the arena camera's focus on a newly seen unit, its shake on damage, and the vignette that
 * follows the player's health. A focus glides to the unit for 0.7 s, shows a page for 10 s and
 * glides back for 1 s, so it ends 11.7 s after it began. It holds the game's time scale at 0
 * meanwhile, so the tests drive it from a real clock they set themselves, one frame for each time.
 * The shake and the vignette are called directly, without running frames.
 */
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/ScreenVignette.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/Unit.h"
#include "game/arena/camera/CameraController.h"
#include "game/arena/camera/DamageVignette.h"
#include "game/arena/camera/ScreenShark.h"
#include "game/rules/records/UnitStats.h"
#include "tests/support/EngineTest.h"

namespace {

// The game scene's camera: a follow rig at its size of 568, the local player at the origin
// with its follow point, the unit page, and a real clock the test sets. (The arena rig's
// armature headers and the interface's cannot share one file, so this stands on the engine
// fixture with a bare unit of a kind of its own.)
class CameraRig : public zv::test::EngineTest {
protected:
    static constexpr float FOLLOW_SIZE = 568;

    void SetUp() override {
        EngineTest::SetUp();
        // Sightings are remembered in the store. One in memory starts empty for each test and
        // leaves nothing behind on the machine.
        zv::Store::Instance().OpenInMemory();
        ASSERT_TRUE(zv::Localization::LoadLanguage("en", R"({"Txt_Unit_Dummy": "Takes hits and waits"})"));
        ASSERT_TRUE(zv::Localization::SetLanguage("en"));
        Stats.TemplatePath = "Prefabs/Monsters/Dummy";
        Stats.UnitInformation = "Txt_Unit_Dummy";

        Rig = zv::GameObject::Create("CameraRig")->AddComponent<zv::CameraFollow>();
        Rig->SetOrthographicSize(FOLLOW_SIZE);
        Rig->SetSmoothing(0.05f);
        Player = zv::GameObject::Create("Player");
        FollowPoint = zv::GameObject::Create("CameraFollow");
        // The point takes its place relative to the player, with no world position kept, so it
        // sits at local zero. A focus moves the point away and must bring it back to exactly that.
        FollowPoint->GetTransform().SetParent(&Player->GetTransform(), false);

        // One text serves as the page, its scaled content and its description, with the countdown
        // as its child.
        zv::Text* infor = zv::UiDefaultControls::CreateText(nullptr, "Infor", "", {400, 200});
        Page = infor->Owner().AddComponent<zv::CanvasGroup>();
        CountDown = zv::UiDefaultControls::CreateText(&infor->GetTransform(), "CountDown", "", {80, 40});

        Camera = zv::GameObject::Create("CameraController")->AddComponent<CameraController>();
        Camera->VirtualCamera = Rig;
        Camera->CanvasGroup = Page;
        Camera->Content = &infor->Owner();
        Camera->Infor = infor;
        Camera->CountDown = CountDown;
        // The controller reads the fixture's clock through this at each look, so a test moves real
        // time just by assigning Now.
        Camera->RealClock = [this] { return Now; };
        // SetFollow takes the rig's present size as the one to come back to after a focus, so the
        // size has to be set before this call.
        Camera->SetFollow(FollowPoint);
        Frames(1); // the controller starts: the page hidden
    }

    // One frame at real time t (in seconds since the test began).
    void At(double t) {
        Now = t;
        Frames(1);
    }
    // All three settings are checked, because a page with alpha 0 that still blocked raycasts
    // would swallow the player's input unseen.
    bool PageShown() const { return Page->Alpha() == 1 && Page->BlocksRaycasts() && Page->Interactable(); }
    bool PageHidden() const { return Page->Alpha() == 0 && !Page->BlocksRaycasts() && !Page->Interactable(); }
    zv::Vec2 FollowAt() const { return FollowPoint->GetTransform().Position().XY(); }
    void TearDown() override {
        // The hooks belong to one shared instance rather than to the scene, so they are cleared
        // here lest one reach into the next test.
        ArenaHooks::Instance().Clear();
        EngineTest::TearDown();
    }

    // A unit of a kind never seen on this device.
    Unit* Newcomer(zv::Vec2 at) {
        zv::GameObject* obj = zv::GameObject::Create("Newcomer");
        obj->GetTransform().SetPosition({at, 0});
        Unit* u = obj->AddComponent<Unit>();
        // The unit points at the fixture's own record. Newcomers of one test thus share a template
        // path, and a second one would count as already seen.
        u->Stats = &Stats;
        return u;
    }
    void Frames(int n) { EngineTest::Frames(n); }

    double Now = 0;
    zv::CameraFollow* Rig = nullptr;
    zv::GameObject* Player = nullptr;
    zv::GameObject* FollowPoint = nullptr;
    zv::CanvasGroup* Page = nullptr;
    zv::Text* CountDown = nullptr;
    CameraController* Camera = nullptr;
    UnitStats Stats;
};

} // namespace

TEST_F(CameraRig, AFirstSightingStopsTimeShowsThePageAndRestoresTheScaleBefore) {
    EXPECT_TRUE(PageHidden());
    zv::Time::SetTimeScale(0.5f);
    Frames(1);
    // Game time is noted once the half scale is in force; the same value must still stand when the
    // focus ends.
    const float scaled = zv::Time::TimeSinceStart();

    // The sighting acts at once, before any frame runs: time stops, the state changes and the
    // template path is stored.
    Newcomer({300, 200})->FocusJudge();
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Camera->State(), CameraController::FocusState::Focusing);
    EXPECT_EQ(zv::Store::Instance().GetInt(Stats.TemplatePath, 0), 1) << "seen once per device";

    // Half of the 0.7 s glide: the point is midway to the unit, and the size is midway from 568 to
    // 400, at 568 - 84 = 484.
    At(0.35);
    EXPECT_NEAR(FollowAt().x, 150, 0.01f);
    EXPECT_NEAR(FollowAt().y, 100, 0.01f);
    EXPECT_NEAR(Rig->OrthographicSize(), FOLLOW_SIZE - 0.5f * (FOLLOW_SIZE - 400), 0.01f);
    At(0.69);
    EXPECT_TRUE(PageHidden());
    At(0.7);
    EXPECT_TRUE(PageShown()) << "the page shows 0.7 s after the sighting";
    EXPECT_EQ(FollowAt(), (zv::Vec2{300, 200}));
    EXPECT_EQ(Rig->OrthographicSize(), 400.0f);
    EXPECT_EQ(Camera->Infor->GetText(), "Takes hits and waits");
    // The page has been open for 0.15 s and its content is at half scale, which makes the whole
    // opening 0.3 s long.
    At(0.85);
    EXPECT_NEAR(Camera->Content->GetTransform().LocalScale().x, 0.5f, 0.01f) << "the panel scales in";
    // The rig smooths its way to the point over several frames, so it gets 30 of them to come
    // within a unit.
    for (int i = 0; i < 30; ++i)
        At(0.85 + i / 60.0);
    EXPECT_NEAR(Rig->GetTransform().Position().x, 300, 1) << "the rig glides while the game stands still";

    struct Tick {
        double At;
        const char* Shows;
    };
    // The text is the time left of the 10 s, rounded down. The page opened at 0.7, so at 1.69
    // there are 9.01 s left and it shows 9; at 1.71 there are 8.99 s left and it shows 8.
    for (const Tick& t :
         {Tick{1.2, "9"}, Tick{1.69, "9"}, Tick{1.71, "8"}, Tick{10.2, "0"}, Tick{10.69, "0"}}) {
        At(t.At);
        EXPECT_EQ(CountDown->GetText(), t.Shows) << t.At;
    }
    EXPECT_TRUE(PageShown());

    At(10.7);
    EXPECT_TRUE(PageHidden()) << "ten seconds of real time";
    EXPECT_EQ(Camera->State(), CameraController::FocusState::Returning);
    // The way back belongs to the focus as well: the game must not run again until the camera is
    // home.
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    // Half of the 1 s return, so the point and the size are midway again, now heading for the
    // player and 568.
    At(11.2);
    EXPECT_NEAR(FollowPoint->GetTransform().LocalPosition().x, 150, 0.01f);
    EXPECT_NEAR(Rig->OrthographicSize(), 484, 0.01f);
    At(11.7);
    EXPECT_EQ(Camera->State(), CameraController::FocusState::Following);
    EXPECT_EQ(zv::Time::TimeScale(), 0.5f) << "the scale in force before, not 1";
    EXPECT_EQ(FollowPoint->GetTransform().LocalPosition(), zv::Vec3{});
    EXPECT_EQ(Rig->OrthographicSize(), FOLLOW_SIZE);
    EXPECT_EQ(zv::Time::TimeSinceStart(), scaled) << "game time stood still throughout";
    // One more frame shows that game time really moves again, not just that the scale was written
    // back.
    Frames(1);
    EXPECT_GT(zv::Time::TimeSinceStart(), scaled);
}

// While a focus holds the scale at 0, a scale asked for is kept and comes into force at the end.
// The last request wins, and with none it is the scale from before the focus.
TEST_F(CameraRig, WhatIsAskedOfTimeDuringThePageHoldsWhenTheFocusEnds) {
    struct Case {
        const char* What;
        std::function<void()> DuringPage;
        float After;
    };
    const Case cases[] = {
        {"nothing", [] {}, 1},
        {"a pause opened", [] { CameraController::SetGameTimeScale(0); }, 0},
        {"a revive offer opened and closed",
         [] {
             CameraController::SetGameTimeScale(0);
             CameraController::SetGameTimeScale(1);
         },
         1},
        {"a scale set on the engine directly", [] { zv::Time::SetTimeScale(0.25f); }, 0.25f},
    };
    double t = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The case before may have left the scale at 0 or 0.25, so each starts again from 1.
        zv::Time::SetTimeScale(1);
        // The clock must be set before the focus begins, since its phases are measured from that
        // moment.
        Now = t;
        // Asking the controller directly passes by the check for a first sighting, so the same
        // record can be shown in every case.
        Camera->FocusNewUnit({100, 0}, &Stats);
        At(t + 5);
        ASSERT_EQ(Camera->State(), CameraController::FocusState::ShowingPage);
        c.DuringPage();
        At(t + 5.1);
        EXPECT_EQ(zv::Time::TimeScale(), 0.0f) << "the page keeps the game stopped";
        At(t + 11.7);
        ASSERT_EQ(Camera->State(), CameraController::FocusState::Following);
        EXPECT_EQ(zv::Time::TimeScale(), c.After);
        // A focus takes 11.7 s, so 20 s puts each case well after the end of the one before.
        t += 20;
    }
    CameraController::SetGameTimeScale(1);
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f) << "outside a focus the scale is set at once";
}

// A sighting during a focus joins a queue, and the frame that ends the first focus begins the
// second.
TEST_F(CameraRig, ASecondSightingDuringAFocusWaitsForItsEnd) {
    Camera->FocusNewUnit({300, 0}, &Stats);
    At(0.3);
    Camera->FocusNewUnit({0, -300}, &Stats);
    EXPECT_EQ(Camera->PendingFocusCount(), 1u);
    At(0.7);
    EXPECT_EQ(FollowAt(), (zv::Vec2{300, 0})) << "the first glide goes on undisturbed";
    EXPECT_TRUE(PageShown());

    At(11.7);
    EXPECT_EQ(Camera->State(), CameraController::FocusState::Focusing)
        << "the second begins as the first ends";
    EXPECT_EQ(Camera->PendingFocusCount(), 0u);
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    // The second focus starts while time is still held, yet it must resume to 1. Had it taken the
    // 0 in force as the scale to restore, the game would stay stopped for good.
    EXPECT_EQ(Camera->ResumeTimeScale(), 1.0f);
    // The second focus began at 11.7, so its page opens at 11.7 + 0.7 = 12.4 and it ends at 11.7 +
    // 11.7 = 23.4.
    At(12.4);
    EXPECT_EQ(FollowAt(), (zv::Vec2{0, -300}));
    At(23.4);
    EXPECT_EQ(Camera->State(), CameraController::FocusState::Following);
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
}

TEST_F(CameraRig, FollowingNothingKeepsTheSizeAndTheResetCentresTheRig) {
    Rig->SetOrthographicSize(600);
    // Even without a target the present size is taken over, so a later focus returns to 600 and
    // not to the 568 of the set-up.
    Camera->SetFollow(nullptr);
    EXPECT_EQ(Rig->Target(), nullptr);
    EXPECT_EQ(Camera->FirstOrthographicSize(), 600.0f);
    Rig->GetTransform().SetPosition({40, 50, -10});
    Frames(2);
    EXPECT_EQ(Rig->GetTransform().Position(), (zv::Vec3{40, 50, -10})) << "the rig stays put";
    Camera->ResetPosiont();
    // The reset moves the rig in x and y alone; its depth of -10 has to stay.
    EXPECT_EQ(Rig->GetTransform().Position(), (zv::Vec3{0, 0, -10}));

    // A focus without a point to move still stops time, zooms, shows the page and ends.
    Camera->FocusNewUnit({100, 100}, nullptr);
    At(0.7);
    EXPECT_TRUE(PageShown());
    EXPECT_EQ(Rig->OrthographicSize(), 400.0f);
    At(11.7);
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Rig->OrthographicSize(), 600.0f);
}

// The controller is what would restart time at the end of a focus, so when it is destroyed halfway
// it must do so on its way out. It must also take back its hook, which would otherwise call a
// destroyed object.
TEST_F(CameraRig, LeavingTheSceneDuringAFocusLetsTimeRun) {
    Camera->FocusNewUnit({100, 0}, &Stats);
    At(3);
    ASSERT_EQ(zv::Time::TimeScale(), 0.0f);
    zv::GameObject::DestroyImmediate(&Camera->Owner());
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(ArenaHooks::Instance().FocusNewUnit);
}

namespace {

class Shake : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zv::GameObject* rig = zv::GameObject::Create("CameraRig");
        Camera = rig->AddComponent<zv::CameraFollow>();
        Shark = rig->AddComponent<ScreenShark>();
        Shark->cameraOffset = Camera;
    }
    // The handlers are called as a damage event would call them; the amount is the one argument
    // these tests vary.
    void PlayerHit(int value) {
        Shark->OnPlayerTookDamage(nullptr, value, {}, 0, false, false, false, false, 1, HitType::NORMAL);
    }
    void UnitHit(int value) {
        Shark->OnUnitTookDamage(nullptr, value, {}, 0, false, false, false, false, 1, HitType::NORMAL);
    }
    zv::CameraFollow* Camera = nullptr;
    ScreenShark* Shark = nullptr;
};

} // namespace

TEST_F(Shake, APlayerHitShakesFiveForATenthOfASecond) {
    PlayerHit(0);
    EXPECT_EQ(Shark->Intensity(), 0.0f) << "a dodged hit never shakes";
    PlayerHit(7);
    EXPECT_EQ(Shark->Intensity(), 5.0f);
    EXPECT_EQ(Shark->Duration(), 0.1f);

    // Half the shake is used up, which leaves 0.05 s for the second hit and the pause to leave
    // alone.
    Shark->OnUpdate(0.05f);
    const zv::Vec2 offset = Camera->Offset();
    EXPECT_TRUE(offset.x >= 0 && offset.x <= 5 && offset.y >= 0 && offset.y <= 5) << "up and to the right";
    EXPECT_GT(offset.SqrLength(), 0);
    PlayerHit(7);
    EXPECT_NEAR(Shark->Duration(), 0.05f, 1e-6f) << "a second hit 0.05 s later changes nothing";

    zv::Time::SetTimeScale(0);
    Shark->OnUpdate(0.05f);
    EXPECT_EQ(Camera->Offset(), offset) << "a pause freezes the shake";
    EXPECT_NEAR(Shark->Duration(), 0.05f, 1e-6f);
    zv::Time::SetTimeScale(1);

    // With 0.05 s left, steps of 0.02 s need three updates; the limit of 10 ends the loop if the
    // time fails to run down.
    for (int i = 0; i < 10 && Shark->Duration() > 0; ++i)
        Shark->OnUpdate(0.02f);
    // The update after the time has run out is the one sure to have put the camera back and
    // cleared the intensity.
    Shark->OnUpdate(0.02f);
    EXPECT_EQ(Camera->Offset(), zv::Vec2{});
    EXPECT_EQ(Shark->Intensity(), 0.0f);
}

// A new shake takes over only if it is both stronger and longer than what is left of the running
// one. A unit's hit asks for a third of its damage, at most 3, for 0.1 s: 6 gives 2, and 30 gives
// 3 instead of 10.
TEST_F(Shake, OtherShakesReplaceOnlyWeakerOnes) {
    UnitHit(6);
    EXPECT_EQ(Shark->Intensity(), 2.0f) << "a third of the damage";
    UnitHit(30);
    EXPECT_EQ(Shark->Intensity(), 2.0f) << "not while a fresh shake runs its full tenth";
    // With 0.05 s left, the same hit's 0.1 s is now the longer and its 3 the stronger, so it gets
    // through.
    Shark->OnUpdate(0.05f);
    UnitHit(30);
    EXPECT_EQ(Shark->Intensity(), 3.0f) << "at most 3, replacing a weaker one";
    Shark->Shake(4, 0.05f);
    EXPECT_EQ(Shark->Intensity(), 3.0f) << "both values must be greater";
    Shark->Shake(4, 0.5f);
    EXPECT_EQ(Shark->Intensity(), 4.0f);
    EXPECT_EQ(Shark->Duration(), 0.5f);
    // The player's hit asks for 5 over 0.1 s: stronger than 4, but shorter than the 0.5 s still to
    // run.
    PlayerHit(7);
    EXPECT_EQ(Shark->Intensity(), 4.0f) << "a player hit during a longer shake changes nothing";
}

TEST(DamageVignetteRange, TheHealthShareIsClampedBetweenThreeAndEightTenths) {
    zv::ResetEngine();
    // The component holds a pointer to this local vignette, so it is destroyed below before the
    // vignette goes out of scope.
    zv::ScreenVignette vignette;
    auto* dv = zv::GameObject::Create("HUD")->AddComponent<DamageVignette>();
    dv->SetVignette(&vignette);
    EXPECT_TRUE(vignette.Enabled());
    struct Case {
        float Hp, Max, Want;
    };
    // The last two cases are the odd ones: health above the maximum stays at 0.8, and a maximum of
    // 0, where no share can be worked out, gives the lower limit.
    for (const Case& c : {Case{45, 100, 0.45f}, Case{10, 100, 0.3f}, Case{100, 100, 0.8f}, Case{1, 1, 0.8f},
                          Case{130, 100, 0.8f}, Case{0, 0, 0.3f}}) {
        dv->UpdateFromHp(c.Hp, c.Max);
        // The fallback of -1 lies outside the range, so a value that was not written cannot pass
        // for a right one.
        EXPECT_FLOAT_EQ(vignette.GetMaterial().GetFloat(zv::ScreenVignette::MultiplierId(), -1), c.Want)
            << c.Hp << "/" << c.Max;
    }
    zv::GameObject::DestroyImmediate(&dv->Owner());
    EXPECT_FALSE(vignette.Enabled());
    zv::ResetEngine();
}
