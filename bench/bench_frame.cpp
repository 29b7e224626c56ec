// What one frame of the loop costs with many behaviours: 10,000 components with an update step,
// 10,000 routines waiting a frame in a loop, and 10,000 components with no frame steps at all
// (which should cost next to nothing per frame).
#include "engine/core/Engine.h"
#include "nw/Component.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr int kBehaviours = 10000;
constexpr int kPerObject = 5;
constexpr int kObjects = kBehaviours / kPerObject;

// A few distinct classes so the update calls are not all to one target.
template <int N>
class Ticker : public nw::Component {
    NW_COMPONENT(Ticker, nw::Component)
public:
    float total = 0;
    void Update() override { total += 0.5f * (N + 1); }
};

// No frame steps: never enters the engine's list of running behaviours.
class Idle : public nw::Component {
    NW_COMPONENT(Idle, nw::Component)
public:
    float total = 0;
};

// No frame steps either; its work is one routine that wakes every frame.
class Waiter : public nw::Component {
    NW_COMPONENT(Waiter, nw::Component)
public:
    uint64_t ticks = 0;
    nw::Routine Loop() {
        for (;;) {
            ++ticks;
            co_await nw::NextFrame{};
        }
    }
};

// kObjects objects in a four-way tree (object i hangs under object (i - 1) / 4), so the
// behaviours sit at every depth as they do in a level.
std::vector<nw::SceneObject*> MakeTree() {
    std::vector<nw::SceneObject*> objects;
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        nw::Transform* parent = i == 0 ? nullptr : &objects[static_cast<size_t>((i - 1) / 4)]->transform();
        objects.push_back(nw::SceneObject::Create("Node", parent));
    }
    return objects;
}

void RunFrames(benchmark::State& state, nw::Engine& engine) {
    engine.Step();  // the Start steps run once, outside the measurement
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}

void BM_FrameUpdateBehaviours(benchmark::State& state) {
    nw::Engine engine;
    for (nw::SceneObject* o : MakeTree()) {
        o->AddComponent<Ticker<0>>();
        o->AddComponent<Ticker<1>>();
        o->AddComponent<Ticker<2>>();
        o->AddComponent<Ticker<3>>();
        o->AddComponent<Ticker<4>>();
    }
    RunFrames(state, engine);
}
BENCHMARK(BM_FrameUpdateBehaviours)->Unit(benchmark::kMicrosecond);

void BM_FrameResumeRoutines(benchmark::State& state) {
    nw::Engine engine;
    for (nw::SceneObject* o : MakeTree())
        for (int k = 0; k < kPerObject; ++k) {
            Waiter* w = o->AddComponent<Waiter>();
            w->StartRoutine(w->Loop());
        }
    if (engine.scheduler().RoutineCount() != kBehaviours) state.SkipWithError("routines did not start");
    RunFrames(state, engine);
}
BENCHMARK(BM_FrameResumeRoutines)->Unit(benchmark::kMicrosecond);

// Not a frame cost, but where routines cost most today: ending 10,000 of them as their scene goes.
void BM_UnloadRoutines(benchmark::State& state) {
    std::optional<nw::Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine.emplace();
        for (nw::SceneObject* o : MakeTree())
            for (int k = 0; k < kPerObject; ++k) {
                Waiter* w = o->AddComponent<Waiter>();
                w->StartRoutine(w->Loop());
            }
        engine->Step();
        state.ResumeTiming();
        engine.reset();  // tears the scene down: stops every routine with its component
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_UnloadRoutines)->Unit(benchmark::kMillisecond);

void BM_FrameIdleBehaviours(benchmark::State& state) {
    nw::Engine engine;
    for (nw::SceneObject* o : MakeTree())
        for (int k = 0; k < kPerObject; ++k) o->AddComponent<Idle>();
    RunFrames(state, engine);
}
BENCHMARK(BM_FrameIdleBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
