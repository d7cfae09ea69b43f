/*
 * Checks how a singleton table is read lazily from JSON content, preloaded by a coroutine over
 * several frames, and dropped again, and how keyed asset loads are tracked and released. Each test
 * points the content root at an empty folder, adds files when it needs them, then watches the load
 * counter, the captured log lines and the number of live handles. The table instance, the counter
 * and the handle list are static, so they outlive a test and have to be reset around each one.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/SignletonsDataBase.h"
#include "tests/game/frame/FrameCoreFixture.h"

namespace {

namespace fs = std::filesystem;

// Expected log text between the optional asset name and the path; the tests compare whole lines,
// so it must match exactly.
constexpr const char* MISSING = "资源Load失败!!!，请检查路径：";

// A small content database read from its JSON document.
class FixtureTable : public SignletonsDataBase<FixtureTable> {
public:
    // Counts FromJson calls, which lets a test tell a fresh load from a cached instance.
    static int loads;
    std::vector<int> Rows;

    // A document without "Rows" yields an empty table, not an error. The counter goes up before
    // parsing, so an attempt that throws on a bad element still counts.
    static std::shared_ptr<FixtureTable> FromJson(const nlohmann::ordered_json& doc) {
        ++loads;
        auto t = std::make_shared<FixtureTable>();
        for (const auto& v : doc.value("Rows", nlohmann::ordered_json::array()))
            t->Rows.push_back(v.get<int>());
        return t;
    }
};
int FixtureTable::loads = 0;

// Exists only to own the preload coroutine, so that destroying its object stops the routine.
class Host : public zv::Component {};

// Content served from a fresh folder, so a test can add the asset when it wants.
class ContentDatabaseTest : public FrameCoreTest {
protected:
    // The process id keeps concurrent runs apart, but tests within one process share the folder
    // name, hence the removal before it is created.
    void SetUp() override {
        FrameCoreTest::SetUp();
        m_Root = fs::path(::testing::TempDir()) / ("zv_frame_db_" + std::to_string(::getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "Singletons");
        zv::Content::SetRoot(m_Root);
        FixtureTable::SetInstance(nullptr);
        FixtureTable::loads = 0;
    }
    // The table and the recorded handles go before the engine is torn down, and the folder goes
    // last.
    void TearDown() override {
        FixtureTable::SetInstance(nullptr);
        ExtensionsStatic::ReleaseAllAsset();
        FrameCoreTest::TearDown();
        fs::remove_all(m_Root);
    }
    void InstallTable() {
        fs::copy_file(fs::path(ZV_SOURCE_DIR) / "tests/fixtures/frame/Singletons/FixtureTable.json",
                      m_Root / "Singletons/FixtureTable.json", fs::copy_options::overwrite_existing);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded at once.
    void WriteText(const std::string& path, const std::string& text) {
        fs::create_directories((m_Root / path).parent_path());
        std::ofstream(m_Root / path) << text;
    }
    fs::path m_Root;
};

TEST_F(ContentDatabaseTest, PathIsTheFolderAndTheClassName) {
    EXPECT_EQ(FixtureTable::Path(), "Singletons/FixtureTable");
}

// Two reads give two errors, which shows that a failed load is not remembered; only a successful
// one is.
TEST_F(ContentDatabaseTest, MissingDatabaseLogsEveryReadUntilItExistsThenLoadsOnce) {
    zv::Log::Capture capture;
    EXPECT_EQ(FixtureTable::Instance(), nullptr);
    EXPECT_EQ(FixtureTable::Instance(), nullptr);
    ASSERT_EQ(capture.Lines().size(), 2u);
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.Level, zv::LogLevel::Error);
        EXPECT_EQ(line.Text, std::string(MISSING) + "Singletons/FixtureTable"); // no asset name in front
    }

    InstallTable();
    capture.Clear();
    FixtureTable* table = FixtureTable::Instance();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Rows, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(FixtureTable::Instance(), table);
    EXPECT_EQ(FixtureTable::loads, 1);
    EXPECT_TRUE(capture.Lines().empty());

    // Forgotten: the next read loads the asset again, as it stands now.
    WriteText("Singletons/FixtureTable.json", R"({"Rows": [9]})");
    FixtureTable::SetInstance(nullptr);
    ASSERT_NE(FixtureTable::Instance(), nullptr);
    EXPECT_EQ(FixtureTable::Instance()->Rows, (std::vector<int>{9}));
    EXPECT_EQ(FixtureTable::loads, 2);
}

TEST_F(ContentDatabaseTest, PreloadOverFramesReadsNothingMeanwhile) {
    InstallTable();
    auto* host = zv::GameObject::Create("Host")->AddComponent<Host>();
    // The routine runs up to its first wait inside StartRoutine, so the caching state is already
    // visible on the next line.
    host->StartRoutine(FixtureTable::AsyncLoadData());
    EXPECT_TRUE(FixtureTable::IsCaching());
    zv::Log::Capture capture;
    EXPECT_EQ(FixtureTable::Instance(), nullptr); // no second, synchronous load
    EXPECT_EQ(FixtureTable::loads, 0);

    Frames(3);
    EXPECT_FALSE(FixtureTable::IsCaching());
    ASSERT_NE(FixtureTable::Instance(), nullptr);
    EXPECT_EQ(FixtureTable::loads, 1);
    EXPECT_TRUE(capture.Lines().empty());
    // The preload gave its handle back, yet the table stays usable through Instance().
    EXPECT_EQ(zv::Content::LiveHandles(), 0u);
}

// Reads return null while a preload is pending. Destroying the owner must therefore clear that
// state, or the table could not be read afterwards.
TEST_F(ContentDatabaseTest, PreloadStoppedWithItsOwnerLetsReadsLoadAgain) {
    InstallTable();
    auto* host = zv::GameObject::Create("Host")->AddComponent<Host>();
    host->StartRoutine(FixtureTable::AsyncLoadData());
    zv::GameObject::DestroyImmediate(&host->Owner());
    EXPECT_FALSE(FixtureTable::IsCaching());
    EXPECT_EQ(zv::Content::LiveHandles(), 0u);
    ASSERT_NE(FixtureTable::Instance(), nullptr);
}

TEST_F(ContentDatabaseTest, MissingAssetLineCarriesNameTextAndPath) {
    zv::Log::Capture capture;
    EXPECT_EQ(ExtensionsStatic::GetAssestWithPath<std::string>("Maps/Nowhere", ".prefab", "Map"), nullptr);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].Text, std::string("Map") + MISSING + "Maps/Nowhere");

    // The file ends in .txt while the call passes ".prefab", and it is still found; the extension
    // does not appear in the error line above either.
    WriteText("Maps/Here.txt", "ok");
    capture.Clear();
    auto text = ExtensionsStatic::GetAssestWithPath<std::string>("Maps/Here", ".prefab", "Map");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "ok");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(ContentDatabaseTest, KeyedLoadsAreRecordedWhenDoneAndReleasedTogether) {
    WriteText("Screens/A.txt", "a");
    WriteText("Screens/B.txt", "b");
    WriteText("Screens/C.txt", "c");
    zv::ContentHandle a = ExtensionsStatic::AsyncLoadAssetByKey<std::string>("Screens/A");
    zv::ContentHandle b = ExtensionsStatic::AsyncLoadAssetByKey<std::string>("Screens/B");
    EXPECT_TRUE(ExtensionsStatic::Handles().empty()); // recorded on completion only

    // Completes both pending loads, and the handles are recorded in request order.
    zv::Content::Update();
    ASSERT_EQ(ExtensionsStatic::Handles(), (std::vector<zv::ContentHandle>{a, b}));
    EXPECT_EQ(*a.Get<std::string>(), "a");

    // Releasing a single handle also takes it off the list, so the later release of everything
    // covers only b.
    ExtensionsStatic::RealeaseAsset(a);
    EXPECT_EQ(a.GetStatus(), zv::ContentHandle::Status::Released);
    EXPECT_EQ(ExtensionsStatic::Handles(), (std::vector<zv::ContentHandle>{b}));

    // A load still running at the scene change is recorded when it completes and
    // released at the next change.
    zv::ContentHandle c = ExtensionsStatic::AsyncLoadAssetByKey<std::string>("Screens/C");
    ExtensionsStatic::ReleaseAllAsset();
    EXPECT_EQ(b.GetStatus(), zv::ContentHandle::Status::Released);
    EXPECT_TRUE(ExtensionsStatic::Handles().empty());
    zv::Content::Update();
    EXPECT_TRUE(c.Succeeded());
    ASSERT_EQ(ExtensionsStatic::Handles(), (std::vector<zv::ContentHandle>{c}));
    ExtensionsStatic::ReleaseAllAsset();
    EXPECT_EQ(c.GetStatus(), zv::ContentHandle::Status::Released);
    EXPECT_EQ(zv::Content::LiveHandles(), 0u);
}

} // namespace
