#pragma once
// The arena over the game's own content: the game's physics layers, the content folder for
// the loaders and the sounds, around every test.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/physics/Physics2D.h"
#include "tests/support/EngineTest.h"

namespace arena::test {

inline const std::filesystem::path GAME_CONTENT = std::filesystem::path(ZV_SOURCE_DIR) / "content";

// The game's layer names, as the arena rig declares them, installed in the physics world;
// false when they do not load. Leaves the content folder at the rig's fixtures.
inline bool InstallGameLayers() {
    zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/arena");
    const std::optional<std::string> layers = zv::Content::LoadText("Layers.json");
    if (!layers || !zv::Physics2D::LoadLayers(*layers)) return false;
    zv::Physics2D::Install();
    return true;
}

class GameContentTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(InstallGameLayers());
        zv::Content::SetRoot(GAME_CONTENT);
        m_AudioRoot = zv::Audio::ContentRoot();
        zv::Audio::SetContentRoot(GAME_CONTENT.string());
    }
    void TearDown() override {
        zv::Audio::SetContentRoot(m_AudioRoot);
        EngineTest::TearDown();
    }

    std::string m_AudioRoot;
};

} // namespace arena::test
