// The game's local-player template builds a whole character from the authored content.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Armature.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/arena/HurtBox.h"
#include "game/arena/MovementBehavior.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/players/AIPlayerController.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerInput.h"
#include "game/arena/players/PlayerReferences.h"
#include "tests/game/arena/GameContentTest.h"

namespace {

namespace fs = std::filesystem;

// Builds both player templates from the authored GameData record and checks that the resulting
// objects are wired for play. The fixture registers the controller classes; each test then reads
// its template path from the record, registers that template, instantiates it while the log is
// captured and inspects the components it finds. No frame is run and no wave is set up, so the
// checks concern the state an object has straight after it is built.
class PlayerContent : public arena::test::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        FirstPlayerController::RegisterTemplateClass();
        AIPlayerController::RegisterTemplateClass();
    }
};

} // namespace

TEST_F(PlayerContent, TheLocalPlayerTemplateBuildsACharacterWithItsPartsPosesAndSounds) {
    const std::optional<nlohmann::ordered_json> data = zv::Content::LoadJson("Singletons/GameData");
    // The optional is dereferenced from here on, so a failed load has to end the test at this
    // point.
    ASSERT_TRUE(data);
    const std::string path = (*data)["LocalPlayerTemplate"].get<std::string>();
    // The roster size decides how many body displays are tried below: a roster of 3 would try ids
    // 0, 1 and 2.
    const std::size_t characters = (*data)["AllCharacter"].size();
    ASSERT_TRUE(UnitTemplate::RegisterFromContent(path));

    // Capturing starts before the instantiation because the layer check further down is about
    // messages logged while the object is being built.
    zv::Log::Capture log;
    zv::GameObject* obj = zv::Prefabs::Instantiate(path);
    ASSERT_NE(obj, nullptr);
    auto* player = obj->GetComponent<FirstPlayerController>();
    ASSERT_NE(player, nullptr);
    auto* refs = obj->GetComponent<PlayerReferences>();
    ASSERT_NE(refs, nullptr);
    // The reference must lead to the controller on this same object, not merely to some
    // controller.
    EXPECT_EQ(refs->FirstPlayer.Get(), player);
    ASSERT_NE(refs->CameraFollow, nullptr);
    // The cast yields null both for a missing behaviour and for one of another type, so this one
    // check covers both cases.
    EXPECT_NE(dynamic_cast<PlayerInput*>(player->m_CurrentMoveMentBehavior), nullptr);
    EXPECT_NE(player->m_HurtBox.Get(), nullptr);
    EXPECT_NE(player->ItemAttractArea.Get(), nullptr);
    EXPECT_NE(player->ItemPickupArea.Get(), nullptr);
    EXPECT_NE(player->WeaponContainer, nullptr);
    EXPECT_NE(player->Body(), nullptr);
    EXPECT_FALSE(player->HpRegenSounds.empty());
    EXPECT_FALSE(player->StepSounds.empty());
    EXPECT_FALSE(player->AlienSounds.empty());
    EXPECT_FALSE(log.Contains("unknown layer"));

    // One skeleton for every character: each shows its own body display, and every pose
    // the run asks for is there.
    zv::Armature* skeleton = player->SkeletonAniamtion;
    ASSERT_NE(skeleton, nullptr);
    for (const char* anim : {"Idle", "Walk2", "Die", "Failed", "Failed_Hand", "Win_02_Hand", "Start_02_Hand",
                             "End_Hand", "End_02_Hand"})
        EXPECT_TRUE(skeleton->HasAnimation(anim)) << anim;
    for (int id = 0; id < static_cast<int>(characters); ++id) {
        // Character ids are used directly as display indexes of the Body slot, so the roster and
        // the skeleton have to agree in number and order.
        ASSERT_TRUE(skeleton->SetSlotDisplayIndex("Body", id)) << id;
        EXPECT_EQ(skeleton->SlotDisplayIndex("Body"), id);
    }
    // The body display is the whole character: the pictures a card lays over the body (a hat,
    // a cape) are never the character's roster picture, which would stand small above its head.
    for (const auto& character : (*data)["AllCharacter"])
        for (const auto& ref : character["AppearanceDatas"]) {
            const std::string at = ref.get<std::string>();
            // The last path segment is the index into AppearanceData: a reference ending in "/12"
            // gives "12" and then 12. A segment that does not start with a number makes stoul
            // throw, which fails the test.
            const std::size_t index = std::stoul(at.substr(at.rfind('/') + 1));
            // The document is const here, so operator[] cannot add what is absent: the index and
            // both keys must exist in the data.
            EXPECT_NE((*data)["AppearanceData"][index]["SpritePath"], character["IconPath"]) << at;
        }
    // Weapons come with their own issue; the paths are named already.
    EXPECT_FALSE(player->MeleeWeapon.empty());
    EXPECT_FALSE(player->RangedWeapon.empty());
}

TEST_F(PlayerContent, TheAIPlayerTemplateBuildsAPlayerCharacterThatWalksByItsOwnBehaviour) {
    const std::optional<nlohmann::ordered_json> data = zv::Content::LoadJson("Singletons/GameData");
    ASSERT_TRUE(data);
    const std::string path = (*data)["AIPlayerTemplate"].get<std::string>();
    // The record names the AI template in two places, and both must stay the same path when either
    // is edited.
    EXPECT_EQ((*data)["AIPlayerStats"]["TemplatePath"].get<std::string>(), path);
    ASSERT_TRUE(UnitTemplate::RegisterFromContent(path));

    zv::Log::Capture log;
    zv::GameObject* obj = zv::Prefabs::Instantiate(path);
    ASSERT_NE(obj, nullptr);
    auto* bot = obj->GetComponent<AIPlayerController>();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(obj->GetComponent<PlayerReferences>(), nullptr) << "the camera follows the local player only";
    // This must come before the cast below: a null behaviour would also cast to null and pass as
    // one without a joystick.
    ASSERT_NE(bot->m_CurrentMoveMentBehavior, nullptr);
    EXPECT_EQ(dynamic_cast<PlayerInput*>(bot->m_CurrentMoveMentBehavior), nullptr) << "no joystick";
    EXPECT_NE(bot->CircleCollider2D.Get(), nullptr);
    EXPECT_NE(bot->m_HurtBox.Get(), nullptr);
    EXPECT_NE(bot->ItemAttractArea.Get(), nullptr);
    EXPECT_NE(bot->ItemPickupArea.Get(), nullptr);
    EXPECT_NE(bot->SkeletonAniamtion, nullptr);
    EXPECT_FALSE(bot->MeleeWeapon.empty());
    EXPECT_FALSE(bot->RangedWeapon.empty());
    EXPECT_FALSE(bot->StepSounds.empty());
    EXPECT_FALSE(bot->AlienSounds.empty());
    // The search word is shorter than in the local player's test, so a message about anything
    // unknown fails here, not just one about layers.
    EXPECT_FALSE(log.Contains("unknown"));
}
