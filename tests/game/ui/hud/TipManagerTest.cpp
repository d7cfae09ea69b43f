// The floating combat texts in the game-like scene: what each hit, heal, harvest, level-up
// and stat gain shows, the pools and their kill icons, and the cap on live texts.
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/AudioManager.h"
#include "game/frame/EventHelper.h"
#include "tests/game/ui/hud/HudWorld.h"

namespace hud::test {
namespace {

constexpr zv::Color WHITE{1, 1, 1, 1};
constexpr zv::Color YELLOW{1, 0.92f, 0.016f, 1};
constexpr zv::Color RED{1, 0, 0, 1};
constexpr zv::Color GREEN{0, 1, 0, 1};

// Builds on HudWorld with a local player at the origin and a floating-text manager made from its
// assets. Texts are started either by Hit, which goes through the arena hook, or by calling the
// manager directly, and they appear in its pools at once, without a frame. Only Frames and Seconds
// move their animation on, so a check placed before them sees the starting state.
class Tips : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        Local = MakePlayer({0, 0});
        ASSERT_NE(Local, nullptr);
        Tip = TipManager::CreateFromContent();
        ASSERT_NE(Tip, nullptr);
        Frames(1);
    }
    // A hit as every unit reports it to the floating texts.
    static void Hit(Unit* u, int value, bool crit, bool miss, HitType type = HitType::NORMAL) {
        // The one miss flag fills two neighbouring parameters of the hook, so these tests never
        // tell the two apart. Nothing here touches Tip: the hook has to reach the manager by
        // itself, and each call covers that wiring too.
        ArenaHooks::Instance().FloatingTexts(u, value, {}, 0, crit, miss, miss, false, 1, type);
    }
    static zv::Vec2 At(const CanvasText& t) {
        const zv::Vec3 p = t.TextTransform->WorldPosition();
        return {p.x, p.y};
    }
    // The x axis stands in for the whole scale.
    static float ScaleOf(const CanvasText& t) { return t.TextTransform->GetTransform().LocalScale().x; }
    // Scaled seconds of frames at 1/60 s.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    FirstPlayerController* Local = nullptr;
    TipManager* Tip = nullptr;
};

// Runs one hit at a time through a table. For the local player a value of 0 gives the dodge word
// even without the miss flag, while a missed monster still shows a plain white 0 from the damage
// pool.
TEST_F(Tips, EachHitShowsItsNumberOrTheDodgeWord) {
    Unit* slime = MakeSlime({200, 100});
    ASSERT_NE(slime, nullptr);
    const struct {
        const char* What;
        bool OnPlayer, Crit, Miss, FaceRight;
        int Value;
        bool Dodge;
        const char* Text;
        zv::Color Color;
        zv::TextAnchor Align;
    } cases[] = {
        {"crit on a monster", false, true, false, true, 12, false, "12", YELLOW,
         zv::TextAnchor::MiddleCenter},
        {"plain hit on a monster", false, false, false, true, 12, false, "12", WHITE,
         zv::TextAnchor::MiddleCenter},
        {"miss on a monster", false, false, true, true, 0, false, "0", WHITE, zv::TextAnchor::MiddleCenter},
        {"the player hurt", true, false, false, true, 7, false, "-7", RED, zv::TextAnchor::MiddleCenter},
        {"the player takes 0 facing right", true, false, false, true, 0, true, "Dodge", WHITE,
         zv::TextAnchor::MiddleLeft},
        {"the player takes 0 facing left", true, false, true, false, 0, true, "Dodge", WHITE,
         zv::TextAnchor::MiddleRight},
    };
    for (const auto& c : cases) {
        Local->FaceRight = c.FaceRight;
        Unit* target = c.OnPlayer ? static_cast<Unit*>(Local) : slime;
        // Taken before the hit, because the rise is measured from here after the frames have run.
        const zv::Vec2 from = target->Position();
        const auto& pool = c.Dodge ? Tip->DodgePool() : Tip->DamagePool();
        const std::size_t before = pool.size();
        Hit(target, c.Value, c.Crit, c.Miss);
        Frames(1);
        // The pool picks its idle entry at the cursor, or grows; here the one just started.
        const CanvasText* shown = nullptr;
        // A text that has just started has run one frame, about 0.017 s. The text of the case
        // before is 20 frames old by now, about 0.33 s, so the 0.05 s limit leaves it out even if
        // it is still rising.
        for (const CanvasText& t : pool)
            if (t.At == CanvasText::Phase::Rising && t.Elapsed < 0.05f) shown = &t;
        ASSERT_NE(shown, nullptr) << c.What;
        // Reusing an idle entry leaves the size as it was and growing adds one; more than that
        // would mean one hit made several texts.
        EXPECT_LE(pool.size(), before + 1) << c.What;
        EXPECT_EQ(shown->Text->GetText(), c.Text) << c.What;
        EXPECT_EQ(shown->Text->GetColor(), c.Color) << c.What;
        // The alignment column counts for the dodge word alone; the MiddleCenter of the damage
        // rows is not checked.
        if (c.Dodge) {
            EXPECT_EQ(shown->Text->Alignment(), c.Align) << c.What;
        }
        // 0.3 s later the text has risen 60 units from where the unit was hit.
        Seconds(0.3f);
        // The text shakes while it rises, so its height is only known to within the shake
        // strength; the extra 0.01 absorbs rounding.
        EXPECT_NEAR(At(*shown).y - from.y, TipManager::RISE, TipManager::SHAKE_STRENGTH + 0.01f) << c.What;
        EXPECT_NEAR(ScaleOf(*shown), 1.0f, 1e-4f) << c.What;
    }
    // Every text shrinks away and is counted off.
    Seconds(1.0f);
    EXPECT_EQ(Tip->CurrentNumberOfTexts(), 0);
}

TEST_F(Tips, AMissOnAnAIPlayerShowsTheDodgeWord) {
    // An AI player: a player character whose run has no local control.
    UserInfo* ai = PlayerManager::Instance()->AddPlayer(
        std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID + 1, "ai"));
    ai->RunData = std::make_unique<RunData>(ai);
    ai->RunData->Reset(false);
    ASSERT_TRUE(UnitTemplate::RegisterFromContent(Data->LocalPlayerTemplate));
    zv::GameObject* obj = zv::Prefabs::Instantiate(Data->LocalPlayerTemplate);
    auto* body = obj->GetComponent<PlayerController>();
    // The link has to be made both ways, as MakePlayer does for the local player: the body knows
    // its participant and the participant its body.
    body->Info = ai;
    ai->PlayerController = body;
    // Without this check the hits below could run through the local player's or a monster's case
    // and still look plausible.
    ASSERT_TRUE(ArenaHooks::IsAIPlayer(body));
    // The value is 9, not 0, so it is the miss flag that picks the dodge word here.
    Hit(body, 9, false, true);
    EXPECT_EQ(Tip->DodgePool().size(), 1u);
    EXPECT_TRUE(Tip->DamagePool().empty());
    Hit(body, 9, false, false);
    // The number carries no minus sign, unlike the "-7" the local player shows when hurt.
    ASSERT_EQ(Tip->DamagePool().size(), 1u);
    EXPECT_EQ(Tip->DamagePool()[0].Text->GetText(), "9");
}

TEST_F(Tips, AGoldOnCritKillCarriesTheKillIconWhichTheNextSuchHitReuses) {
    Unit* slime = MakeSlime({200, 0});
    Hit(slime, 30, true, false, HitType::GOLD_ON_CRIT_KILL);
    ASSERT_EQ(Tip->DamagePool().size(), 1u);
    const CanvasText& first = Tip->DamagePool()[0];
    ASSERT_TRUE(first.KillIcon);
    zv::Image* icon = first.KillIcon.Get();
    // The icon hangs under the text's own object, so it moves and scales along with the number.
    EXPECT_EQ(&icon->GetTransform().Parent()->Owner(), &first.Text->Owner());
    ASSERT_NE(Tip->KillIconImage(), nullptr);
    EXPECT_EQ(icon->Sprite().Path, Tip->KillIconImage()->Path());
    Seconds(0.31f);
    EXPECT_EQ(icon->GetTransform().LocalScale(), zv::Vec3::One()); // popped in with the number

    // A plain hit meanwhile carries none.
    Hit(slime, 4, false, false);
    // The first text is only 19 frames old and still in use, so the plain hit had to grow the pool
    // and sits at index 1.
    EXPECT_FALSE(Tip->DamagePool()[1].KillIcon);

    Seconds(1.0f);
    // Both texts have ended by now, the older after 79 frames. The icon is kept for reuse, hidden
    // by its alpha instead of being destroyed.
    EXPECT_EQ(Tip->IdleKillIcons(), 1u);
    EXPECT_EQ(icon->Alpha(), 0.0f);
    Hit(slime, 31, true, false, HitType::GOLD_ON_CRIT_KILL);
    const CanvasText* second = nullptr;
    // Both damage entries are idle before this hit and the pool's cursor decides which is taken,
    // so the test looks for the running one instead of assuming an index.
    for (const CanvasText& t : Tip->DamagePool())
        if (t.At != CanvasText::Phase::Idle) second = &t;
    ASSERT_NE(second, nullptr);
    // The same image object comes back even if another text carries it, which is why its parent is
    // checked again below.
    EXPECT_EQ(second->KillIcon.Get(), icon);
    EXPECT_EQ(&icon->GetTransform().Parent()->Owner(), &second->Text->Owner());
    // Comparing the whole colour also shows that the alpha is back from 0 to 1.
    EXPECT_EQ(icon->GetColor(), WHITE);
    EXPECT_EQ(Tip->IdleKillIcons(), 0u);
}

TEST_F(Tips, PastTheCapEveryKindIsDroppedUntilOneHasShrunkAway) {
    Unit* slime = MakeSlime({200, 0});
    for (int i = 0; i < TipManager::MAX_TEXTS + 5; ++i)
        Hit(slime, i, false, false);
    // A text is refused only once the count is already above MAX_TEXTS, so the one that steps over
    // the cap still shows. Of MAX_TEXTS + 5 hits, MAX_TEXTS + 1 appear and 4 are dropped; no frame
    // runs in between, so none can end early.
    ASSERT_EQ(Tip->CurrentNumberOfTexts(), TipManager::MAX_TEXTS + 1);
    const std::size_t damage = Tip->DamagePool().size();
    EXPECT_EQ(damage, static_cast<std::size_t>(TipManager::MAX_TEXTS + 1));
    Frames(30);
    // From here each kind is tried once while the count is full; the hit of 0 on the local player
    // stands for the dodge word.
    Hit(slime, 1, false, false);
    Hit(Local, 0, false, false);
    Tip->ShowTip(TipType::Health, 5, {}, Local);
    Tip->ShowTip(TipType::Harvest, 5, {}, Local);
    Tip->ShowTip(TipType::LevelUp, 0, {}, Local);
    Tip->OnStatAdded(Run, "stat_armor", 2);
    EXPECT_EQ(Tip->CurrentNumberOfTexts(), TipManager::MAX_TEXTS + 1);
    EXPECT_EQ(Tip->DamagePool().size(), damage);
    EXPECT_TRUE(Tip->DodgePool().empty());
    EXPECT_TRUE(Tip->HealthPool().empty());
    EXPECT_TRUE(Tip->PromotePool().empty());
    EXPECT_EQ(Tip->CoinText().At, CanvasText::Phase::Idle);
    EXPECT_EQ(Tip->LevelUpText().At, CanvasText::Phase::Idle);

    // A second later they have shrunk away, and every kind shows again, from idle entries.
    Seconds(0.55f);
    // 30 frames and then 33 more make 63, about 1.05 s, so a damage text lives longer than 0.5 s
    // and no longer than that.
    EXPECT_EQ(Tip->CurrentNumberOfTexts(), 0);
    Hit(slime, 1, false, false);
    Tip->ShowTip(TipType::Health, 5, {}, Local);
    EXPECT_EQ(Tip->DamagePool().size(), damage);
    EXPECT_EQ(Tip->HealthPool().size(), 1u);
    EXPECT_EQ(Tip->CurrentNumberOfTexts(), 2);
}

TEST_F(Tips, AStatGainWaitsThenPopsInWithItsIcon) {
    Tip->OnStatAdded(Run, "stat_armor", 3);
    ASSERT_EQ(Tip->PromotePool().size(), 1u);
    const CanvasText& t = Tip->PromotePool()[0];
    EXPECT_EQ(t.Text->GetText(), "+3");
    EXPECT_EQ(t.RawImage->Sprite().Path, "sprites/ui/stats/armor.png");
    // 0.58 s rounds to 35 frames, where the scale must still be exactly 0. Three frames later it
    // has begun to grow, which pins the start of the pop-in between frames 35 and 38.
    Seconds(0.58f);
    EXPECT_EQ(ScaleOf(t), 0.0f);
    Seconds(0.05f);
    EXPECT_GT(ScaleOf(t), 0.0f);
    Seconds(0.3f);
    EXPECT_NEAR(At(t).y - Local->Position().y, TipManager::RISE, TipManager::PLAIN_SHAKE_STRENGTH + 0.01f);

    // Nothing for no gain, a stat without an icon, or another participant's run.
    RunData other(nullptr);
    Tip->OnStatAdded(Run, "stat_armor", 0);
    Tip->OnStatAdded(Run, "stat_knockback", 4);
    Tip->OnStatAdded(&other, "stat_armor", 4);
    EXPECT_EQ(Tip->PromotePool().size(), 1u);
    // The one counted is the first gain, still on show after 56 frames.
    EXPECT_EQ(Tip->CurrentNumberOfTexts(), 1);
}

TEST_F(Tips, AHarvestGoesDownGreenOrRedWithItsSound) {
    AudioManager* audio = zv::GameObject::Create("Audio")->AddComponent<AudioManager>();
    const zv::Vec2 at{40, 20};
    const struct {
        int Value;
        const char* Text;
        zv::Color Color;
        std::shared_ptr<zv::AudioClip> Sound;
    } cases[] = {{7, "+7", GREEN, Tip->PosSounds},
                 {0, "0", RED, Tip->HarvestNegSounds},
                 {-3, "-3", RED, Tip->HarvestNegSounds}};
    ASSERT_TRUE(Tip->PosSounds && Tip->HarvestNegSounds);
    // Zero falls on the losing side: it is red and has no sign, and only a value above zero gets
    // the plus and the green.
    for (const auto& c : cases) {
        // Counted afresh in each case, since sounds of earlier cases may still be waiting.
        const int waiting = audio->WaitingSounds();
        Tip->ShowTip(TipType::Harvest, c.Value, at, Local);
        EXPECT_EQ(audio->WaitingSounds(), waiting + 1) << c.Value;
        EXPECT_EQ(Tip->CoinText().Text->GetText(), c.Text);
        EXPECT_EQ(Tip->CoinText().Text->GetColor(), c.Color);
        Frames(1);
        Seconds(0.3f);
        // The harvest text sinks by the distance other texts rise: from y = 20 it ends near -40.
        EXPECT_NEAR(At(Tip->CoinText()).y, at.y - TipManager::RISE, TipManager::PLAIN_SHAKE_STRENGTH + 0.01f);
        Seconds(1.0f);
    }
    EXPECT_EQ(Tip->CurrentNumberOfTexts(), 0);
}

TEST_F(Tips, RestartingTheSingleTextsNeverLeaksTheCount) {
    // Level-up and harvest are single objects: a show while one runs restarts it.
    for (int i = 0; i < 3; ++i) {
        EventHelper::DispatchLocalPlayerLevelUp();
        Tip->ShowTip(TipType::Harvest, 2, {}, Local);
        Frames(10);
    }
    // Three rounds start six shows, but only two objects are running. Counting each restart as a
    // new text would give 6 here, and the count would never return to 0.
    EXPECT_EQ(Tip->CurrentNumberOfTexts(), 2);
    Seconds(1.1f);
    EXPECT_EQ(Tip->CurrentNumberOfTexts(), 0);
    EXPECT_EQ(Tip->LevelUpText().At, CanvasText::Phase::Idle);
    EXPECT_EQ(ScaleOf(Tip->LevelUpText()), 0.0f);
}

TEST_F(Tips, HealsShowAGreenNumberOverThePlayer) {
    // Goes through the player's hook instead of ShowTip, so the hook's link to the manager is
    // covered as well.
    PlayerHooks::Instance().ShowHealthTip(6, Local->Position(), Local);
    ASSERT_EQ(Tip->HealthPool().size(), 1u);
    EXPECT_EQ(Tip->HealthPool()[0].Text->GetText(), "+6");
    EXPECT_EQ(Tip->HealthPool()[0].Text->GetColor(), GREEN);
    // Anything else ShowTip is not for.
    Tip->ShowTip(TipType::Damage, 6, {}, Local);
    Tip->ShowTip(TipType::Promote, 6, {}, Local);
    // The one counted is the heal above; the two calls before this add nothing.
    EXPECT_EQ(Tip->CurrentNumberOfTexts(), 1);
}

} // namespace
} // namespace hud::test
