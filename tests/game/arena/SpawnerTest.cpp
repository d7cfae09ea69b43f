/*
 * Drives the spawner through real frames and checks the path of a record: a group fills the queue,
 * the queue releases records as markers, and markers hatch into monsters that later return to
 * pools. Monster requests and hand-made spawn records enter that path at the marker stage, so
 * their tests skip the queue's delay. Timing is checked in two units, because the queue counts
 * physics steps and the markers count frames. The list walk test at the end needs no spawner and
 * cleans up its own objects.
 */
#include <algorithm>
#include <map>
#include <set>

#include "engine/render/SpriteRenderer.h"
#include "game/arena/HurtBox.h"
#include "game/rules/records/SpawnData.h"
#include "tests/game/arena/SpawnerRig.h"

namespace {

float MeanDistance(const EntitySpawnerManager& spawner) {
    float sum = 0;
    int n = 0;
    for (std::size_t i = 0; i < spawner.Enemies().size(); ++i)
        if (Unit* u = spawner.Enemies()[i]; u && !u->IsDead) sum += u->Position().Length(), ++n;
    return n ? sum / static_cast<float>(n) : 0;
}

} // namespace

// One group of 20 followers, from the queue to the player's hurt box.
TEST_F(SpawnerRig, AGroupBecomesMarkersThenFollowersThatReachThePlayer) {
    Spawner->OnGroupSpawnTimingReached(Group(20), false);
    EXPECT_EQ(Spawner->QueuedCount(), 20u);

    // Markers start one per three physics steps; each hatches 60 frames after it showed.
    std::vector<int> shownAtStep, hatchedAtFrame;
    std::size_t seenMarkers = 0;
    // 150 frames are 2.5 s or 125 steps, enough for the 20 releases and the last marker's 60
    // frames.
    for (int frame = 1, step = 0; frame <= 150; ++frame) {
        // The driver's frames are 1/60 s and the physics step 0.02 s: steps are counted by time.
        Frames(1);
        // The small addend keeps a quotient such as 4.9999 from being floored to 4 when five steps
        // have run. A frame is shorter than a step, so the count rises by at most one per frame
        // and no release step is blurred.
        step = static_cast<int>(std::floor(zv::Time::TimeSinceStart() / zv::Time::FixedDeltaTime() + 1e-3f));
        // Whatever has left the queue has been shown, so the queue length is enough to date each
        // marker.
        const std::size_t shown = 20 - Spawner->QueuedCount();
        for (; seenMarkers < shown; ++seenMarkers)
            shownAtStep.push_back(step);
        // Dates new entries by the growth of the list, which works because no follower dies during
        // these frames.
        while (hatchedAtFrame.size() < Spawner->Enemies().size())
            hatchedAtFrame.push_back(frame);
    }
    ASSERT_EQ(shownAtStep.size(), 20u);
    EXPECT_LE(shownAtStep[0], 3);
    // The gap is measured in steps because three steps are 0.06 s or 3.6 frames, which would show
    // up as an uneven 3 or 4 frames.
    for (std::size_t i = 1; i < shownAtStep.size(); ++i)
        EXPECT_EQ(shownAtStep[i] - shownAtStep[i - 1], 3) << i;
    ASSERT_EQ(Spawner->Enemies().size(), 20u);
    // The last marker shows by step 3 + 19 * 3 = 60, which is 1.2 s or frame 72. With its 60
    // frames it hatches near frame 132, leaving a little slack.
    EXPECT_LE(hatchedAtFrame.back(), 140); // about 2.3 s
    EXPECT_EQ(Made.size(), 20u);
    for (std::size_t i = 0; i < Spawner->Enemies().size(); ++i)
        EXPECT_EQ(Made[i].second, EntityType::ENEMY);

    // They close in, second after second, and their touch hurts the player stand-in.
    const std::size_t hitsBefore = Flow.FloatingTexts.size();
    float last = MeanDistance(*Spawner);
    // Shrinking is demanded only while the mean is above 40; a crowd that has reached the player
    // cannot keep closing in.
    for (int second = 0; second < 3 && last > 40; ++second) {
        Frames(60);
        const float now = MeanDistance(*Spawner);
        EXPECT_LT(now, last) << second;
        last = now;
    }
    Frames(60);
    int playerHits = 0;
    // Starts after the texts that were there before the approach, and skips those of other units.
    for (std::size_t i = hitsBefore; i < Flow.FloatingTexts.size(); ++i)
        if (Flow.FloatingTexts[i].unit == Player) {
            ++playerHits;
            EXPECT_EQ(Flow.FloatingTexts[i].value, 3);
        }
    EXPECT_GE(playerHits, 10);
}

TEST_F(SpawnerRig, GroupSpawnPointsKeepTheirDistanceFromThePlayer) {
    // Five groups queue 100 records, so the distance rule is tried on many random points.
    for (int i = 0; i < 5; ++i)
        Spawner->OnGroupSpawnTimingReached(Group(20), false);
    std::vector<zv::Vec2> points;
    // A marker stays up for 60 frames, so a scan after each frame misses none, and the record that
    // empties the queue is still scanned before the loop ends. The same marker is stored many
    // times, which does no harm.
    while (Spawner->QueuedCount() > 0) {
        Frames(1);
        for (EntityBirth* b : Spawner->Births())
            if (b->m_SpawnData) points.push_back(b->m_SpawnData->SpawnPos);
    }
    ASSERT_FALSE(points.empty());
    for (zv::Vec2 p : points) {
        // The player stands at 0,0, so the squared length of the point is already the squared
        // distance to compare.
        EXPECT_GE(p.SqrLength(), EntitySpawnerManager::MIN_DIST_FROM_PLAYER_SQUARE) << p.x << "," << p.y;
        EXPECT_LE(std::max(std::fabs(p.x), std::fabs(p.y)), ARENA_HALF);
    }
}

TEST_F(SpawnerRig, TheEnemyCapCullsLivingMonstersOnceAndTheNextGroupComesFromThePools) {
    Spawner->OnGroupSpawnTimingReached(Group(20), false);
    ASSERT_TRUE(FramesUntil([&] { return LivingFollowers() == 20; }, 200));
    // Counts deaths per unit, so a monster culled twice would show a 2 and not just vanish in a
    // total.
    std::map<Unit*, int> deaths;
    std::set<Unit*> instances;
    for (std::size_t i = 0; i < Spawner->Enemies().size(); ++i) {
        Unit* u = Spawner->Enemies()[i];
        instances.insert(u);
        u->AddUnitDead([&deaths](Unit* dead, Unit*) { ++deaths[dead]; });
    }

    // Lowering the cap removes nobody by itself; the check runs when a group's time comes, so an
    // empty group triggers it without adding monsters. Of 20 living, 20 - 10 = 10 die inside the
    // call, before any frame runs.
    Difficulty.CurMaxEnemies = 10;
    Spawner->OnGroupSpawnTimingReached(Group(0), false);
    EXPECT_EQ(deaths.size(), 10u);
    for (auto& [unit, times] : deaths) {
        EXPECT_EQ(times, 1);
        EXPECT_TRUE(unit->IsDead);
        EXPECT_FALSE(unit->CanDropLoot);
    }
    EXPECT_EQ(Spawner->EnemiesRemovedForPerf, 10);
    EXPECT_EQ(LivingFollowers(), 10);

    // The rest are killed; once their death animations end every instance is pooled.
    for (std::size_t i = 0; i < Spawner->Enemies().size(); ++i)
        if (Unit* u = Spawner->Enemies()[i]; !u->IsDead)
            u->TakeDamage(1000, nullptr, false, false, nullptr, 1, false);
    // Dead monsters stay listed until their animation ends, so the list empties some frames after
    // the last kill.
    ASSERT_TRUE(FramesUntil([&] { return Spawner->Enemies().empty(); }, 200));
    EXPECT_EQ(Spawner->PooledCount(), 20u);

    // The cap is still 10, yet all 20 arrive: nobody is alive when this group is queued, and
    // hatching does not cull down to the cap.
    Spawner->OnGroupSpawnTimingReached(Group(20), false);
    ASSERT_TRUE(FramesUntil([&] { return LivingFollowers() == 20; }, 200));
    // The count stays at 20 because a reused body does not raise OnEntitySpawn again.
    EXPECT_EQ(Made.size(), 20u);
    EXPECT_EQ(Spawner->PooledCount(), 0u);
    for (std::size_t i = 0; i < Spawner->Enemies().size(); ++i) {
        Unit* u = Spawner->Enemies()[i];
        EXPECT_TRUE(instances.count(u));
        // Half of these bodies were culled with CanDropLoot cleared and all of them died, so reuse
        // has to restore both the flag and the health.
        EXPECT_TRUE(u->CanDropLoot);
        EXPECT_EQ(u->CurrentStats.health, 20);
    }
}

TEST_F(SpawnerRig, CleanUpRoomEmptiesEveryListAndTheQueueAndStopsTheStructureTimer) {
    Spawner->EnterWave(nullptr);
    EXPECT_TRUE(Spawner->StructureTimerRunning());
    Spawner->OnGroupSpawnTimingReached(Group(30), false);
    // Some monsters made, some markers showing, some records still queued.
    Frames(90);
    // 90 frames are 75 steps, so about 25 of the 30 records have been released, and the markers
    // shown in roughly the first 30 frames have hatched. All three stages are therefore filled
    // when the clean-up comes.
    ASSERT_GT(Spawner->Enemies().size(), 0u);
    ASSERT_GT(Spawner->BirthCount(), 0u);
    ASSERT_GT(Spawner->QueuedCount(), 0u);
    // A value other than 0 makes the reset visible.
    Spawner->EnemiesRemovedForPerf = 4;
    // The units are copied out first, since the clean-up empties the lists they could be reached
    // by.
    std::vector<Unit*> listed;
    Spawner->GetllAllEnemies(listed);

    Spawner->CleanUpRoom();
    EXPECT_TRUE(Spawner->Enemies().empty());
    EXPECT_TRUE(Spawner->Bosses().empty());
    EXPECT_TRUE(Spawner->Neutrals().empty());
    EXPECT_TRUE(Spawner->StructuresList.empty());
    EXPECT_EQ(Spawner->BirthCount(), 0u);
    EXPECT_EQ(Spawner->QueuedCount(), 0u);
    EXPECT_EQ(Spawner->EnemiesRemovedForPerf, 0);
    EXPECT_FALSE(Spawner->StructureTimerRunning());
    for (Unit* u : listed)
        EXPECT_TRUE(u->IsDead);

    // Nothing hatches later, and the removed monsters still go back to their pools.
    Frames(120);
    EXPECT_TRUE(Spawner->Enemies().empty());
    EXPECT_EQ(Spawner->PooledCount(), listed.size());
    EXPECT_TRUE(Spawner->GetllAllEnemies().empty());

    // A marker hidden half-way runs its full 60 frames when it is shown again.
    EventHelper::DispatchWantedSpawnAnEnemy(&Follower.Settings, {500, 500});
    // Splitting the wait into 59 and 1 pins the hatch to exactly the 60th frame; frames left over
    // from the earlier run would make it come early.
    Frames(59);
    EXPECT_EQ(Spawner->LivingEnemyCount(), 0);
    Frames(1);
    EXPECT_EQ(Spawner->LivingEnemyCount(), 1);
}

TEST_F(SpawnerRig, AMonsterRequestShowsAtOnceAndStopsAtTwiceTheCap) {
    Spawner->OnGroupSpawnTimingReached(Group(5), false);
    // Skips the queue and the distance rule, even right on the player.
    EventHelper::DispatchWantedSpawnAnEnemy(&Follower.Settings, {10, 10});
    // Checked before any frame runs: the marker is there already, and the five queued records have
    // not moved.
    ASSERT_EQ(Spawner->BirthCount(), 1u);
    EXPECT_EQ(Spawner->Births()[0]->CachedTransform().Position().XY(), (zv::Vec2{10, 10}));
    EXPECT_EQ(Spawner->QueuedCount(), 5u);

    // Twice the cap is now 4. Five queued records and one request are under way, so four living
    // followers can be reached.
    Difficulty.CurMaxEnemies = 2;
    ASSERT_TRUE(FramesUntil([&] { return LivingFollowers() >= 4; }, 300));
    // The refusal is checked within the same frame, so the count can only change through the
    // request itself.
    const std::size_t births = Spawner->BirthCount();
    EventHelper::DispatchWantedSpawnAnEnemy(&Follower.Settings, {500, 500});
    EXPECT_EQ(Spawner->BirthCount(), births);
}

// A monster marker that ends under the player moves away and runs again; the flag holds
// while any player collider still stands on it.
TEST_F(SpawnerRig, AMonsterMarkerUnderThePlayerMovesInsteadOfHatching) {
    EventHelper::DispatchWantedSpawnAnEnemy(&Follower.Settings, {0, 0});
    ASSERT_EQ(Spawner->BirthCount(), 1u);
    EntityBirth* marker = Spawner->Births()[0];
    // Contacts are found by physics steps, so the marker needs some frames before its collider
    // count means anything.
    Frames(30);
    // The player's body and its hurt box both stand on it.
    EXPECT_EQ(marker->m_CollidingWithPlayer, 2);
    // 70 frames in all: the first run ended at frame 60 with the move, and the second run is about
    // 10 frames old.
    Frames(40);
    EXPECT_TRUE(Spawner->Enemies().empty());
    EXPECT_EQ(Spawner->BirthCount(), 1u);
    const zv::Vec2 moved = marker->CachedTransform().Position().XY();
    EXPECT_NE(moved, (zv::Vec2{0, 0}));
    // The record has to move together with the marker, because the monster is placed at the point
    // the marker ended on.
    EXPECT_EQ(marker->m_SpawnData->SpawnPos, moved);
    ASSERT_TRUE(FramesUntil([&] { return !Spawner->Enemies().empty(); }, 70));
    EXPECT_EQ(Spawner->Enemies()[0]->Position(), moved);
}

TEST_F(SpawnerRig, NeutralAndStructureMarkersHatchUnderThePlayer) {
    auto* data = Spawner->GetSpawnData();
    data->InitData(EntityType::NEUTRAL, {0, 0}, &Follower.Settings);
    Spawner->SpawnEntityBirth(data);
    EXPECT_EQ(Spawner->Births()[0]->Color, (zv::Color{0, 1, 0, 1}));
    // One frame more than a marker's run. A marker that had moved away would start over and miss
    // this limit.
    ASSERT_TRUE(FramesUntil([&] { return !Spawner->Neutrals().empty(); }, 61));
    EXPECT_EQ(Spawner->Neutrals()[0]->Position(), (zv::Vec2{0, 0}));
}

TEST_F(SpawnerRig, TheMarkerFlickersBrightThenSixDimFramesAndOneBright) {
    EventHelper::DispatchWantedSpawnAnEnemy(&Follower.Settings, {600, 600});
    EntityBirth* marker = Spawner->Births()[0];
    EXPECT_EQ(marker->Color, (zv::Color{1, 0, 0, 1}));
    std::string alphas;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // Sorts each frame by alpha alone: above the threshold is bright, at or below it dim.
        alphas += marker->spriteRenderer->GetColor().a > EntityBirth::FLICKER_TRANSPARENCY ? 'B' : 'd';
    }
    // 18 bright frames, three rounds of 6 dim and 1 bright, and one dim frame make 18 + 21 + 1 =
    // 40.
    EXPECT_EQ(alphas, std::string(18, 'B') + "dddddd" + "B" + "dddddd" + "B" + "dddddd" + "B" + "d");
}

TEST_F(SpawnerRig, TheQueueReleasesOnEveryThirdStepEvenWhenEmpty) {
    // Steps 1 and 2 with an empty queue; a record queued now waits for step 3.
    zv::MainLoop::Frame(0.02f);
    zv::MainLoop::Frame(0.02f);
    Spawner->OnGroupSpawnTimingReached(Group(2), false);
    // Step 3 releases one record although the queue was empty at steps 1 and 2. A count begun at
    // queueing would wait until step 5.
    zv::MainLoop::Frame(0.02f);
    EXPECT_EQ(Spawner->QueuedCount(), 1u);
    zv::MainLoop::Frame(0.02f);
    zv::MainLoop::Frame(0.02f);
    EXPECT_EQ(Spawner->QueuedCount(), 1u);
    // Step 6 is the next third step; steps 4 and 5 left the second record alone.
    zv::MainLoop::Frame(0.02f);
    EXPECT_EQ(Spawner->QueuedCount(), 0u);
}

TEST_F(SpawnerRig, AMissingTemplateSpawnsNothingAndLogsItsPathOnce) {
    MonsterSettings ghost;
    ghost.Settings.TemplatePath = "Prefabs/Monsters/Nowhere";
    zv::Log::Capture log;
    for (int i = 0; i < 3; ++i)
        EventHelper::DispatchWantedSpawnAnEnemy(&ghost.Settings, {500, 500});
    // Longer than a marker's 60 frames, so a marker shown for this path would have ended by now.
    Frames(70);
    EXPECT_TRUE(Spawner->Enemies().empty());
    EXPECT_EQ(Spawner->BirthCount(), 0u);
    EXPECT_EQ(log.Count("Prefabs/Monsters/Nowhere"), 1u);
}

// A map too small to keep 300 from the player takes the farthest point it drew.
TEST_F(SpawnerRig, TheSpawnPointRedrawEndsOnASmallMap) {
    // Even the corners are only about 212 from the player, so no draw can satisfy the 300 and the
    // redraw must end by itself.
    Zone->SetOutline({{-150, -150}, {150, -150}, {150, 150}, {-150, 150}});
    Spawner->OnGroupSpawnTimingReached(Group(10), false);
    ASSERT_EQ(Spawner->QueuedCount(), 10u);
    // Each point is the farthest of its draws: toward the corners, never the first one taken.
    while (Spawner->QueuedCount() > 0) {
        // About 35 % of this square lies within 100 of the middle, so ten points taken at the
        // first draw would very likely fail the check.
        Frames(1);
        for (EntityBirth* b : Spawner->Births())
            EXPECT_GT(b->m_SpawnData->SpawnPos.Length(), 100);
    }
}

TEST_F(SpawnerRig, GetRandEnemySkipsTheDyingAndTheIgnored) {
    EXPECT_EQ(Spawner->GetRandEnemy(nullptr), nullptr);
    Spawner->OnGroupSpawnTimingReached(Group(3), false);
    ASSERT_TRUE(FramesUntil([&] { return LivingFollowers() == 3; }, 200));
    Unit* a = Spawner->Enemies()[0];
    Unit* b = Spawner->Enemies()[1];
    Spawner->Enemies()[2]->Die(nullptr, {}, true);
    // The pick is random; twenty rounds make it unlikely that a wrong candidate goes unseen.
    for (int i = 0; i < 20; ++i) {
        zv::Transform* t = Spawner->GetRandEnemy(a->CachedTransform);
        EXPECT_EQ(t, b->CachedTransform);
    }
    b->Die(nullptr, {}, true);
    // A lone living monster is none when something is to be ignored.
    EXPECT_EQ(Spawner->GetRandEnemy(Player->CachedTransform), nullptr);
    EXPECT_EQ(Spawner->GetRandEnemy(nullptr), a->CachedTransform);
}

// A unit that leaves its list while the list is being walked neither skips nor repeats one.
TEST(UnitListWalk, EntriesLeavingDuringTheWalkAreTickedOnceAndNoneIsSkipped) {
    std::vector<zv::GameObject*> objs;
    std::vector<Entity*> items;
    for (int i = 0; i < 5; ++i) {
        objs.push_back(zv::GameObject::Create("e"));
        items.push_back(objs.back()->AddComponent<Entity>());
    }
    struct Case {
        int leaverAt; // whose tick removes
        int leaving;  // which entry leaves
        std::vector<int> ticked;
    };
    // When entry 0 leaves during the tick of 1, the rest shift down and a plain index would jump
    // over 2. An entry that leaves before its turn, such as 3, is not ticked at all.
    const Case cases[] = {
        {1, 1, {0, 1, 2, 3, 4}},
        {1, 0, {0, 1, 2, 3, 4}},
        {1, 3, {0, 1, 2, 4}},
        {4, 2, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        UnitList<Entity> list;
        for (Entity* e : items)
            list.Add(e);
        std::vector<int> ticked;
        list.Walk([&](Entity* e) {
            // The number comes from items, which does not change, because positions in the walked
            // list shift with removals.
            const int i = static_cast<int>(std::find(items.begin(), items.end(), e) - items.begin());
            ticked.push_back(i);
            if (i == c.leaverAt) list.Remove(items[static_cast<std::size_t>(c.leaving)]);
            // No expected row holds a second 0, so an entry added during the walk would be caught
            // if it were ticked.
            if (i == 0) list.Add(items[0]); // joins: waits for the next walk
        });
        EXPECT_EQ(ticked, c.ticked) << c.leaverAt << " removes " << c.leaving;
    }
    // A plain TEST has no rig to clear the scene, so the objects are dropped here.
    zv::ResetObjects();
}

TEST_F(SpawnerRig, EachNeutralTemplateReusesOnlyItsOwnBodies) {
    // Hatches one neutral from a hand-made record and returns the newest list entry, or null if
    // the list has not grown in 61 frames. The point under the player is no obstacle for neutrals.
    auto hatch = [&](UnitStats* stats) -> Unit* {
        auto* data = Spawner->GetSpawnData();
        data->InitData(EntityType::NEUTRAL, {0, 0}, stats);
        Spawner->SpawnEntityBirth(data);
        const std::size_t before = Spawner->Neutrals().size();
        if (!FramesUntil([&] { return Spawner->Neutrals().size() > before; }, 61)) return nullptr;
        return Spawner->Neutrals()[Spawner->Neutrals().size() - 1];
    };
    Unit* follower = hatch(&Follower.Settings);
    ASSERT_NE(follower, nullptr);
    follower->Die(nullptr, {}, false);
    // The body reaches its pool only after dying out, so the next hatch must wait for it or there
    // would be nothing to reuse wrongly.
    ASSERT_TRUE(FramesUntil([&] { return Spawner->PooledCount() == 1; }, 600));
    Unit* dummy = hatch(&StatsOf(DUMMY));
    ASSERT_NE(dummy, nullptr);
    EXPECT_NE(dummy, follower);
    EXPECT_EQ(Spawner->PooledCount(), 1u);
    // The first body is handed out again, which shows it was kept for its own template and not
    // lost.
    EXPECT_EQ(hatch(&Follower.Settings), follower);
}
