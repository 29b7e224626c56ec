/*
 * Owns the level's mesh and decides when it is rebuilt. Adding or removing a surface or obstacle
 * sets dirty_; then EndOfFrame starts a background build, or Mesh() builds at first use. Both
 * gather geometry with Prepare, ask TakePrepared for the scene load's build before making their
 * own, and leave it to Finish to install the result and apply obstacle states. StepAgents joins
 * the build before agents move, and the free query functions go through the same Mesh(), reporting
 * a miss when it gives null.
 */
#include "engine/nav/NavigationService.h"

#include "engine/nav/NavScenePreparation.h"
#include "nw/Log.h"
#include "nw/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nw::nav {

namespace {
// Registration happens during static initialisation, through the lambda's side effect; the bool
// exists to give it something to initialise.
const bool kRegistered = [] {
    Engine::RegisterStandardService(
        [](Engine&) -> std::unique_ptr<FrameService> { return std::make_unique<NavigationService>(); });
    return true;
}();

void MissPath(NavMeshPath& path) { path.ClearCorners(); }

// An infinite distance makes a miss compare as farther than any real hit, and no field keeps a
// value from an earlier query.
void MissHit(NavMeshHit& hit) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    hit = NavMeshHit{};
    hit.position = {inf, inf, inf};
    hit.distance = inf;
}
}  // namespace

NavigationService* NavigationService::Current() {
    (void)kRegistered;
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<NavigationService>() : nullptr;
}

void NavigationService::AddAgent(NavMeshAgent* agent) {
    if (agent->navSlot >= 0) return;
    agent->navSlot = static_cast<int32_t>(agents_.size());
    agents_.push_back(agent);
}

// With agents A, B, C, removing A puts C in slot 0 and drops the last entry. The agent's own slot
// is set to -1 last, because when it is itself the last entry the move writes its old slot back.
void NavigationService::RemoveAgent(NavMeshAgent* agent) {
    if (agent->navSlot < 0) return;
    // Swap-remove: agents move independently, so their order does not matter.
    const size_t slot = static_cast<size_t>(agent->navSlot);
    agents_[slot] = agents_.back();
    agents_[slot]->navSlot = static_cast<int32_t>(slot);
    agents_.pop_back();
    agent->navSlot = -1;
}

void NavigationService::AddSurface(NavMeshSurface* surface) {
    if (std::find(surfaces_.begin(), surfaces_.end(), surface) != surfaces_.end()) return;
    surfaces_.push_back(surface);
    dirty_ = true;
}

// An unlisted surface returns before dirty_ is set, so a repeated removal causes no rebuild.
void NavigationService::RemoveSurface(NavMeshSurface* surface) {
    auto it = std::find(surfaces_.begin(), surfaces_.end(), surface);
    if (it == surfaces_.end()) return;
    surfaces_.erase(it);  // keep enable order: the first surface's settings win
    dirty_ = true;
}

void NavigationService::AddObstacle(NavMeshObstacle* obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), obstacle) != obstacles_.end()) return;
    obstacles_.push_back(obstacle);
    dirty_ = true;
}

void NavigationService::RemoveObstacle(NavMeshObstacle* obstacle) {
    auto it = std::find(obstacles_.begin(), obstacles_.end(), obstacle);
    if (it == obstacles_.end()) return;
    obstacles_.erase(it);
    dirty_ = true;
}

void NavigationService::ObstacleChanged(NavMeshObstacle* obstacle) {
    // A mesh still to be built (or building) takes every obstacle's state when it is finished.
    if (mesh_ && !dirty_ && !pending_ &&
        std::find(obstacles_.begin(), obstacles_.end(), obstacle) != obstacles_.end())
        ApplyObstacle(*obstacle);
}

// Needs a mesh. It uses the volume stored by Prepare, not the obstacle's present place, because
// the polygons were cut along that one.
void NavigationService::ApplyObstacle(const NavMeshObstacle& obstacle) {
    mesh_->SetObstacleArea(obstacle.builtVolume, obstacle.blocking() ? obstacle.area() : NavMesh::kBuiltArea);
}

NavigationService::~NavigationService() = default;  // a build under way is waited for

const NavMesh* NavigationService::Mesh() {
    // pending_ is cleared and its result installed first, Take waiting if needed. If surfaces
    // changed during that build, dirty_ is still set and the block below replaces the mesh at
    // once.
    if (pending_) Finish(std::exchange(pending_, nullptr)->Take(), pendingByLoad_);
    if (dirty_) {
        std::optional<NavBuildJob> job = Prepare();
        if (job) {
            if (std::shared_ptr<NavBackgroundBuild> ahead = TakePrepared(*job)) Finish(ahead->Take(), true);
            else Finish(RunNavBuild(*job), false);
        }
    }
    return mesh_.get();
}

// Surfaces enabled this frame (a scene just activated) start building between frames, so the
// Recast work runs off the main thread; the first use joins it. A scene load has usually built
// it already.
void NavigationService::EndOfFrame() {
    // With a build still pending, dirty_ stays set and a later Mesh() call deals with the change.
    if (!dirty_ || pending_) return;
    std::optional<NavBuildJob> job = Prepare();
    if (!job) return;
    pending_ = TakePrepared(*job);
    // Must be set before the fallback below fills pending_, or an ordinary background build would
    // count as the load's.
    pendingByLoad_ = pending_ != nullptr;
    if (!pending_) pending_ = NavBackgroundBuild::Start(std::move(*job));
}

std::shared_ptr<ScenePreparation> NavigationService::PrepareScene() { return std::make_shared<NavScenePreparation>(); }

void NavigationService::SceneBuilding(const std::shared_ptr<ScenePreparation>& prepared) {
    // A null or different kind of preparation leaves prepared_ null, so builds fall back to the
    // service's own.
    prepared_ = std::dynamic_pointer_cast<NavScenePreparation>(prepared);
}

std::shared_ptr<NavBackgroundBuild> NavigationService::TakePrepared(const NavBuildJob& job) {
    return prepared_ ? prepared_->Take(job) : nullptr;
}

std::optional<NavBuildJob> NavigationService::Prepare() {
    // Cleared before anything can fail, so a bad surface is logged once and not at each use; the
    // next change tries again. The generation rises even when no mesh follows, since the old one
    // is gone.
    dirty_ = false;
    ++generation_;
    mesh_.reset();
    lastError_.clear();
    if (surfaces_.empty()) return std::nullopt;
    NavBuildJob job;
    for (NavMeshSurface* s : surfaces_) {
        const std::string bad = CheckSurfaceIndices(s->vertices, s->triangles);
        if (!bad.empty()) {
            lastError_ = bad;
            Log::Error("navigation: no mesh for the level: surface on '{}': {}", s->sceneObject()->Path(), bad);
            // One bad surface leaves the level without a mesh, rather than with a hole where that
            // surface was.
            return std::nullopt;
        }
        AppendSurfaceGeometry(job.geometry, s->WorldGeometry());
    }
    // One area per triangle: 12 indices make 4 triangles, and entries missing at the end become
    // walkable.
    job.geometry.areas.resize(job.geometry.indices.size() / 3, WalkableArea);
    for (NavMeshObstacle* o : obstacles_) {
        o->builtVolume = o->WorldVolume();
        job.geometry.obstacles.push_back(o->builtVolume);
    }
    SortObstacles(job.geometry.obstacles);
    job.settings = surfaces_.front()->BuildSettings();
    where_ = fmt::format("surface on '{}' and {} more", surfaces_.front()->sceneObject()->Path(), surfaces_.size() - 1);
    return job;
}

void NavigationService::Finish(NavBuildResult result, bool byLoad) {
    mesh_ = std::move(result.mesh);
    builtOn_ = result.builtOn;
    builtByLoad_ = byLoad;
    if (mesh_) {
        // Obstacle states are read now, not when the job was gathered, so a SetBlocking made
        // during the build is included.
        for (const NavMeshObstacle* o : obstacles_) ApplyObstacle(*o);
        return;
    }
    lastError_ = result.error;
    Log::Error("navigation: no mesh for the level ({}): {}", where_, result.error);
}

void NavigationService::AfterUpdate() { StepAgents(Engine::Current().clock().deltaTime); }

void NavigationService::StepAgents(float dt) {
    // Without agents nothing here needs the mesh, so a pending build is not waited for.
    if (agents_.empty()) return;
    (void)Mesh();
    // An agent's step never enables or disables agents, but index in case a destination change
    // hook ever does.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->StepAgent(dt);
}

}  // namespace nw::nav

namespace nw::NavMeshQueries {

bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    nav::NavigationService* s = nav::NavigationService::Current();
    const NavMesh* mesh = s ? s->Mesh() : nullptr;
    if (!mesh) {
        // Clears corners left from an earlier call, so a caller that ignores the result does not
        // follow an old path.
        nav::MissPath(path);
        return false;
    }
    return mesh->CalculatePath(source, target, areaMask, path);
}

bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
    nav::NavigationService* s = nav::NavigationService::Current();
    const NavMesh* mesh = s ? s->Mesh() : nullptr;
    if (!mesh) {
        nav::MissHit(hit);
        return false;
    }
    return mesh->SamplePosition(source, hit, maxDistance, areaMask);
}

// Not a plain getter: it may wait for a build or run one on the calling thread.
const NavMesh* Current() {
    nav::NavigationService* s = nav::NavigationService::Current();
    return s ? s->Mesh() : nullptr;
}

void MarkDirty() {
    if (nav::NavigationService* s = nav::NavigationService::Current()) s->MarkDirty();
}

}  // namespace nw::NavMeshQueries
