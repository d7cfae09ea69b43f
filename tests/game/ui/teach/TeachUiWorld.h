/*
 * Gives the tutorial tests a world made of the shipped content and a few helpers to open a screen
 * and look into it. SetUp puts the process-wide services in place first, then the settings and the
 * interface kinds, because a screen asset can be instantiated only once its component kinds are
 * known. Open turns a file into live objects, and At and Shows then find parts of it by path.
 * TearDown undoes the shared settings so that the next test starts from the defaults.
 */
#pragma once
// The game's content with its interface kinds, a store in memory, English texts and teaching
// switched on; screens are built on canvases of their own and driven by the headless driver.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/net/Network.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/flow/teach/TeachContent.h"
#include "game/flow/teach/TeachManager.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/teach/UITeach.h"
#include "game/ui/teach/UITeachItem.h"
#include "tests/support/EngineTest.h"

namespace teachui::test {

namespace fs = std::filesystem;
inline const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";
inline const fs::path FIXTURES = fs::path(ZV_TEST_DIR) / "fixtures";

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which then fails
// in the parser.
inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TeachUiWorld : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zv::Store::Instance().OpenInMemory();
        zv::Content::SetRoot(CONTENT);
        zv::Network::SetReachableOverride(true);
        zv::Localization::LoadFromContent();
        zv::Localization::SetLanguage("en");
        // Built as a local copy and installed whole, so that the fields not named here keep their
        // defaults.
        ClientStaticConfig config;
        config.EnableTeaching = true;
        ClientStaticConfig::SetInstance(config);
        RegisterGameUiKinds();
        zv::UiEventSystem::Create();
    }
    void TearDown() override {
        // The world goes first, while its objects can still read the settings and texts that are
        // reset after it.
        EngineTest::TearDown();
        ClientStaticConfig::ResetInstance();
        zv::Network::SetReachableOverride(std::nullopt);
        zv::Localization::Reset();
    }

    // A screen asset (of the fixtures or of the game) on a canvas of its own.
    static zv::GameObject* Open(const fs::path& file, const std::string& key) {
        auto asset = zv::UiScreenAsset::Parse(key, ReadFile(file));
        // A null return follows a recorded failure, so callers need to stop but not to explain.
        EXPECT_TRUE(asset) << file;
        if (!asset) return nullptr;
        zv::UiCanvas* canvas = zv::UiCanvas::Create(key + "Canvas");
        return asset->Instantiate(&canvas->GetTransform());
    }
    // Reports a wrong path as a failure of its own, so that a renamed object is not taken for a
    // hidden one.
    static zv::GameObject* At(zv::GameObject& root, std::string_view path) {
        zv::GameObject* obj = zv::UiAssetContext::FindPath(root, path);
        EXPECT_NE(obj, nullptr) << path;
        return obj;
    }
    // Asks for the whole chain of parents: an object switched on under a hidden panel does not
    // count as shown.
    static bool Shows(zv::GameObject& root, std::string_view path) {
        zv::GameObject* obj = At(root, path);
        return obj && obj->ActiveInHierarchy();
    }
};

} // namespace teachui::test
