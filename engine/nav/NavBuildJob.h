#pragma once
// One nav-mesh build: the merged world geometry of the enabled surfaces and the settings, made on
// the main thread from live surfaces or on a loader's worker from a scene's parsed files. The
// same job always builds the same mesh, so a mesh built ahead for a job equal to the live one
// stands in for building it again.
#include "nw/NavAgent.h"
#include "nw/Navigation.h"

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace nw::nav {

struct NavBuildJob {
    NavGeometry geometry;
    NavMeshBuildSettings settings;
};

struct NavBuildResult {
    std::unique_ptr<NavMesh> mesh;
    std::string error;
    std::thread::id builtOn;
};

// Any thread.
NavBuildResult RunNavBuild(const NavBuildJob& job);

// A build running on a worker thread from the moment it is made; whoever needs the mesh joins it.
class NavBackgroundBuild {
public:
    static std::shared_ptr<NavBackgroundBuild> Start(NavBuildJob job);
    ~NavBackgroundBuild();
    NavBackgroundBuild(const NavBackgroundBuild&) = delete;
    NavBackgroundBuild& operator=(const NavBackgroundBuild&) = delete;

    const NavBuildJob& job() const { return job_; }
    bool Ready() const { return done_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    void Wait() const { done_.wait(); }
    // The result, once: waits for the build if it is still running.
    NavBuildResult Take();

private:
    explicit NavBackgroundBuild(NavBuildJob job) : job_(std::move(job)) {}
    NavBuildJob job_;
    NavBuildResult result_;
    std::shared_future<void> done_;  // last: the worker reads job_ and writes result_
};
// Bit for bit the same geometry and settings.
bool SameNavBuild(const NavBuildJob& a, const NavBuildJob& b);

// What is wrong with a surface's own triangle indices, or empty. Checked per surface: merged, a
// stray index would reach another surface's vertices.
std::string CheckSurfaceIndices(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);

// A surface's triangles and boxes in world space; `toWorld` maps a point of the surface's object.
template <typename ToWorld>
NavGeometry SurfaceWorldGeometry(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                 const std::vector<NavMeshBox>& boxes, ToWorld&& toWorld) {
    NavGeometry g;
    for (Vector3 v : vertices) g.vertices.push_back(toWorld(v));
    g.indices = triangles;
    g.areas.assign(triangles.size() / 3, WalkableArea);
    for (const NavMeshBox& box : boxes) {
        const Vector3 lo = box.center - box.size * 0.5f, hi = box.center + box.size * 0.5f;
        const int base = static_cast<int>(g.vertices.size());
        // Top corners then bottom corners, each ring in the floor's winding.
        const Vector3 local[8] = {{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
                                  {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}};
        for (Vector3 v : local) g.vertices.push_back(toWorld(v));
        // An area out of range is passed on as it is so the build names it.
        const auto area = static_cast<std::uint8_t>(box.area < 0 || box.area > 255 ? 255 : box.area);
        g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        g.areas.insert(g.areas.end(), {area, area});
        // Sides stand in the way; they are never walked on.
        for (int i = 0; i < 4; ++i) {
            const int a = base + i, b = base + (i + 1) % 4, c = base + 4 + (i + 1) % 4, d = base + 4 + i;
            g.indices.insert(g.indices.end(), {a, d, c, a, c, b});
            g.areas.insert(g.areas.end(), {NotWalkableArea, NotWalkableArea});
        }
    }
    return g;
}

// Adds one surface's world geometry to the merged geometry of a build.
void AppendSurfaceGeometry(NavGeometry& all, const NavGeometry& surface);

// An obstacle's box (center and size in its object's space) as a volume in the world; `toWorld`
// maps a point of the obstacle's object. The box is taken as upright (turned about y only).
NavObstacleVolume ObstacleVolume(Vector3 center, Vector3 size, const std::function<Vector3(Vector3)>& toWorld);
// Obstacles come alive in no order that both the file reading and the live scene share.
void SortObstacles(std::vector<NavObstacleVolume>& volumes);

}  // namespace nw::nav
