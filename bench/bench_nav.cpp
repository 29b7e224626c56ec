// Nav-mesh build time for a level-sized floor plan, and the cost of a path query with its length
// through NavMesh against the same work done with raw Detour calls.
#include "bench/BenchLevel.h"
#include "bench/RawDetour.h"
#include "engine/nav/NavMeshDetour.h"
#include "engine/nav/RecastBuilder.h"
#include "nw/Navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using nw::NavGeometry;
using nw::Vector3;

using nw::bench::MakeLevel;

// Builds the floor plan on the first call and keeps it for the life of the process, so the build
// benchmark and the shared mesh below work from the same geometry.
const NavGeometry& Level() {
    static const NavGeometry level = MakeLevel();
    return level;
}

// Built once, on the first call, and shared by the path and sample benchmarks. Each of them calls
// this before its timed loop, so the build never counts towards a query's time.
const nw::nav::NavMeshDetour& LevelMesh() {
    static const std::unique_ptr<nw::nav::NavMeshDetour> mesh = [] {
        std::string error;
        auto built = nw::nav::BuildNavMeshDetour(Level(), nw::NavMeshBuildSettings{}, &error);
        if (!built) {
            // There is no benchmark state here to carry an error, so a failed build ends the whole
            // run.
            std::fprintf(stderr, "level nav mesh failed: %s\n", error.c_str());
            std::exit(1);
        }
        return built;
    }();
    return *mesh;
}

// Corner room to the opposite corner room, through the doors.
constexpr Vector3 kFrom{2, 0, 2}, kTo{58, 0, 57};

// The mesh is a local of the loop body, so freeing it is timed along with building it.
void BM_NavMeshBuildLevel(benchmark::State& state) {
    const NavGeometry& level = Level();
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = nw::nav::BuildNavMeshDetour(level, nw::NavMeshBuildSettings{}, nullptr);
        if (!mesh) {
            state.SkipWithError("build failed");
            return;
        }
        polygons = mesh->PolygonCount();
        benchmark::DoNotOptimize(mesh.get());
    }
    // Three indices make one triangle.
    state.counters["triangles"] = double(level.indices.size() / 3);
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildLevel)->Unit(benchmark::kMillisecond);

void BM_PathLength_NavMesh(benchmark::State& state) {
    const nw::NavMesh& mesh = LevelMesh();
    nw::NavMeshPath path;
    float length = 0;
    for (auto _ : state) {
        // A partial path would stop short of the goal and give a smaller length, so anything but a
        // complete path ends the benchmark.
        if (!mesh.CalculatePath(kFrom, kTo, nw::AllAreas, path) || path.status != nw::NavMeshPathStatus::PathComplete) {
            state.SkipWithError("no complete path");
            return;
        }
        // Summed afresh each time round, so the counter reports one path and not the total of all
        // iterations.
        length = 0;
        for (size_t i = 1; i < path.corners.size(); ++i)
            length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
        benchmark::DoNotOptimize(length);
    }
    state.counters["corners"] = double(path.corners.size());
    state.counters["length_m"] = length;
}
BENCHMARK(BM_PathLength_NavMesh)->Unit(benchmark::kMicrosecond);

void BM_PathLength_RawDetour(benchmark::State& state) {
    nw::bench::RawDetourPath raw;
    // Runs on the same Detour mesh as the NavMesh version. The corners and length counters of the
    // two should be compared before their times are.
    if (!raw.Init(LevelMesh().Raw())) {
        state.SkipWithError("query init failed");
        return;
    }
    float length = 0;
    for (auto _ : state) {
        length = raw.Length(kFrom, kTo);
        benchmark::DoNotOptimize(length);
    }
    state.counters["corners"] = raw.cornerCount();
    state.counters["length_m"] = length;
}
BENCHMARK(BM_PathLength_RawDetour)->Unit(benchmark::kMicrosecond);

// The path line snaps a point onto the mesh every frame within its 15 m default radius.
void BM_SamplePosition_NavMesh(benchmark::State& state) {
    const nw::NavMesh& mesh = LevelMesh();
    nw::NavMeshHit hit;
    for (auto _ : state) {
        mesh.SamplePosition({31, 1, 29}, hit, 15, nw::AllAreas);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_SamplePosition_NavMesh)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition_RawDetour(benchmark::State& state) {
    dtNavMeshQuery query;
    query.init(&LevelMesh().Raw(), nw::nav::NavMeshDetour::kMaxSearchNodes);
    dtQueryFilter filter;
    // All 16 flag bits: a polygon passes if it has at least one flag set.
    filter.setIncludeFlags(0xffff);
    // Detour takes half extents, so the box searched runs from 16 to 46 in x, -14 to 16 in y and
    // 14 to 44 in z.
    const float center[3] = {31, 1, 29}, extents[3] = {15, 15, 15};
    for (auto _ : state) {
        dtPolyRef ref = 0;
        float nearest[3];
        query.findNearestPoly(center, extents, &filter, &ref, nearest);
        benchmark::DoNotOptimize(ref);
        benchmark::DoNotOptimize(nearest);
    }
}
BENCHMARK(BM_SamplePosition_RawDetour)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
