#pragma once
// The navigation service: the level's mesh, built from the enabled NavMeshSurfaces, and the agent
// step that walks every enabled agent along its path after the frame's routines and delayed calls.
//
// After the surfaces change, the mesh is built on a worker thread from the end of that frame (so a
// scene's surfaces, enabled when it activates, build between frames), or on the main thread at
// the first use if that comes sooner. Any use waits for a build under way.
#include "engine/core/Engine.h"
#include "platform/NavAgent.h"

#include <cstdint>
#include <future>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace nw::nav {

class NavigationService final : public FrameService {
public:
    // The current engine's service; null when no engine runs.
    static NavigationService* Current();
    ~NavigationService() override;

    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    void AddSurface(NavMeshSurface* surface);
    void RemoveSurface(NavMeshSurface* surface);
    void MarkDirty() { dirty_ = true; }

    // The mesh of the enabled surfaces, rebuilt first if they changed; null when there is none.
    const NavMesh* Mesh();
    // Bumped on every rebuild, so agents know to find the mesh again.
    uint32_t generation() const { return generation_; }
    const std::string& lastBuildError() const { return lastError_; }
    size_t agentCount() const { return agents_.size(); }

    void AfterUpdate() override;
    void EndOfFrame() override;
    // Moves every agent by dt seconds (the frame step uses the scaled frame time).
    void StepAgents(float dt);

private:
    struct BuildJob {
        NavGeometry geometry;
        NavMeshBuildSettings settings;
        std::string where;  // the surfaces, for the error line
    };
    struct BuildResult {
        std::unique_ptr<NavMesh> mesh;
        std::string error, where;
    };
    // Gathers the surfaces' geometry (main thread); nothing when there is nothing to build.
    std::optional<BuildJob> Prepare();
    static BuildResult Build(BuildJob job);  // any thread
    void Finish(BuildResult result);

    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshSurface*> surfaces_;
    std::unique_ptr<NavMesh> mesh_;
    bool dirty_ = false;
    uint32_t generation_ = 1;
    std::string lastError_;
    std::future<BuildResult> pending_;
};

}  // namespace nw::nav
