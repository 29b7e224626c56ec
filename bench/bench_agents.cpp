// One frame of the hunt: a chaser that, every frame, measures the walking distance to its prey
// (a path query), sets its destination to it and then walks one frame step, as the clown does;
// and the agent step alone for a handful of wandering creatures.
#include "engine/core/Engine.h"
#include "nw/NavAgent.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using nw::Vector3;

// A 40 x 40 m floor split into four rooms by 3 m walls, each with a door gap.
void BuildLevel() {
    auto* surface = nw::SceneObject::Create("Level")->AddComponent<nw::NavMeshSurface>();
    surface->boxes.push_back({.center = {20, -0.5f, 20}, .size = {40, 1, 40}});
    // Walls along x = 20 and z = 20, each broken by a 2 m door halfway along each half.
    for (float z0 : {0.0f, 11.0f, 20.0f, 31.0f}) {
        const float len = 9.0f;
        surface->boxes.push_back({.center = {20, 1.5f, z0 + len / 2}, .size = {0.4f, 3, len}, .area = nw::NotWalkableArea});
        surface->boxes.push_back({.center = {z0 + len / 2, 1.5f, 20}, .size = {len, 3, 0.4f}, .area = nw::NotWalkableArea});
    }
    nw::NavMeshQueries::MarkDirty();
}

nw::NavMeshAgent* MakeAgent(const char* name, Vector3 at, float speed) {
    nw::SceneObject* o = nw::SceneObject::Create(name);
    o->transform().SetPosition(at);
    auto* a = o->AddComponent<nw::NavMeshAgent>();
    a->speed = speed;
    a->stoppingDistance = 0.5f;
    return a;
}

float PathLength(const nw::NavMeshPath& p) {
    float d = 0;
    for (size_t i = 1; i < p.corners.size(); ++i) d += Vector3::Distance(p.corners[i - 1], p.corners[i]);
    return d;
}

void BM_ChaseFrame(benchmark::State& state) {
    nw::Engine engine;
    BuildLevel();
    nw::NavMeshAgent* clown = MakeAgent("Clown", {5, 0, 5}, 4.5f);
    nw::SceneObject* prey = nw::SceneObject::Create("Player");
    float t = 0;
    nw::NavMeshPath path;
    for (auto _ : state) {
        // The prey circles through two rooms, so the chaser's path turns at doors.
        t += 1.0f / 60;
        const Vector3 at{20 + 14 * std::cos(t * 0.3f), 0, 20 + 14 * std::sin(t * 0.3f)};
        prey->transform().SetPosition(at);
        if (clown->CalculatePath(at, path)) benchmark::DoNotOptimize(PathLength(path));
        clown->SetDestination(at);
        engine.Step();
        if (Vector3::Distance(clown->transform().position(), at) < 1) clown->Warp({5, 0, 5});
    }
}
BENCHMARK(BM_ChaseFrame);

void BM_AgentStepWandering(benchmark::State& state) {
    nw::Engine engine;
    BuildLevel();
    const int n = static_cast<int>(state.range(0));
    std::vector<nw::NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) agents.push_back(MakeAgent("Creature", {2.0f + i % 8 * 2, 0, 2.0f + i / 8 * 2}, 3));
    int frame = 0;
    for (auto _ : state) {
        // New far destinations now and then, so every agent keeps walking.
        if (frame++ % 120 == 0)
            for (int i = 0; i < n; ++i) agents[i]->SetDestination({38.0f - i % 8 * 3, 0, 38.0f - (frame / 120 % 2) * 30});
        engine.Step();
    }
}
BENCHMARK(BM_AgentStepWandering)->Arg(1)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
