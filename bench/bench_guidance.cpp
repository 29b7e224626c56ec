// The path line's cost: the path creator's frame step (the ray to the ground below its marker,
// the start snapped onto the mesh, the path query and both lines redrawn) on a level-sized mesh,
// against the raw Detour path between the same endpoints.
#include "bench/BenchLevel.h"
#include "bench/RawDetour.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshDetour.h"
#include "guidance/mapPathCreator.h"
#include "platform/LineRenderer.h"
#include "platform/NavAgent.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <benchmark/benchmark.h>

namespace {

using nw::Vector3;

// Corner room to the opposite corner room of the 60 x 60 m plan, through the doors.
constexpr Vector3 kMarkerAt{2, 1, 2}, kObjectiveAt{58, 0, 57};

struct PathLevel {
    nw::Engine engine;
    mapPathCreator* creator = nullptr;
    PathLevel() {
        const nw::NavGeometry g = nw::bench::MakeLevel();
        nw::SceneObject* level = nw::SceneObject::Create("Level");
        auto* surface = level->AddComponent<nw::NavMeshSurface>();
        surface->vertices = g.vertices;
        surface->triangles = g.indices;
        nw::NavMeshQueries::MarkDirty();
        // The floor the marker's ray lands on.
        nw::SceneObject* floor = nw::SceneObject::Create("Floor");
        floor->transform().SetPosition({30, -0.5f, 30});
        floor->AddComponent<nw::BoxCollider>()->size = {60, 1, 60};
        nw::SceneObject* marker = nw::SceneObject::Create("Marker");
        marker->transform().SetPosition(kMarkerAt);
        nw::SceneObject* objective = nw::SceneObject::Create("Objective");
        objective->transform().SetPosition(kObjectiveAt);
        nw::SceneObject* line = nw::SceneObject::Create("PathLine");
        creator = line->AddComponent<mapPathCreator>();
        creator->wanderRadius = 0.25f;  // the start stays within a hand of the point below the marker
        creator->lineRenderer = nw::SceneObject::Create("Air")->AddComponent<nw::LineRenderer>();
        creator->onRoadLineRenderer = nw::SceneObject::Create("Road")->AddComponent<nw::LineRenderer>();
        creator->targetSphere = &marker->transform();
        creator->endTransform = &objective->transform();
        creator->rayCastDistance = 5;
        creator->_LayerMask = -1;
        engine.Step();
    }
};

void BM_PathLineFrame(benchmark::State& state) {
    PathLevel level;
    if (level.creator->WayPoints().size() < 2) {
        state.SkipWithError("no path on the plan");
        return;
    }
    for (auto _ : state) level.creator->Update();
    state.counters["corners"] = double(level.creator->WayPoints().size());
}
BENCHMARK(BM_PathLineFrame)->Unit(benchmark::kMicrosecond);

void BM_PathLine_RawDetour(benchmark::State& state) {
    PathLevel level;
    const auto* mesh = dynamic_cast<const nw::nav::NavMeshDetour*>(nw::NavMeshQueries::Current());
    nw::bench::RawDetourPath raw;
    if (!mesh || !raw.Init(mesh->Raw())) {
        state.SkipWithError("no Detour mesh");
        return;
    }
    const Vector3 start = level.creator->StartPoint();
    for (auto _ : state) benchmark::DoNotOptimize(raw.Length(start, kObjectiveAt));
    state.counters["corners"] = raw.cornerCount();
}
BENCHMARK(BM_PathLine_RawDetour)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
