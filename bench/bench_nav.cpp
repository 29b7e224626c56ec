// Nav-mesh build time for a level-sized floor plan, and the cost of a path query with its length
// through NavMesh against the same work done with raw Detour calls.
#include "bench/BenchLevel.h"
#include "engine/nav/NavMeshDetour.h"
#include "engine/nav/RecastBuilder.h"
#include "platform/Navigation.h"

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

const NavGeometry& Level() {
    static const NavGeometry level = MakeLevel();
    return level;
}

const nw::nav::NavMeshDetour& LevelMesh() {
    static const std::unique_ptr<nw::nav::NavMeshDetour> mesh = [] {
        std::string error;
        auto built = nw::nav::BuildNavMeshDetour(Level(), nw::NavMeshBuildSettings{}, &error);
        if (!built) {
            std::fprintf(stderr, "level nav mesh failed: %s\n", error.c_str());
            std::exit(1);
        }
        return built;
    }();
    return *mesh;
}

// Corner room to the opposite corner room, through the doors.
constexpr Vector3 kFrom{2, 0, 2}, kTo{58, 0, 57};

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
    state.counters["triangles"] = double(level.indices.size() / 3);
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildLevel)->Unit(benchmark::kMillisecond);

void BM_PathLength_NavMesh(benchmark::State& state) {
    const nw::NavMesh& mesh = LevelMesh();
    nw::NavMeshPath path;
    float length = 0;
    for (auto _ : state) {
        if (!mesh.CalculatePath(kFrom, kTo, nw::AllAreas, path) || path.status != nw::NavMeshPathStatus::PathComplete) {
            state.SkipWithError("no complete path");
            return;
        }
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
    using Mesh = nw::nav::NavMeshDetour;
    dtNavMeshQuery query;
    if (dtStatusFailed(query.init(&LevelMesh().Raw(), Mesh::kMaxSearchNodes))) {
        state.SkipWithError("query init failed");
        return;
    }
    const nw::NavMeshBuildSettings settings;
    const float extents[3] = {settings.pathEndpointSearchRadius, settings.pathEndpointSearchHeight,
                              settings.pathEndpointSearchRadius};
    const float from[3] = {kFrom.x, kFrom.y, kFrom.z}, to[3] = {kTo.x, kTo.y, kTo.z};
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    static dtPolyRef polys[Mesh::kMaxPathPolys];
    static float corners[Mesh::kMaxCorners * 3];
    int cornerCount = 0;
    float length = 0;
    for (auto _ : state) {
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], end[3];
        query.findNearestPoly(from, extents, &filter, &startRef, start);
        query.findNearestPoly(to, extents, &filter, &endRef, end);
        int polyCount = 0;
        query.findPath(startRef, endRef, start, end, &filter, polys, &polyCount, Mesh::kMaxPathPolys);
        query.findStraightPath(start, end, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                               Mesh::kMaxCorners);
        length = 0;
        for (int i = 1; i < cornerCount; ++i) {
            const float* a = corners + 3 * (i - 1);
            const float* b = corners + 3 * i;
            length += std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                (b[2] - a[2]) * (b[2] - a[2]));
        }
        benchmark::DoNotOptimize(length);
    }
    state.counters["corners"] = cornerCount;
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
    filter.setIncludeFlags(0xffff);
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
