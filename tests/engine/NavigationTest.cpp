/*
 * Bakes navigation meshes from small hand-made floors and checks the paths, samples and build
 * errors that come back. AddFloor appends rectangles to a NavGeometry, Build turns that into a
 * NavMesh with default settings, and the tests then query the mesh with CalculatePath and
 * SamplePosition. Expected positions carry tolerances because the baked surface lies slightly off
 * the input floor and its edges are pulled in by about an agent radius. The tests share no state,
 * as each one makes its own geometry and mesh.
 */
#include "nw/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
#include <string>

namespace nw {
namespace {

// Used both as an unlimited search distance and as the position a failed sample reports.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A floor rectangle at height y, wound to face up.
void AddFloor(NavGeometry& g, float x0, float z0, float x1, float z1, float y = 0,
              std::uint8_t area = WalkableArea) {
    // Taken before the new vertices go in, so several floors can share one geometry: a second
    // floor has base 4 and gets the triangles 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(g.vertices.size());
    // This corner order makes the normal of both triangles point to +y, provided x0 < x1 and z0 <
    // z1. Swapped bounds would turn the floor face down, which the builder does not count as
    // walkable.
    g.vertices.insert(g.vertices.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // One area for each triangle, not for each vertex; the builder refuses a count that differs.
    g.areas.insert(g.areas.end(), {area, area});
}

// Returns null after reporting the builder's message, so callers assert on the result before using
// it. The check here is an EXPECT because gtest's ASSERT macros only work in functions returning
// void.
std::unique_ptr<NavMesh> Build(const NavGeometry& g) {
    std::string error;
    auto mesh = BuildNavMesh(g, NavMeshBuildSettings{}, &error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

// Sums the straight pieces between neighbouring corners, height included; a path with no corner or
// a single one has length 0.
float PathLength(const NavMeshPath& path) {
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    return length;
}

// Leaves out y, since the mesh surface may sit a little above the floor the test points are given
// on.
float GroundDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(NavigationPath, FlatFloorGivesStraightCompletePath) {
    NavGeometry g;
    AddFloor(g, 0, 0, 10, 10);
    auto mesh = Build(g);
    ASSERT_TRUE(mesh);

    const Vector3 from{2, 0, 2}, to{8, 0, 7};
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(from, to, AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Two corners mean that the polygon borders inside the floor add no needless turning points.
    ASSERT_EQ(path.corners.size(), 2u);
    // Ends are the given points moved onto the mesh surface, which sits within a cell height above.
    EXPECT_LT(GroundDistance(path.corners.front(), from), 1e-3f);
    EXPECT_LT(GroundDistance(path.corners.back(), to), 1e-3f);
    EXPECT_NEAR(path.corners.front().y, 0.0f, 0.15f);
    // The length includes height, so this also shows that both ends sit at the same level.
    EXPECT_NEAR(PathLength(path), GroundDistance(from, to), 1e-3f);
}

TEST(NavigationPath, LCorridorTurnsAtTheInnerCorner) {
    // Corridor along x (z 0..2), then along z (x 8..10).
    NavGeometry g;
    AddFloor(g, 0, 0, 10, 2);
    AddFloor(g, 8, 2, 10, 12);
    auto mesh = Build(g);
    ASSERT_TRUE(mesh);

    const Vector3 from{1, 0, 1}, to{9, 0, 11};
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(from, to, AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start, one or two points rounding the inner corner (8, 2), end.
    ASSERT_GE(path.corners.size(), 3u);
    ASSERT_LE(path.corners.size(), 4u);
    // Only the corners between the two ends are checked; the ends are the query's own points.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i)
        EXPECT_LT(GroundDistance(path.corners[i], {8, 0, 2}), 1.0f) << "corner " << i;
    const float length = PathLength(path);
    // The straight line from (1, 1) to (9, 11) is about 12.8 long but leaves the floor. The
    // shortest way round (8, 2) is about 7.07 + 9.06 = 16.1, which lies between the two bounds.
    EXPECT_GT(length, GroundDistance(from, to) + 0.5f);
    EXPECT_LT(length, 7.5f + 9.5f);  // no longer than the corridor's centre line
}

TEST(NavigationPath, UnreachableTargetGivesPartialPathToNearestPoint) {
    // Two floors with a 3 m gap: the path stops at floor A's edge facing the target.
    NavGeometry g;
    AddFloor(g, 0, 0, 5, 10);
    AddFloor(g, 8, 0, 13, 10);
    auto mesh = Build(g);
    ASSERT_TRUE(mesh);

    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({1, 0, 3}, {10, 0, 6}, AllAreas, path));
    // A partial path still returns true, so a caller that must arrive has to look at the status as
    // well.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_GE(path.corners.size(), 2u);
    const Vector3 end = path.corners.back();
    // Floor A ends at x = 5, and the mesh stops short of that by about the agent radius.
    EXPECT_GT(end.x, 4.2f);
    EXPECT_LT(end.x, 5.0f);
    EXPECT_NEAR(end.z, 6.0f, 0.5f);

    // The same floors seen from B are complete within B.
    ASSERT_TRUE(mesh->CalculatePath({9, 0, 1}, {12, 0, 9}, AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST(NavigationPath, NoPathAtAllIsInvalidAndClearsThePath) {
    NavGeometry g;
    AddFloor(g, 0, 0, 10, 10);
    auto mesh = Build(g);
    ASSERT_TRUE(mesh);

    struct Case {
        const char* name;
        Vector3 from, to;
        int mask;
    };
    // A mask has one bit per area, so 0 allows none. Bit 20 can match no polygon, because the
    // builder already refuses area 16.
    const Case cases[] = {
        {"start far off the mesh", {50, 0, 50}, {5, 0, 5}, AllAreas},
        {"start high above the mesh", {5, 10, 5}, {6, 0, 6}, AllAreas},
        {"target far off the mesh", {5, 0, 5}, {-40, 0, 5}, AllAreas},
        {"target is a failed sample", {5, 0, 5}, {kInf, kInf, kInf}, AllAreas},
        {"start is not a number", {std::nanf(""), 0, 5}, {6, 0, 6}, AllAreas},
        {"no area allowed", {2, 0, 2}, {6, 0, 6}, 0},
        {"only areas the mesh lacks", {2, 0, 2}, {6, 0, 6}, 1 << 20},
    };
    for (const Case& c : cases) {
        // A reused path object must not keep the corners of an earlier query.
        NavMeshPath path;
        // Fills the path with real corners first; otherwise an empty result after the failing
        // query would prove nothing.
        ASSERT_TRUE(mesh->CalculatePath({1, 0, 1}, {9, 0, 9}, AllAreas, path));
        EXPECT_FALSE(mesh->CalculatePath(c.from, c.to, c.mask, path)) << c.name;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid) << c.name;
        EXPECT_TRUE(path.corners.empty()) << c.name;
    }
}

TEST(NavigationSample, HitsWithinTheDistanceAndMissesBeyondIt) {
    NavGeometry g;
    AddFloor(g, 0, 0, 10, 10);
    auto mesh = Build(g);
    ASSERT_TRUE(mesh);

    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({5, 3, 5}, hit, 10, AllAreas));
    // Read from the mesh instead of assumed to be 0, so that the distances below can be checked to
    // 1e-4.
    const float surface = hit.position.y;
    EXPECT_NEAR(surface, 0.0f, 0.15f);
    EXPECT_NEAR(hit.position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.position.z, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 3.0f - surface, 1e-4f);
    // The hit reports the area as a mask bit, not as an area number, so it can be compared with
    // query masks directly.
    EXPECT_EQ(hit.mask, 1 << WalkableArea);

    // Exactly 2 above the surface: found at 2.01, not at 1.99.
    const Vector3 above{5, surface + 2, 5};
    EXPECT_TRUE(mesh->SamplePosition(above, hit, 2.01f, AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_FALSE(mesh->SamplePosition(above, hit, 1.99f, AllAreas));

    // Beside the floor the nearest point is on its eroded edge, about an agent radius in.
    ASSERT_TRUE(mesh->SamplePosition({15, 0, 5}, hit, 6, AllAreas));
    // The source is 5 beyond the floor and about 5.4 from the eroded edge, so a limit of 6 reaches
    // it, while the limit of 4 in the next test does not.
    EXPECT_NEAR(hit.position.x, 9.6f, 0.25f);
    EXPECT_NEAR(hit.position.z, 5.0f, 1e-3f);
    // An infinite distance is valid input and means no limit.
    ASSERT_TRUE(mesh->SamplePosition({15, 0, 5}, hit, kInf, AllAreas));
    EXPECT_NEAR(hit.position.x, 9.6f, 0.25f);
}

TEST(NavigationSample, MissReportsInfinity) {
    NavGeometry g;
    AddFloor(g, 0, 0, 10, 10);
    auto mesh = Build(g);
    ASSERT_TRUE(mesh);

    struct Case {
        const char* name;
        Vector3 source;
        float distance;
        int mask;
    };
    const Case cases[] = {
        {"too far", {15, 0, 5}, 4, AllAreas},
        {"negative distance", {5, 0, 5}, -1, AllAreas},
        {"distance not a number", {5, 0, 5}, std::nanf(""), AllAreas},
        {"source at infinity", {kInf, kInf, kInf}, kInf, AllAreas},
        {"no area allowed", {5, 0, 5}, 1, 0},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        // Set beforehand so the check below fails if a miss leaves the old value in place.
        hit.hit = true;
        EXPECT_FALSE(mesh->SamplePosition(c.source, hit, c.distance, c.mask)) << c.name;
        EXPECT_FALSE(hit.hit) << c.name;
        // Infinity cannot be mistaken for a place on the mesh, and CalculatePath rejects it as a
        // target, as the failed sample case above shows.
        EXPECT_EQ(hit.position, Vector3(kInf, kInf, kInf)) << c.name;
        EXPECT_EQ(hit.distance, kInf) << c.name;
    }
}

TEST(NavigationAreas, MaskKeepsQueriesOutOfExcludedAreas) {
    // A band of area 3 across the middle, open to area 0 only along the far edge (z 8..12).
    constexpr std::uint8_t kMud = 3;
    // The mud fills x 4..8 and z 0..8 between two ground floors, and the last floor joins those
    // two beyond it.
    NavGeometry g;
    AddFloor(g, 0, 0, 4, 8);
    AddFloor(g, 4, 0, 8, 8, 0, kMud);
    AddFloor(g, 8, 0, 12, 8);
    AddFloor(g, 0, 8, 12, 12);
    auto mesh = Build(g);
    ASSERT_TRUE(mesh);

    const Vector3 from{2, 0, 2}, to{10, 0, 2};
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(from, to, AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Exactly the straight distance from x = 2 to x = 10, so with every area allowed the path goes
    // right through the mud.
    EXPECT_NEAR(PathLength(path), 8.0f, 0.05f);

    const int groundOnly = 1 << WalkableArea;
    ASSERT_TRUE(mesh->CalculatePath(from, to, groundOnly, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Going round by z = 8 takes about 6.3 + 4 + 6.3 = 16.6. This bound also catches a path that
    // crosses the mud without a corner in it, which the loop below would not notice.
    EXPECT_GT(PathLength(path), 14.0f);
    for (const Vector3& corner : path.corners)
        EXPECT_TRUE(corner.x < 4.3f || corner.x > 7.7f || corner.z > 7.7f) << corner.x << ", " << corner.z;

    // Only mud allowed: the start is too far from any mud polygon.
    EXPECT_FALSE(mesh->CalculatePath(from, to, 1 << kMud, path));

    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({2, 0, 4}, hit, 5, 1 << kMud));
    EXPECT_EQ(hit.mask, 1 << kMud);
    EXPECT_NEAR(hit.position.x, 4.0f, 0.25f);
    // From the middle of the mud, ground lies 2 away on either side. Either one is a correct
    // answer, so the distance is checked and not the x.
    ASSERT_TRUE(mesh->SamplePosition({6, 0, 4}, hit, 5, groundOnly));
    EXPECT_EQ(hit.mask, groundOnly);
    EXPECT_NEAR(GroundDistance(hit.position, {6, 0, 4}), 2.0f, 0.25f);
}

TEST(NavigationBuild, RejectsBadInputWithAClearError) {
    NavGeometry floor;
    AddFloor(floor, 0, 0, 10, 10);
    // Each call changes a fresh copy of the good floor, so a case has just its one fault and the
    // others are unaffected.
    auto with = [&floor](auto change) {
        NavGeometry g = floor;
        change(g);
        return g;
    };
    NavGeometry upsideDown = floor;
    // Swapping two corners of a triangle reverses its winding, so both triangles now face down.
    std::swap(upsideDown.indices[1], upsideDown.indices[2]);
    std::swap(upsideDown.indices[4], upsideDown.indices[5]);
    NavGeometry wall;
    wall.vertices = {{0, 0, 0}, {0, 3, 0}, {5, 3, 0}, {5, 0, 0}};
    wall.indices = {0, 1, 2, 0, 2, 3};
    NavGeometry tiny;
    // With about 0.4 taken off each side for the agent radius, a floor 0.5 wide has nothing left.
    AddFloor(tiny, 0, 0, 0.5f, 0.5f);

    struct Case {
        const char* name;
        NavGeometry geometry;
        NavMeshBuildSettings settings;
        const char* expected;
    };
    // The last column is a part of the message that must appear. Messages count triangles from 0,
    // three indices each, so indices[4] belongs to triangle 1.
    const Case cases[] = {
        {"empty", NavGeometry{}, {}, "empty"},
        {"partial triangle", with([](NavGeometry& g) { g.indices.pop_back(); }), {}, "whole number"},
        {"index out of range", with([](NavGeometry& g) { g.indices[4] = 99; }), {}, "triangle 1 uses vertex 99"},
        {"negative index", with([](NavGeometry& g) { g.indices[0] = -1; }), {}, "triangle 0 uses vertex -1"},
        {"vertex not finite", with([](NavGeometry& g) { g.vertices[2].y = std::nanf(""); }), {}, "vertex 2"},
        {"area count", with([](NavGeometry& g) { g.areas.pop_back(); }), {}, "1 areas for 2 triangles"},
        {"area out of range", with([](NavGeometry& g) { g.areas[1] = 16; }), {}, "triangle 1 has area 16"},
        {"all not walkable", with([](NavGeometry& g) { g.areas = {NotWalkableArea, NotWalkableArea}; }), {},
         "no walkable triangle"},
        {"upside down", upsideDown, {}, "no walkable triangle"},
        {"walls only", wall, {}, "no walkable triangle"},
        {"too small for the agent", tiny, {}, "nothing walkable left"},
        {"far-away vertex", with([](NavGeometry& g) { g.vertices[0].x = -1e7f; }), {}, "more than 4096 per side"},
        {"cell size zero", floor, NavMeshBuildSettings{.cellSize = 0}, "cellSize"},
        {"slope 90", floor, NavMeshBuildSettings{.agentMaxSlope = 90}, "agentMaxSlope"},
        {"agent too tall", floor, NavMeshBuildSettings{.agentHeight = 40}, "agentHeight"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(BuildNavMesh(c.geometry, c.settings, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_EQ(BuildNavMesh(NavGeometry{}, {}, nullptr), nullptr);  // no error sink is fine too
}

TEST(NavigationBuild, BuildsOnBackgroundThreads) {
    NavGeometry g;
    AddFloor(g, 0, 0, 10, 2);
    AddFloor(g, 8, 2, 10, 12);
    // Both threads read the same geometry by reference, so it must stay alive and unchanged until
    // both results are in. No error string is passed, as the two builds would share it.
    auto build = [&g] { return BuildNavMesh(g, NavMeshBuildSettings{}, nullptr); };
    // Without launch::async the library may put the work off until get() and run it on this
    // thread.
    auto first = std::async(std::launch::async, build);
    auto second = std::async(std::launch::async, build);
    auto a = first.get(), b = second.get();
    ASSERT_TRUE(a && b);

    NavMeshPath pathA, pathB;
    ASSERT_TRUE(a->CalculatePath({1, 0, 1}, {9, 0, 11}, AllAreas, pathA));
    ASSERT_TRUE(b->CalculatePath({1, 0, 1}, {9, 0, 11}, AllAreas, pathB));
    // The same input has to give the same corners, even when two builds run at the same time.
    EXPECT_EQ(pathA.corners, pathB.corners);
}

}  // namespace
}  // namespace nw
