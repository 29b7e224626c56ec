/*
 * Runs nav-mesh builds, directly or as a background task, and prepares the world geometry they
 * take. Each surface's indices need checking before its geometry is appended, since appending
 * shifts them without a check. Obstacle volumes are sorted so that two jobs gathered in different
 * orders can still compare equal byte for byte. A background build shares its job and result with
 * the worker, and done_ is what tells the other side that the result may be read.
 */
#include "engine/nav/NavBuildJob.h"

#include "engine/os/Threads.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace nw::nav {

namespace {
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    // The empty case skips memcmp, whose pointers must not be null even for zero bytes. Comparing
    // bytes makes 0.0f and -0.0f differ.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
}  // namespace

NavBuildResult RunNavBuild(const NavBuildJob& job) {
    NavBuildResult r;
    r.mesh = BuildNavMesh(job.geometry, job.settings, &r.error);
    r.builtOn = std::this_thread::get_id();
    return r;
}

std::shared_ptr<NavBackgroundBuild> NavBackgroundBuild::Start(NavBuildJob job) {
    std::shared_ptr<NavBackgroundBuild> build(new NavBackgroundBuild(std::move(job)));
    NavBackgroundBuild* raw = build.get();  // not the shared pointer: the task must not keep its owner alive
    build->done_ = os::RunTask([raw] { raw->result_ = RunNavBuild(raw->job_); }).share();
    return build;
}

NavBackgroundBuild::~NavBackgroundBuild() {
    // The worker holds a bare pointer to this object, so its members must outlive the task. done_
    // is not valid if Start threw before storing it.
    if (done_.valid()) done_.wait();
}

NavBuildResult NavBackgroundBuild::Take() {
    done_.wait();
    // Moves the mesh out, so a second call finds it null.
    return std::move(result_);
}

bool SameNavBuild(const NavBuildJob& a, const NavBuildJob& b) {
    static_assert(std::is_trivially_copyable_v<NavMeshBuildSettings>);
    return std::memcmp(&a.settings, &b.settings, sizeof(NavMeshBuildSettings)) == 0 &&
           SameBytes(a.geometry.vertices, b.geometry.vertices) && SameBytes(a.geometry.indices, b.geometry.indices) &&
           SameBytes(a.geometry.areas, b.geometry.areas) && SameBytes(a.geometry.obstacles, b.geometry.obstacles);
}

std::string CheckSurfaceIndices(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    if (triangles.size() % 3 != 0)
        return fmt::format("{} triangle indices is not a whole number of triangles", triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
            return fmt::format("triangles[{}] = {} is outside its {} vertices", i, triangles[i], vertices.size());
    return {};
}

void AppendSurfaceGeometry(NavGeometry& all, const NavGeometry& g) {
    // Taken before the insert, as it is the offset for the new indices: with 4 vertices already
    // merged, index 2 becomes 6.
    const int base = static_cast<int>(all.vertices.size());
    all.vertices.insert(all.vertices.end(), g.vertices.begin(), g.vertices.end());
    for (int i : g.indices) all.indices.push_back(base + i);
    // Areas go one per triangle, so 6 indices without areas add 2 walkable entries.
    if (g.areas.empty()) all.areas.resize(all.areas.size() + g.indices.size() / 3, WalkableArea);
    else all.areas.insert(all.areas.end(), g.areas.begin(), g.areas.end());
    all.obstacles.insert(all.obstacles.end(), g.obstacles.begin(), g.obstacles.end());
}

NavObstacleVolume ObstacleVolume(Vector3 center, Vector3 size, const std::function<Vector3(Vector3)>& toWorld) {
    const Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    NavObstacleVolume v;
    const Vector3 ring[4] = {{lo.x, 0, lo.z}, {lo.x, 0, hi.z}, {hi.x, 0, hi.z}, {hi.x, 0, lo.z}};
    v.minY = std::numeric_limits<float>::infinity();
    v.maxY = -v.minY;
    for (int i = 0; i < 4; ++i) {
        const Vector3 bottom = toWorld({ring[i].x, lo.y, ring[i].z}), top = toWorld({ring[i].x, hi.y, ring[i].z});
        v.corners[i] = {bottom.x, 0, bottom.z};
        // Both heights count towards each limit, because toWorld may turn the box's top into its
        // lower side.
        v.minY = std::min({v.minY, bottom.y, top.y});
        v.maxY = std::max({v.maxY, bottom.y, top.y});
    }
    return v;
}

void SortObstacles(std::vector<NavObstacleVolume>& volumes) {
    std::sort(volumes.begin(), volumes.end(), [](const NavObstacleVolume& a, const NavObstacleVolume& b) {
        // Byte order means nothing spatially, but it depends on the contents alone.
        return std::memcmp(&a, &b, sizeof(NavObstacleVolume)) < 0;
    });
}

}  // namespace nw::nav
