// The card slot from its own screen asset: frames by tier, icon or character armature,
// upgrade level, lock mark, clicks and the armature's animations.
#include "game/ui/panels/UIItemBase.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/AudioSourceComponent.h"
#include "game/ui/UISFX.h"
#include "game/ui/panels/CardArmature.h"
#include "tests/game/ui/panels/PanelsWorld.h"

namespace panels::test {
namespace {

// Fixture for the slot tests. Each test opens the ItemSlot screen, hands the slot a card and reads
// its widgets back. The number of frames run matters: tests that read the frame image after a
// first card run one frame before reading it, while a slot that has already started redraws inside
// ItemSetData.
class UIItemBaseTest : public PanelsWorld {
protected:
    // Null when the screen doesn't open or its root has no UIItemBase, so a result needs a check
    // before its first use.
    UIItemBase* Slot() {
        zv::GameObject* screen = Open("ItemSlot");
        return screen ? screen->GetComponent<UIItemBase>() : nullptr;
    }
    // Takes the expected path from the same table of the ItemService, so the tests hold no image
    // paths of their own. The index must lie inside the table.
    static std::string FrameSprite(int index) {
        return ItemService::Instance()->LevelHeadBackground[static_cast<std::size_t>(index)];
    }
    // The clip is built in memory from 20 zero samples, so no audio file is needed. It is silent
    // but still counts as playing.
    UISFX* MakeSfx() {
        UISFX* sfx = zv::GameObject::Create("UISFX")->AddComponent<UISFX>();
        sfx->ClickSound = zv::AudioClip::FromSamples("click", 100, 1, std::vector<std::int16_t>(20));
        return sfx;
    }
};

TEST_F(UIItemBaseTest, FrameFollowsTheTierAndTheIconTheCard) {
    struct Case {
        const char* weapon;
        int tier;
        int frame;
    };
    // The frame index is the tier less one: tier 1 gives 0, tier 3 gives 2 and tier 4 gives 3,
    // whatever the weapon.
    for (const Case& c : {Case{"Sabre", 1, 0}, Case{"Sabre", 3, 2}, Case{"Pistol", 4, 3}}) {
        UIItemBase* slot = Slot();
        ASSERT_NE(slot, nullptr);
        WeaponCard* card = Weapon(c.weapon, c.tier);
        slot->ItemSetData(card, {});
        Frame(); // drawn at its first frame
        EXPECT_EQ(slot->BackImage()->Sprite().Path, FrameSprite(c.frame)) << c.weapon << c.tier;
        EXPECT_EQ(slot->Icon->Sprite().Path, card->IconPath);
        EXPECT_EQ(slot->SkeletonAnimation(), nullptr);
    }
    // Past the ends the first and the last frame stand in.
    UIItemBase* slot = Slot();
    // SetBackImage works inside the call, so the sprite is read with no frame in between.
    slot->SetBackImage(-1);
    EXPECT_EQ(slot->BackImage()->Sprite().Path, FrameSprite(0));
    slot->SetBackImage(9);
    EXPECT_EQ(slot->BackImage()->Sprite().Path, FrameSprite(3));
}

TEST_F(UIItemBaseTest, CharacterShowsItsBodyOnTheArmatureAndItsBestDifficultyAsFrame) {
    CharacterCard* never = Character(2);
    CharacterCard* winner = Character(1);
    // The stored level is itself the frame index, so 2 gives frame 2, where a weapon needs tier 3
    // for that frame. It is stored before the card is set, since the slot looks it up while
    // drawing.
    zv::Store::Instance().SetInt(winner->ItemName + "_Level", 2);

    UIItemBase* slot = Slot();
    ASSERT_NE(slot, nullptr);
    slot->ItemSetData(never, {});
    Frame();
    EXPECT_EQ(slot->Icon.Get(), nullptr); // the icon made way for the armature
    ASSERT_NE(slot->SkeletonAnimation(), nullptr);
    EXPECT_EQ(CardArmature::LastAnimation(slot->SkeletonAnimation()), "Idle");
    EXPECT_EQ(CardArmature::BodyIndex(slot->SkeletonAnimation()), never->ID);
    EXPECT_EQ(slot->BackImage()->Sprite().Path, FrameSprite(0)); // never won: level -1, the first frame

    // A later character reuses the armature with its own body.
    slot->ItemSetData(winner, {});
    // No frame runs after the second ItemSetData, so both the body and the frame image must change
    // within the call.
    EXPECT_EQ(CardArmature::BodyIndex(slot->SkeletonAnimation()), winner->ID);
    EXPECT_EQ(slot->BackImage()->Sprite().Path, FrameSprite(2));
}

TEST_F(UIItemBaseTest, ToggleOnPlaysOneOfTheArmaturesAnimationsAndOffGoesBackToIdle) {
    UIItemBase* slot = Slot();
    slot->ItemSetData(Character(0), {});
    Frame();
    // A fixed seed keeps the random pick the same on each run. The checks don't depend on which
    // animation comes out.
    zv::Random::Global().Seed(7);
    slot->OnToggleValueChange(true);
    const std::string played = CardArmature::LastAnimation(slot->SkeletonAnimation());
    EXPECT_FALSE(played.empty());
    EXPECT_TRUE(CardArmature::Play(slot->SkeletonAnimation(), played)); // one of its own
    slot->OnToggleValueChange(false);
    EXPECT_EQ(CardArmature::LastAnimation(slot->SkeletonAnimation()), "Idle");

    // Without an armature nothing happens.
    UIItemBase* weapon = Slot();
    weapon->ItemSetData(Weapon("Sabre", 1), {});
    Frame();
    weapon->OnToggleValueChange(true);
    EXPECT_EQ(weapon->SkeletonAnimation(), nullptr);
}

TEST_F(UIItemBaseTest, LevelUpTextAndLockMarkFollowTheCardAndAreOptional) {
    WeaponCard* locked = Weapon("Mortar", 1);
    // If this card weren't locked, the lock mark check below would prove nothing.
    ASSERT_TRUE(locked->IsLock());
    zv::Store::Instance().SetInt(locked->ItemName + "_LevelUp", 4);
    UIItemBase* slot = Slot();
    slot->ItemSetData(locked, {});
    slot->SetLockState();
    EXPECT_EQ(slot->LevelUpText->GetText(), "Lv4");
    EXPECT_TRUE(slot->LockSprite->ActiveSelf());
    slot->ItemSetData(Weapon("Sabre", 1), {});
    slot->SetLockState();
    EXPECT_FALSE(slot->LockSprite->ActiveSelf());

    // A slot without them ignores both calls.
    slot->LevelUpText = {};
    slot->LockSprite = {};
    slot->ItemSetData(locked, {});
    slot->SetLevelUp();
    slot->SetLockState();
    EXPECT_EQ(slot->propertyBase(), locked);
}

TEST_F(UIItemBaseTest, ACardSetAfterTheFirstFrameIsDrawnAtOnce) {
    UIItemBase* slot = Slot();
    Frame(); // started empty
    slot->ItemSetData(Weapon("Pistol", 4), {});
    EXPECT_EQ(slot->BackImage()->Sprite().Path, FrameSprite(3));
    slot->ItemSetData(Weapon("Pistol", 2), {});
    EXPECT_EQ(slot->BackImage()->Sprite().Path, FrameSprite(1));
}

TEST_F(UIItemBaseTest, ClickRunsTheActionFirstThenSounds) {
    UISFX* sfx = MakeSfx();
    UIItemBase* slot = Slot();
    // Takes one entry for each run of the action, so it shows both how often the action ran and
    // whether the sound had already begun.
    std::vector<bool> soundingAtAction;
    slot->ItemSetData(Weapon("Sabre", 1), [&](UIItemBase* w) {
        EXPECT_EQ(w, slot);
        soundingAtAction.push_back(sfx->Source()->Source.IsPlaying());
    });
    zv::HeadlessDriver driver;
    driver.RunFrames(2);
    driver.ScriptTap(driver.FramesRun(), Centre(slot->GetRectTransform()));
    driver.RunFrames(2);
    EXPECT_EQ(soundingAtAction, std::vector<bool>{false});
    EXPECT_TRUE(sfx->Source()->Source.IsPlaying());

    // Without an action the click only sounds.
    sfx->Source()->Source.Stop();
    // Setting the same card again with an empty action drops the earlier one, so the count stays
    // at 1. The source was stopped first, so the last check can only see the sound of this second
    // click.
    slot->ItemSetData(slot->propertyBase(), {});
    driver.ScriptTap(driver.FramesRun(), Centre(slot->GetRectTransform()));
    driver.RunFrames(2);
    EXPECT_EQ(soundingAtAction.size(), 1u);
    EXPECT_TRUE(sfx->Source()->Source.IsPlaying());
}

TEST_F(UIItemBaseTest, HoverShowsTheRim) {
    UIItemBase* slot = Slot();
    slot->ItemSetData(Weapon("Sabre", 1), {});
    zv::HeadlessDriver driver;
    driver.RunFrames(2);
    EXPECT_FALSE(slot->HoverMark->ActiveSelf());
    zv::UiInput::QueueHover(Centre(slot->GetRectTransform()));
    driver.RunFrames(1);
    EXPECT_TRUE(slot->HoverMark->ActiveSelf());
    // A point outside the slot, which ends the hover.
    zv::UiInput::QueueHover({2, 2});
    driver.RunFrames(1);
    EXPECT_FALSE(slot->HoverMark->ActiveSelf());
}

} // namespace
} // namespace panels::test
