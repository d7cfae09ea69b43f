/*
 * Runs the content service against a fixture folder: path checks, text and JSON lookup, typed
 * loaders and handles for deferred loads. Content is used through static calls, so its root,
 * loaders and handles are shared state, and the fixture points the root at the test data before
 * each of its tests. Deferred loads are requested first, given callbacks next, and finished by
 * Content::Update; the order of those calls is what the async tests check. The last test uses no
 * fixture and searches upward through a temporary folder tree instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

using namespace zv;
namespace fs = std::filesystem;

namespace {

const fs::path FIXTURES = fs::path(ZV_SOURCE_DIR) / "tests" / "fixtures" / "content";

class ContentFixture : public zv::test::EngineTest {
protected:
    // The root is set after the base setup, so it is the last thing to decide where content comes
    // from when a test body starts.
    void SetUp() override {
        EngineTest::SetUp();
        Content::SetRoot(FIXTURES);
    }
};

// A stand-in for an asset type another library registers.
struct Clip {
    std::string Source;
};

} // namespace

TEST_F(ContentFixture, PathsThatLeaveTheContentFolderAreRefused) {
    // One path for each form of escape: absolute, leading "..", a bare "..", and a climb from the
    // middle. "texts/.." would only lead back to the root, yet it is refused too, as are a doubled
    // slash and the empty path.
    for (const char* path : {"/etc/passwd", "../content/config", "..", "Singletons/../../x", "texts/..",
                             "Singletons/..//config", ""}) {
        // A new capture for each path keeps the count to that path: one refusal each from
        // LoadText, LoadJson and Load makes 3.
        Log::Capture log;
        EXPECT_FALSE(Content::LoadText(path).has_value()) << path;
        EXPECT_FALSE(Content::LoadJson(path).has_value()) << path;
        EXPECT_EQ(Content::Load<std::string>(path), nullptr) << path;
        EXPECT_EQ(log.Count("refused"), 3u) << path;
    }
    // Dots inside names are fine, and a missing file is not a refusal.
    Log::Capture log;
    // Only a whole segment equal to ".." is a climb. "a..b" and "..c" merely contain dots, so this
    // path is looked up, found missing and passed over without a log line.
    EXPECT_FALSE(Content::LoadText("a..b/..c").has_value());
    EXPECT_TRUE(Content::LoadText("./config").has_value());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ContentFixture, TextAndJsonByPathWithTheExtensionTried) {
    EXPECT_EQ(Content::LoadText("config").value_or(""), "built-in config text\n");
    EXPECT_EQ(Content::LoadText("config.txt").value_or(""), "built-in config text\n");
    const auto data = Content::LoadJson("Singletons/GameData");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ((*data)["RebirthCount"], 5);
    std::vector<std::string> keys;
    for (auto it = data->begin(); it != data->end(); ++it)
        keys.push_back(it.key());
    // "Zeta" before "Alpha" shows that the keys keep the order of the file; a sorting map would
    // put "Alpha" first.
    EXPECT_EQ(keys, (std::vector<std::string>{"RebirthCount", "Zeta", "Alpha", "Middle"}));

    Log::Capture log;
    EXPECT_FALSE(Content::LoadText("Singletons/ItemService").has_value()); // missing: quiet
    EXPECT_TRUE(log.Lines().empty());
    // A file that exists but does not parse is logged, unlike the missing one above, although both
    // give an empty result.
    EXPECT_FALSE(Content::LoadJson("broken").has_value());
    EXPECT_EQ(log.Count("\"broken\" is not valid JSON"), 1u);
}

TEST_F(ContentFixture, TypedLoadersRegisteredByOtherLibraries) {
    std::vector<std::string> asked;
    // The lambda holds the local `asked` by reference, so the loader must not be called once this
    // test has returned. The Reset further down unregisters it.
    Content::RegisterLoader<Clip>([&](std::string_view path) -> std::shared_ptr<Clip> {
        asked.emplace_back(path);
        // Resolve turns "config" into config.txt through the second extension. For "Sounds/none"
        // it finds nothing, the loader returns null, and Load hands that null on to the caller.
        const auto file = Content::Resolve(path, {".wav", ".txt"});
        return file ? std::make_shared<Clip>(Clip{file->filename().string()}) : nullptr;
    });
    ASSERT_TRUE(Content::HasLoader<Clip>());
    const auto clip = Content::Load<Clip>("config");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Source, "config.txt");
    EXPECT_EQ(Content::Load<Clip>("Sounds/none"), nullptr);
    EXPECT_EQ(Content::Load<Clip>("../config"), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"config", "Sounds/none"})); // refused paths never reach it

    const auto text = Content::Load<std::string>("config");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "built-in config text\n");
    EXPECT_NE(Content::Load<nlohmann::ordered_json>("Singletons/GameData"), nullptr);

    Log::Capture log;
    // A type without a loader gives null and one log line, even though the path itself is valid.
    EXPECT_EQ(Content::Load<int>("config"), nullptr);
    EXPECT_EQ(log.Count("No content loader"), 1u);
    // Reset drops loaders that were added from outside, while the one for std::string is still
    // there afterwards.
    Content::Reset();
    EXPECT_FALSE(Content::HasLoader<Clip>());
    EXPECT_TRUE(Content::HasLoader<std::string>());
}

TEST_F(ContentFixture, AsyncLoadsCompleteOnTheNextUpdate) {
    std::vector<std::string> events;
    const ContentHandle ok = Content::LoadAsync<std::string>("config");
    const ContentHandle missing = Content::LoadAsync<std::string>("Prefabs/None");
    // Callbacks are attached before Update, so both wait for it. A failed load counts as completed
    // as well and runs its callback with Succeeded() false.
    ok.OnCompleted([&](const ContentHandle& h) {
        events.push_back(std::string("ok:") + (h.Succeeded() ? "success" : "failure"));
        // A load requested from a callback completes a frame later.
        Content::LoadAsync<std::string>("texts/en.json").OnCompleted([&](const ContentHandle&) {
            events.push_back("chained");
        });
    });
    missing.OnCompleted([&](const ContentHandle& h) {
        events.push_back(std::string("missing:") + (h.Succeeded() ? "success" : "failure"));
    });
    EXPECT_FALSE(ok.IsDone());
    EXPECT_EQ(ok.Get<std::string>(), nullptr);

    Content::Update();
    // Results arrive in the order of the requests. "chained" is not in the list yet, because its
    // load was requested while this Update was already running.
    EXPECT_EQ(events, (std::vector<std::string>{"ok:success", "missing:failure"}));
    ASSERT_NE(ok.Get<std::string>(), nullptr);
    EXPECT_EQ(*ok.Get<std::string>(), "built-in config text\n");
    EXPECT_EQ(ok.Get<nlohmann::ordered_json>(), nullptr); // asked as text, not as JSON
    EXPECT_EQ(missing.GetStatus(), ContentHandle::Status::Failed);

    Content::Update();
    EXPECT_EQ(events.back(), "chained");
    Content::Update();
    EXPECT_EQ(events.size(), 3u); // each callback runs once

    int late = 0;
    ok.OnCompleted([&](const ContentHandle&) { ++late; }); // already done: runs at once
    EXPECT_EQ(late, 1);
    // The three are `ok`, `missing` and the chained load. A failed load still counts, and so does
    // the chained one whose handle was a discarded temporary: letting a handle go out of scope
    // does not release it.
    EXPECT_EQ(Content::LiveHandles(), 3u);
}

TEST_F(ContentFixture, ReleasedHandlesDropTheAssetAndStaySilent) {
    int calls = 0;
    const ContentHandle early = Content::LoadAsync<std::string>("config");
    early.OnCompleted([&](const ContentHandle&) { ++calls; });
    // Releasing before the first Update cancels the callback. `calls` must still be 0 at this
    // point, which the total of 1 below depends on.
    Content::Release(early);
    EXPECT_EQ(early.GetStatus(), ContentHandle::Status::Released);

    const ContentHandle a = Content::LoadAsync<std::string>("config");
    const ContentHandle b = Content::LoadAsync<nlohmann::ordered_json>("Singletons/GameData");
    // A callback may release its own handle; the second callback then does not run.
    a.OnCompleted([&](const ContentHandle& h) {
        ++calls;
        Content::Release(h);
    });
    a.OnCompleted([&](const ContentHandle&) { ++calls; });
    Content::Update();
    // The single call is the first callback of `a`. `early` was released before it could finish,
    // and the second callback of `a` is skipped because the first released the handle.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.Get<std::string>(), nullptr);
    EXPECT_NE(b.Get<nlohmann::ordered_json>(), nullptr);
    EXPECT_EQ(Content::LiveHandles(), 1u);

    const ContentHandle pending = Content::LoadAsync<std::string>("config");
    pending.OnCompleted([&](const ContentHandle&) { ++calls; });
    // ReleaseAll covers finished and waiting loads alike: `b` loses its asset, and `pending` never
    // runs its callback in the Update that follows.
    Content::ReleaseAll();
    Content::Update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Content::LiveHandles(), 0u);
    EXPECT_EQ(b.Get<nlohmann::ordered_json>(), nullptr);
    EXPECT_EQ(pending.GetStatus(), ContentHandle::Status::Released);
}

TEST(ContentRoot, FoundWalkingUpButNotTheFolderTheProgramSitsIn) {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer. Afterwards
    // `pattern` holds the name of the folder that was made.
    std::string pattern = (fs::temp_directory_path() / "zv-content-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path top = pattern;
    fs::create_directories(top / "game" / "content");
    fs::create_directories(top / "game" / "build" / "tests" / "content");
    fs::create_directories(top / "other");

    // The start folder is itself called "content" and must not be taken for the root. The search
    // passes it, finds no content folder in build, and stops at game/content.
    EXPECT_EQ(Content::FindRootAbove(top / "game" / "build" / "tests" / "content"), top / "game" / "content");
    // The start folder's own children are searched too, so a program sitting directly in "game"
    // finds the content folder beside it.
    EXPECT_EQ(Content::FindRootAbove(top / "game"), top / "game" / "content");
    EXPECT_EQ(Content::FindRootAbove(top / "other"), fs::path());
    fs::remove_all(top);
}
