// The path line's cost per frame: the path creator's whole frame step (the ray down from its
// marker, the random start snapped onto the mesh, the path query and both lines rewritten) on a
// level-sized mesh, against the raw Detour path query between the same endpoints. The start
// wanders at random each frame and the length of a search depends on where it starts, so both sides
// replay one cycle of draws: the frame step re-seeds the generator every kCycle frames, and the raw
// query walks the starts that cycle produced.
#include "bench/BenchLevel.h"
#include "bench/RawDetour.h"
#include "bench/ShippedLevel.h"
#include "engine/nav/NavAreas.h"
#include "nw/Objects.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshDetour.h"
#include "guidance/mapPathCreator.h"
#include "nw/LineRenderer.h"
#include "nw/NavAgent.h"
#include "nw/Physics.h"
#include "nw/Random.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <benchmark/benchmark.h>

namespace {

using nw::Vector3;

// From the first room of the 60 x 60 m plan to the opposite corner room, through the doors.
constexpr Vector3 kMarkerAt{2, 1, 2}, kDestinationAt{58, 0, 57};
constexpr int kCycle = 64;
constexpr uint64_t kSeed = 7;

// The starts of one cycle of frame steps.
std::vector<Vector3> CycleStarts(mapPathCreator& creator) {
    std::vector<Vector3> starts;
    nw::Random::InitState(kSeed);
    for (int i = 0; i < kCycle; ++i) {
        creator.Update();
        starts.push_back(creator.StartPoint());
    }
    return starts;
}

struct PathLevel {
    nw::Engine engine;
    mapPathCreator* creator = nullptr;
    PathLevel() {
        const nw::NavGeometry g = nw::bench::MakeLevel();
        nw::SceneObject* level = nw::SceneObject::Create("Level");
        auto* surface = level->AddComponent<nw::NavMeshSurface>();
        surface->vertices = g.vertices;
        surface->triangles = g.indices;
        nw::SceneObject* floor = nw::SceneObject::Create("Floor");  // what the ray down hits
        auto* box = floor->AddComponent<nw::BoxCollider>();
        box->center = {30, -0.5f, 30};
        box->size = {60, 1, 60};
        nw::NavMeshQueries::MarkDirty();
        nw::SceneObject* marker = nw::SceneObject::Create("Marker");
        marker->transform().SetPosition(kMarkerAt);
        nw::SceneObject* destination = nw::SceneObject::Create("Objective");
        destination->transform().SetPosition(kDestinationAt);
        nw::SceneObject* o = nw::SceneObject::Create("PathCreator");
        creator = o->AddComponent<mapPathCreator>();
        creator->lineRenderer = o->AddComponent<nw::LineRenderer>();
        creator->onRoadLineRenderer = nw::SceneObject::Create("Road")->AddComponent<nw::LineRenderer>();
        creator->targetSphere = &marker->transform();
        creator->endTransform = &destination->transform();
        creator->rayCastDistance = 5;
        creator->_LayerMask = -1;
        creator->wanderRadius = 0.5f;
        engine.Step();
    }
};

void BM_PathLine_Frame(benchmark::State& state) {
    PathLevel level;
    level.creator->SetEnabled(false);  // only its own step is timed
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kCycle == 0) nw::Random::InitState(kSeed);
        level.creator->Update();
    }
    state.counters["corners"] = double(level.creator->WayPoints().size());
    if (level.creator->WayPoints().size() < 2) state.SkipWithError("no path drawn");
}
BENCHMARK(BM_PathLine_Frame)->Unit(benchmark::kMicrosecond);

// The engine's path query alone over the same starts: what the frame step adds besides it.
void BM_PathLine_QueryOnly(benchmark::State& state) {
    PathLevel level;
    const std::vector<Vector3> starts = CycleStarts(*level.creator);
    nw::NavMeshPath path;
    size_t frame = 0;
    for (auto _ : state)
        nw::NavMeshQueries::CalculatePath(starts[frame++ % starts.size()], kDestinationAt, nw::AllAreas, path);
    state.counters["corners"] = double(path.corners.size());
}
BENCHMARK(BM_PathLine_QueryOnly)->Unit(benchmark::kMicrosecond);

void BM_PathLine_RawDetour(benchmark::State& state) {
    PathLevel level;
    const auto* mesh = dynamic_cast<const nw::nav::NavMeshDetour*>(nw::NavMeshQueries::Current());
    nw::bench::RawDetourPath raw;
    if (!mesh || !raw.Init(mesh->Raw())) {
        state.SkipWithError("no Detour mesh");
        return;
    }
    const std::vector<Vector3> starts = CycleStarts(*level.creator);
    size_t frame = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.Length(starts[frame++ % starts.size()], kDestinationAt));
    state.counters["corners"] = raw.cornerCount();
}
BENCHMARK(BM_PathLine_RawDetour)->Unit(benchmark::kMicrosecond);

// --- the largest shipped level -------------------------------------------------------------------

// The level's own path line, from where the player starts to a point at a walking length of
// 4.6, 28.5 or 66.7 m: its frame step (with the level's colliders under the ray down) beside the
// raw Detour query over the same starts.
constexpr float kLineLengths[] = {4.6f, 28.5f, 66.7f};

struct LargestLevelLine {
    nw::bench::ShippedLevel level;
    mapPathCreator* creator = nullptr;
    Vector3 destination{};
    bool Load(benchmark::State& state) {
        if (!level.Load(state, nw::bench::kLargestLevel, 2)) return false;
        creator = nw::Objects::FindObjectOfType<mapPathCreator>(true);
        nw::SceneObject* player = nw::Objects::FindWithTag("Player");
        if (!creator || !player) {
            state.SkipWithError("no path line or no player");
            return false;
        }
        nw::NavMeshHit floor;
        if (!nw::NavMeshQueries::SamplePosition(player->transform().position(), floor, 2.5f, nw::AllAreas)) {
            state.SkipWithError("the player stands off the mesh");
            return false;
        }
        const float wanted = kLineLengths[state.range(0)];
        destination = nw::bench::PointsAtLengths(*level.Mesh(), floor.position, {wanted})[0];
        nw::SceneObject* marker = nw::SceneObject::Create("BenchMarker");
        marker->transform().SetPosition(floor.position + Vector3{0, 1, 0});
        nw::SceneObject* end = nw::SceneObject::Create("BenchObjective");
        end->transform().SetPosition(destination);
        creator->targetSphere = &marker->transform();
        creator->endTransform = &end->transform();
        creator->SetEnabled(false);  // only its own step is timed
        state.counters["walk_m"] = wanted;
        return true;
    }
};

void BM_PathLine_LargestLevel_Frame(benchmark::State& state) {
    LargestLevelLine line;
    if (!line.Load(state)) return;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kCycle == 0) nw::Random::InitState(kSeed);
        line.creator->Update();
    }
    if (line.creator->WayPoints().size() < 2) state.SkipWithError("no path drawn");
}
BENCHMARK(BM_PathLine_LargestLevel_Frame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_PathLine_LargestLevel_RawDetour(benchmark::State& state) {
    LargestLevelLine line;
    if (!line.Load(state)) return;
    nw::bench::RawDetourPath raw;
    if (!raw.Init(line.level.Mesh()->Raw(), nw::nav::IncludeFlagsForMask(nw::AllAreas))) {
        state.SkipWithError("no Detour query");
        return;
    }
    const std::vector<Vector3> starts = CycleStarts(*line.creator);
    size_t frame = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.Length(starts[frame++ % starts.size()], line.destination));
    state.counters["corners"] = raw.cornerCount();
}
BENCHMARK(BM_PathLine_LargestLevel_RawDetour)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
