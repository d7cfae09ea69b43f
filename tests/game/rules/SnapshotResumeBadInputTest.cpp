// A damaged run snapshot that its reader accepts goes on into a run: mutated 10,000 times from
// a seed, each accepted text is resumed over the content. A resume never crashes; it either
// rebuilds a run that stores itself again whole, or drops the snapshot with one log line and
// leaves the run as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "tests/game/rules/SnapshotRig.h"
#include "tests/support/TextMutator.h"

namespace {

constexpr int MUTATIONS = 10000;
constexpr int PARTS = 4;

class SnapshotResume : public SnapshotRig, public ::testing::WithParamInterface<int> {
protected:
    // Resumes the accepted snapshot in a fresh run; names the outcome.
    std::string Resume(const GameSave& save) {
        RunData::ResetRunStatics();
        Local->Reset(false);
        zv::Store::Instance().SetString(SaveData::GAME_SAVE_KEY, "stored");
        const std::string before = SaveManager::Serialize(Save(*Local));
        zv::Log::Capture log;
        const bool resumed = Local->ResumeFromState(save);
        const std::size_t refusals = log.Count("cannot be resumed");
        if (!resumed) {
            EXPECT_EQ(refusals, 1u) << "a dropped snapshot is said once";
            EXPECT_FALSE(zv::Store::Instance().HasKey(SaveData::GAME_SAVE_KEY)) << "and is not offered again";
            EXPECT_EQ(SaveManager::Serialize(Save(*Local)), before) << "the run stays as it was";
            return "dropped";
        }
        EXPECT_EQ(refusals, 0u);
        // The resumed run stores itself again, and that text reads back whole.
        std::vector<std::string> unreadable;
        const std::string written = SaveManager::Serialize(Save(*Local));
        const std::optional<GameSave> again =
            SaveManager::Deserialize<GameSave>(written, nullptr, &unreadable);
        EXPECT_TRUE(again && unreadable.empty());
        for (const WeaponCard* w : Local->Weapons)
            EXPECT_NE(w, nullptr);
        for (const CardBase* c : Local->Items)
            EXPECT_NE(c, nullptr);
        return "resumed";
    }
};

TEST_P(SnapshotResume, AnAcceptedDamagedSnapshotResumesWholeOrIsDroppedOnce) {
    PlaySomeRun();
    const std::string stored = SaveManager::Serialize(Save(*Local));
    {
        const std::optional<GameSave> whole = SaveManager::Deserialize<GameSave>(stored);
        ASSERT_TRUE(whole);
        zv::Log::Capture log;
        std::string said;
        const std::string outcome = Resume(*whole);
        for (const zv::Log::Line& line : log.Lines())
            said += line.Text + "\n";
        ASSERT_EQ(outcome, "resumed") << said;
    }
    zv::test::TextMutator mutator(4000u + static_cast<std::uint64_t>(GetParam()),
                                  zv::test::TextMutator::XmlTokens());
    int resumed = 0, dropped = 0;
    for (int i = 0; i < MUTATIONS / PARTS; ++i) {
        const std::string text = mutator.Mutate(stored);
        std::vector<std::string> unreadable;
        const std::optional<GameSave> save = SaveManager::Deserialize<GameSave>(text, nullptr, &unreadable);
        // What the reader refuses never reaches a run (the reader's own test covers it).
        if (!save || !unreadable.empty() || save->ShopItems.size() < GameSave::HUB_SLOTS ||
            save->UpgradeCards.size() < GameSave::HUB_SLOTS)
            continue;
        (Resume(*save) == "resumed" ? resumed : dropped)++;
        if (HasFailure()) {
            ADD_FAILURE() << "mutation " << i << ":\n" << text;
            return;
        }
    }
    EXPECT_GT(resumed, 0);
    EXPECT_GT(dropped, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SnapshotResume, ::testing::Range(0, PARTS));

} // namespace
