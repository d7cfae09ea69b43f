// The first run's first tutorial panel over the arena, drawn offscreen at the reference size
// and compared with its golden image.
#include "engine/app/HeadlessDriver.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiRenderer.h"
#include "tests/game/ui/teach/TeachUiWorld.h"
#include "tests/support/GoldenImage.h"

namespace teachui::test {
namespace {

// Other SDL or font builds round and hint differently: a channel tolerance, and a small
// share of pixels past it.
constexpr int CHANNEL_TOLERANCE = 24;
constexpr double MAX_DIFFERING_SHARE = 0.015;

class TeachGolden : public TeachUiWorld {
protected:
    static void Sprite(const char* path, zv::Vec2 at, const char* layer, bool flip = false) {
        zv::GameObject* o = zv::GameObject::Create(path);
        o->GetTransform().SetPosition(zv::Vec3(at));
        auto* s = o->AddComponent<zv::SpriteRenderer>(path);
        EXPECT_NE(s->Image(), nullptr) << path;
        s->SetPixelsPerUnit(1);
        s->SetSortingLayerName(layer);
        s->SetFlipX(flip);
    }
    // The arena floor, the player in the middle and the first monsters closing in.
    static void Arena() {
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 6; ++col)
                Sprite("sprites/floor/arena_tile",
                       {-320.0f + 128 * static_cast<float>(col), -576.0f + 128 * static_cast<float>(row)},
                       "Background");
        Sprite("sprites/players/Player_Scout", {0, 20}, "Player");
        Sprite("sprites/monsters/Monster_Slime", {-210, 190}, "Player");
        Sprite("sprites/monsters/Monster_Slime", {230, 140}, "Player", true);
        Sprite("sprites/monsters/Monster_Bat", {170, -200}, "Player", true);
        Sprite("sprites/pickups/coin", {-120, -90}, "Default");
    }
};

TEST_F(TeachGolden, TheMovePanelOverTheArena) {
    Arena();
    zv::GameObject* tutorial = TeachContent::Load("Teach/GameLevel");
    ASSERT_NE(tutorial, nullptr);

    zv::HeadlessDriver driver;
    ASSERT_TRUE(driver.EnableFrames(zv::HeadlessDriver::DEFAULT_WIDTH, zv::HeadlessDriver::DEFAULT_HEIGHT));
    driver.GetRenderer().SetContentRoot(CONTENT.string());
    zv::WorldRenderer world;
    zv::Camera2D camera;
    driver.SetDrawCallback([&](zv::Renderer& r) {
        world.DrawAll(r, camera);
        zv::UiRenderer::DrawAll(r);
    });
    driver.RunFrames(30); // the panel has popped in
    TeachManager* m = TeachManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->CurTeachUI);
    EXPECT_EQ(m->CurTeachUI->GetComponent<UITeach>()->curStep,
              static_cast<int>(UITeach::TeachStepType::开始游戏));

    const fs::path actual = fs::path(::testing::TempDir()) / "teach_move_over_arena.png";
    driver.CaptureFrame(driver.FramesRun(), actual.string());
    driver.RunFrames(1);
    zv::testing_support::ExpectMatchesGoldenPng(actual,
                                                fs::path(ZV_TEST_DIR) / "golden/teach_move_over_arena.png",
                                                CHANNEL_TOLERANCE, MAX_DIFFERING_SHARE);
}

} // namespace
} // namespace teachui::test
