// Nav-mesh build time for a level-sized floor plan, and the cost of a path query with its length
// through NavMesh against the same work done with raw Detour calls.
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

void AddQuad(NavGeometry& g, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const int base = static_cast<int>(g.vertices.size());
    g.vertices.insert(g.vertices.end(), {a, b, c, d});
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A closed box standing on the floor: top and four sides.
void AddBox(NavGeometry& g, float x0, float z0, float x1, float z1, float height) {
    const float y = height;
    AddQuad(g, {x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
    AddQuad(g, {x0, 0, z0}, {x0, y, z0}, {x1, y, z0}, {x1, 0, z0});
    AddQuad(g, {x1, 0, z1}, {x1, y, z1}, {x0, y, z1}, {x0, 0, z1});
    AddQuad(g, {x0, 0, z1}, {x0, y, z1}, {x0, y, z0}, {x0, 0, z0});
    AddQuad(g, {x1, 0, z0}, {x1, y, z0}, {x1, y, z1}, {x1, 0, z1});
}

// 60 x 60 m of 1 m floor tiles split into a 4 x 4 grid of 15 m rooms by 3 m walls with a 1.6 m
// door in every wall segment, an outer wall, and a crate and a pillar in every room.
NavGeometry MakeLevel() {
    constexpr float kRoom = 15, kWall = 0.3f, kWallHeight = 3, kDoor = 1.6f;
    NavGeometry g;
    for (int x = 0; x < 60; ++x)
        for (int z = 0; z < 60; ++z)
            AddQuad(g, {float(x), 0, float(z)}, {float(x), 0, float(z + 1)}, {float(x + 1), 0, float(z + 1)},
                    {float(x + 1), 0, float(z)});
    for (int line = 0; line <= 4; ++line) {
        const float at = line * kRoom;
        const bool outer = line == 0 || line == 4;
        for (int segment = 0; segment < 4; ++segment) {
            const float from = segment * kRoom, to = from + kRoom, mid = from + kRoom / 2;
            if (outer) {
                AddBox(g, at - kWall / 2, from, at + kWall / 2, to, kWallHeight);  // along z
                AddBox(g, from, at - kWall / 2, to, at + kWall / 2, kWallHeight);  // along x
                continue;
            }
            AddBox(g, at - kWall / 2, from, at + kWall / 2, mid - kDoor / 2, kWallHeight);
            AddBox(g, at - kWall / 2, mid + kDoor / 2, at + kWall / 2, to, kWallHeight);
            AddBox(g, from, at - kWall / 2, mid - kDoor / 2, at + kWall / 2, kWallHeight);
            AddBox(g, mid + kDoor / 2, at - kWall / 2, to, at + kWall / 2, kWallHeight);
        }
    }
    for (int rx = 0; rx < 4; ++rx)
        for (int rz = 0; rz < 4; ++rz) {
            const float x = rx * kRoom, z = rz * kRoom;
            AddBox(g, x + 4, z + 4, x + 6, z + 5, 1.0f);              // crate
            AddBox(g, x + 10, z + 9, x + 10.5f, z + 9.5f, kWallHeight);  // pillar
        }
    return g;
}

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
