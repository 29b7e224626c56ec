#pragma once
// The navigation service: the level's mesh, built from the enabled NavMeshSurfaces, and the agent
// step that walks every enabled agent along its path after the frame's routines and delayed calls.
//
// A scene load builds the mesh of the scene's surfaces ahead, on its worker, from the parsed files
// (see NavScenePreparation); once the scene is alive and its surfaces give exactly that geometry,
// the mesh is taken as it is. Otherwise, after the surfaces change, the mesh is built on a worker
// thread from the end of that frame, or on the main thread at the first use if that comes sooner.
// Any use waits for a build under way.
#include "engine/core/Engine.h"
#include "engine/nav/NavBuildJob.h"
#include "nw/NavAgent.h"

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace nw::nav {

class NavScenePreparation;

class NavigationService final : public FrameService {
public:
    // The current engine's service; null when no engine runs.
    static NavigationService* Current();
    ~NavigationService() override;

    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    void AddSurface(NavMeshSurface* surface);
    void RemoveSurface(NavMeshSurface* surface);
    void AddObstacle(NavMeshObstacle* obstacle);
    void RemoveObstacle(NavMeshObstacle* obstacle);
    // An obstacle's blocking or area changed: switch its floor on the current mesh.
    void ObstacleChanged(NavMeshObstacle* obstacle);
    void MarkDirty() { dirty_ = true; }

    // The mesh of the enabled surfaces, rebuilt first if they changed; null when there is none.
    const NavMesh* Mesh();
    // Bumped on every rebuild, so agents know to find the mesh again.
    uint32_t generation() const { return generation_; }
    const std::string& lastBuildError() const { return lastError_; }
    size_t agentCount() const { return agents_.size(); }
    // Where the current mesh was built: the thread, and whether a scene load built it ahead.
    std::thread::id meshBuiltOn() const { return builtOn_; }
    bool meshBuiltByLoad() const { return builtByLoad_; }

    void AfterUpdate() override;
    void EndOfFrame() override;
    std::shared_ptr<ScenePreparation> PrepareScene() override;
    // Before the objects come alive: one that asks for the mesh as it wakes gets the load's build.
    void SceneBuilding(const std::shared_ptr<ScenePreparation>& prepared) override;
    // Moves every agent by dt seconds (the frame step uses the scaled frame time).
    void StepAgents(float dt);

private:
    // Gathers the surfaces' geometry (main thread); nothing when there is nothing to build.
    std::optional<NavBuildJob> Prepare();
    // The load's build of exactly this job, if it made one.
    std::shared_ptr<NavBackgroundBuild> TakePrepared(const NavBuildJob& job);
    void Finish(NavBuildResult result, bool byLoad);
    void ApplyObstacle(const NavMeshObstacle& obstacle);

    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshObstacle*> obstacles_;
    std::unique_ptr<NavMesh> mesh_;
    bool dirty_ = false;
    uint32_t generation_ = 1;
    std::string lastError_;
    std::string where_;  // the surfaces of the last job, for the error line
    std::shared_ptr<NavBackgroundBuild> pending_;
    bool pendingByLoad_ = false;
    std::shared_ptr<NavScenePreparation> prepared_;  // the last activated scene's, until replaced
    std::thread::id builtOn_;
    bool builtByLoad_ = false;
};

}  // namespace nw::nav
