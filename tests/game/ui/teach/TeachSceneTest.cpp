// The game scene carries the first run's tutorial.
#include "engine/core/SceneManager.h"
#include "game/ui/startup/GameScenes.h"
#include "tests/game/ui/teach/TeachUiWorld.h"

namespace teachui::test {
namespace {

using TeachScene = TeachUiWorld;

TEST_F(TeachScene, TheGameSceneTeachesMovingWhenTeachingIsOn) {
    // The scene has to be registered under its name before LoadScene can find it.
    GameScenes::Register();
    zv::SceneManager::LoadScene(GameScenes::GAME_LEVEL);
    Frames(3);
    ASSERT_EQ(zv::SceneManager::ActiveScene()->Name(), GameScenes::GAME_LEVEL);
    TeachManager* m = TeachManager::Instance();
    ASSERT_NE(m, nullptr);
    // The scene alone must have started the tutorial: nothing here builds one, and the first panel
    // is expected within three frames of the load.
    ASSERT_TRUE(m->CurTeachUI);
    EXPECT_EQ(m->CurTeachUI->GetComponent<UITeach>()->curStep,
              static_cast<int>(UITeach::TeachStepType::开始游戏));
}

TEST_F(TeachScene, WithTeachingOffTheGameSceneHasNoTutorial) {
    // SetUp has switched teaching on; dropping that instance brings back the default settings. It
    // must happen before the load, since the scene decides then whether to make a tutorial.
    ClientStaticConfig::ResetInstance();
    GameScenes::Register();
    zv::SceneManager::LoadScene(GameScenes::GAME_LEVEL);
    Frames(3);
    ASSERT_EQ(zv::SceneManager::ActiveScene()->Name(), GameScenes::GAME_LEVEL);
    EXPECT_EQ(TeachManager::Instance(), nullptr);
    // Looks for the overlay as well as the manager, as either could be left behind without the
    // other.
    EXPECT_EQ(zv::GameObject::Find("UITeach"), nullptr);
}

} // namespace
} // namespace teachui::test
