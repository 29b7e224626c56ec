#include "engine/nav/NavigationService.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nw::nav {

namespace {
const bool kRegistered = [] {
    Engine::RegisterStandardService(
        [](Engine&) -> std::unique_ptr<FrameService> { return std::make_unique<NavigationService>(); });
    return true;
}();

void MissPath(NavMeshPath& path) { path.ClearCorners(); }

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

void NavigationService::RemoveSurface(NavMeshSurface* surface) {
    auto it = std::find(surfaces_.begin(), surfaces_.end(), surface);
    if (it == surfaces_.end()) return;
    surfaces_.erase(it);  // keep enable order: the first surface's settings win
    dirty_ = true;
}

NavigationService::~NavigationService() {
    if (pending_.valid()) pending_.wait();
}

const NavMesh* NavigationService::Mesh() {
    if (pending_.valid()) Finish(pending_.get());
    if (dirty_) {
        std::optional<BuildJob> job = Prepare();
        if (job) Finish(Build(std::move(*job)));
    }
    return mesh_.get();
}

// Surfaces enabled this frame (a scene just activated) start building between frames, so the
// Recast work runs off the main thread; the first use joins it.
void NavigationService::EndOfFrame() {
    if (!dirty_ || pending_.valid()) return;
    std::optional<BuildJob> job = Prepare();
    if (job) pending_ = std::async(std::launch::async, [j = std::move(*job)]() mutable { return Build(std::move(j)); });
}

std::optional<NavigationService::BuildJob> NavigationService::Prepare() {
    dirty_ = false;
    ++generation_;
    mesh_.reset();
    lastError_.clear();
    if (surfaces_.empty()) return std::nullopt;
    BuildJob job;
    NavGeometry& all = job.geometry;
    for (NavMeshSurface* s : surfaces_) {
        // Indices are the surface's own; checked here, as merged they would reach other surfaces.
        std::string bad;
        if (s->triangles.size() % 3 != 0)
            bad = fmt::format("{} triangle indices is not a whole number of triangles", s->triangles.size());
        for (size_t i = 0; bad.empty() && i < s->triangles.size(); ++i)
            if (s->triangles[i] < 0 || static_cast<size_t>(s->triangles[i]) >= s->vertices.size())
                bad = fmt::format("triangles[{}] = {} is outside its {} vertices", i, s->triangles[i],
                                  s->vertices.size());
        if (!bad.empty()) {
            lastError_ = bad;
            Log::Error("navigation: no mesh for the level: surface on '{}': {}", s->sceneObject()->Path(), bad);
            return std::nullopt;
        }
        NavGeometry g = s->WorldGeometry();
        const int base = static_cast<int>(all.vertices.size());
        all.vertices.insert(all.vertices.end(), g.vertices.begin(), g.vertices.end());
        for (int i : g.indices) all.indices.push_back(base + i);
        if (g.areas.empty()) g.areas.assign(g.indices.size() / 3, WalkableArea);
        all.areas.insert(all.areas.end(), g.areas.begin(), g.areas.end());
    }
    all.areas.resize(all.indices.size() / 3, WalkableArea);
    job.settings = surfaces_.front()->BuildSettings();
    job.where = fmt::format("surface on '{}' and {} more", surfaces_.front()->sceneObject()->Path(),
                            surfaces_.size() - 1);
    return job;
}

NavigationService::BuildResult NavigationService::Build(BuildJob job) {
    BuildResult r;
    r.mesh = BuildNavMesh(job.geometry, job.settings, &r.error);
    r.where = std::move(job.where);
    return r;
}

void NavigationService::Finish(BuildResult result) {
    mesh_ = std::move(result.mesh);
    if (mesh_) return;
    lastError_ = result.error;
    Log::Error("navigation: no mesh for the level ({}): {}", result.where, result.error);
}

void NavigationService::AfterUpdate() { StepAgents(Engine::Current().clock().deltaTime); }

void NavigationService::StepAgents(float dt) {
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

const NavMesh* Current() {
    nav::NavigationService* s = nav::NavigationService::Current();
    return s ? s->Mesh() : nullptr;
}

void MarkDirty() {
    if (nav::NavigationService* s = nav::NavigationService::Current()) s->MarkDirty();
}

}  // namespace nw::NavMeshQueries
