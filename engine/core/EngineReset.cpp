/*
 * Collects reset functions from static EngineReset objects and runs them on ResetEngine, ordered
 * by rank. The constructor appends to one shared list, and the objects defined here register the
 * core's own services in the same way.
 */
#include "engine/core/EngineReset.h"

#include <algorithm>
#include <vector>

#include "engine/core/FramePasses.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"

namespace zv {

namespace {

struct Entry {
    ResetRank Rank;
    // A plain function pointer, so a registered lambda must capture nothing.
    void (*Reset)();
};

// A function-local list: services register from their own static initialisers, in any
// order relative to this file.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// The core's own services.
const EngineReset s_Objects{ResetRank::Objects, [] {
                                ResetObjects();
                                SceneManager::ClearRegistry();
                                Prefabs::Clear();
                                SetUpdateDispatcher(nullptr);
                            }};
const EngineReset s_Clocks{ResetRank::Services, [] {
                               Timers::Instance().Clear();
                               Tweens::Instance().Clear();
                           }};
const EngineReset s_Time{ResetRank::Clock, [] {
                             Time::Reset();
                             // Goes first so that the seeding reaches the generator Global()
                             // returns afterwards, not one set earlier.
                             Random::SetGlobal(nullptr);
                             Random::Global().Seed(Random::DEFAULT_SEED);
                         }};

} // namespace

EngineReset::EngineReset(ResetRank rank, void (*reset)()) {
    Entries().push_back({rank, reset});
}

void ResetEngine() {
    // Sorts a copy, leaving the list itself in registration order.
    std::vector<Entry> order = Entries();
    // Stable, so equal ranks run in registration order, which the language does not fix across
    // source files.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry& a, const Entry& b) { return a.Rank < b.Rank; });
    for (const Entry& e : order)
        e.Reset();
}

} // namespace zv
