// The rules keep paths and load pictures and sounds through the content service; with the
// render and audio loaders wired as the game wires them, the game's own content loads.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteImage.h"
#include "engine/store/Store.h"
#include "game/frame/SignletonsDataBase.h"
#include "game/rules/content/GameData.h"
#include "tests/support/EngineTest.h"

namespace {

class ContentAssets : public zv::test::EngineTest {
protected:
    void SetUp() override {
        zv::Store::Instance().OpenInMemory();
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        SignletonsDataBase<GameData>::SetInstance(nullptr);
        Data = SignletonsDataBase<GameData>::Instance();
        ASSERT_NE(Data, nullptr);
        ASSERT_FALSE(Data->AllCharacter.empty());
        ASSERT_FALSE(Data->AllWeapon.empty());
    }
    void TearDown() override {
        SignletonsDataBase<GameData>::SetInstance(nullptr);
        EngineTest::TearDown();
    }
    static void Wire() {
        zv::SpriteImage::RegisterContentLoaders();
        zv::AudioClip::RegisterContentLoaders();
    }
    GameData* Data = nullptr;
};

TEST_F(ContentAssets, CardIconsAndWeaponSoundsLoadThroughTheRulesGetters) {
    Wire();
    zv::Log::Capture log;
    CharacterCard& hero = *Data->AllCharacter.front();
    const zv::SpriteImage* icon = zv::SpriteImage::Of(hero.Icon().get());
    ASSERT_NE(icon, nullptr) << hero.IconPath;
    EXPECT_EQ(icon->Path(), hero.IconPath);
    EXPECT_GT(icon->Width(), 0);
    EXPECT_EQ(hero.Icon(), hero.Icon()) << "kept after the first read";

    for (const auto& weapon : Data->AllWeapon) {
        SCOPED_TRACE(weapon->ItemName);
        EXPECT_NE(zv::SpriteImage::Of(weapon->Icon().get()), nullptr);
        ASSERT_FALSE(weapon->Stats->ShootingSoundPaths.empty());
        const std::shared_ptr<zv::SoundAsset> sound = weapon->Stats->GetRandomShootAudioClip();
        const zv::AudioClip* clip = zv::AudioClip::Of(sound.get());
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->Length(), 0.0f);
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
}

// Without the loaders (a program that never wired the render and audio services) the
// getters give nothing and say so: the content service names the missing loader, the
// rules name the asset.
TEST_F(ContentAssets, UnwiredAssetsAreNoneWithTheirLogLine) {
    zv::Log::Capture log;
    CharacterCard& hero = *Data->AllCharacter.front();
    EXPECT_EQ(hero.Icon(), nullptr);
    EXPECT_EQ(Data->AllWeapon.front()->Stats->GetRandomShootAudioClip(), nullptr);
    EXPECT_EQ(log.Count("No content loader"), 2u);
    EXPECT_EQ(log.Count(hero.ItemName + "资源Load失败"), 1u);
    EXPECT_EQ(log.Count("ShootingSoundPaths资源Load失败"), 1u);
}

} // namespace
