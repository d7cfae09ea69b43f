// 500 armatures advanced by their clock each frame: timing only (play counts and events),
// as headless runs do; and the same with every pose built for drawing, for comparison.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/anim/ArmatureFactory.h"
#include "engine/core/Log.h"

namespace {

// At 24 frames a second Walk runs 16 / 24 = 0.67 s and Shoot 12 / 24 = 0.5 s. Shoot carries two
// named events, at frames 3 and 8, which give the event counter something to count besides
// completions.
constexpr const char* MONSTER = R"({"frameRate": 24, "armatures": [{"name": "Monster",
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 40}, {"name": "head", "parent": "body", "y": 30},
            {"name": "armL", "parent": "body", "x": -20}, {"name": "armR", "parent": "body", "x": 20}],
  "slots": [{"name": "Body", "bone": "body", "displays": [{"image": "body"}]},
            {"name": "Head", "bone": "head", "displays": [{"image": "head"}]},
            {"name": "ArmL", "bone": "armL", "displays": [{"image": "arm"}]},
            {"name": "ArmR", "bone": "armR", "displays": [{"image": "arm"}]}],
  "animations": [
    {"name": "Walk", "frames": 16, "playTimes": 0,
     "bones": {"body": {"translate": [[0, 0, 0], [8, 0, 4], [16, 0, 0]]}, "armL": {"rotate": [[0, -20], [8, 20], [16, -20]]},
               "armR": {"rotate": [[0, 20], [8, -20], [16, 20]]}}},
    {"name": "Shoot", "frames": 12, "playTimes": 1, "events": [[3, "StartShoot"], [8, "Shoot"]],
     "bones": {"armR": {"rotate": [[0, 0], [8, -90], [12, 0]]}}}]}]})";

// The region names are the image names the skeleton's slots show; both arms use the one region
// "arm".
constexpr const char* ATLAS = R"({"image": "Monster_tex.png", "regions": [
  {"name": "body", "w": 40, "h": 50}, {"name": "head", "y": 50, "w": 30, "h": 30}, {"name": "arm", "y": 80, "w": 10, "h": 30}]})";

// The event handlers keep this, so a Crowd has to stay where it was constructed. Factory is
// declared first and so outlives the armatures.
struct Crowd {
    zv::ArmatureFactory Factory;
    std::vector<std::unique_ptr<zv::Armature>> Armatures;
    long Events = 0;

    explicit Crowd(int count) {
        zv::Log::SetConsole(false);
        // Serves both documents from memory, so no file is read: "ske" gives the skeleton and
        // every other path the atlas.
        Factory.SetTextLoader([](std::string_view path) -> std::optional<std::string> {
            return std::string(path == "ske" ? MONSTER : ATLAS);
        });
        Factory.LoadSkeletonData("ske", "Monster", 1.0f);
        Factory.LoadAtlasData("tex", "Monster", 1.0f);
        for (int i = 0; i < count; ++i) {
            auto a = Factory.BuildArmature("Monster");
            // Taken before a is moved into the vector; the armature itself stays at this address.
            zv::Armature* raw = a.get();
            // Monsters alternate between walking and shooting, as the arena's attack loop does.
            a->Events().Add([this, raw](const zv::ArmatureEvent& e) {
                ++Events;
                if (e.Type == zv::ArmatureEventType::Complete) raw->Play("Walk", 0);
            });
            // With 500 armatures, 167 begin with one Shoot and 333 with Walk.
            a->Play(i % 3 == 0 ? "Shoot" : "Walk", i % 3 == 0 ? 1 : 0);
            // Speeds of 1, 1.25, 1.5, 1.75 and 2 in turn keep the crowd from moving in step.
            a->SetTimeScale(1.0f + static_cast<float>(i % 5) * 0.25f);
            Armatures.push_back(std::move(a));
        }
    }
};

void BM_ArmaturesTimingOnly(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        crowd.Factory.Clock().AdvanceTime(1.0f / 60.0f);
        // Every second, a third of them start an attack again.
        if (++frame % 60 == 0)
            for (std::size_t i = 0; i < crowd.Armatures.size(); i += 3)
                crowd.Armatures[i]->Play("Shoot", 1);
    }
    state.counters["armatures"] = static_cast<double>(crowd.Armatures.size());
    // Events counts every event type, Complete included.
    state.counters["events/frame"] =
        static_cast<double>(crowd.Events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ArmaturesTimingOnly)->Arg(500)->Unit(benchmark::kMicrosecond);

// No attack is started again here, so once the first Shoots complete the whole crowd walks. One
// quad vector is reused for all armatures, which keeps a fresh allocation for each out of the
// timing.
void BM_ArmaturesWithPoses(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    std::vector<zv::ArmatureQuad> quads;
    quads.reserve(8);
    for (auto _ : state) {
        crowd.Factory.Clock().AdvanceTime(1.0f / 60.0f);
        for (const auto& a : crowd.Armatures) {
            a->BuildQuads(quads);
            benchmark::DoNotOptimize(quads.data());
        }
    }
}
BENCHMARK(BM_ArmaturesWithPoses)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
