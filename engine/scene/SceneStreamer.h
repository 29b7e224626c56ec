#pragma once
// Scene streaming: direct loads (now, or at the end of the frame when asked inside one), background
// loads, and their activation, which replaces the loaded scenes on the main thread.
//
// A load reads and checks the scene file (and everything it names) before it touches the loaded
// scenes, so one that fails leaves them as they were. As a load starts, each service may hand over
// work on the parsed files (a nav mesh build, say): a background load runs it on its worker before
// the scene is let in; a direct load starts it on a worker at once, while the objects are built.
#include "engine/scene/LoadOperation.h"

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace nw {

class Engine;

class SceneStreamer {
public:
    explicit SceneStreamer(Engine& engine);
    // Waits for the workers still running.
    ~SceneStreamer();
    SceneStreamer(const SceneStreamer&) = delete;
    SceneStreamer& operator=(const SceneStreamer&) = delete;

    // Loads a scene of the list now, replacing the loaded scenes. False with `error` set (nothing
    // changed) when the file does not load.
    bool LoadNow(int buildIndex, std::string* error);
    // Loads now between frames; inside a frame or an activation, at the end of the frame; inside
    // an engine handler scope, when the scope closes.
    bool Request(int buildIndex);
    std::shared_ptr<LoadOperation> LoadAsync(int buildIndex);

    // End of frame: activates the background loads that are ready and allowed, then a direct load
    // asked for during the frame.
    void ActivatePending();
    // The direct load asked for while loads had to wait, if any.
    void CarryOutRequested();

private:
    using Prepared = PreparedWork;
    std::vector<Prepared> AskServices();
    // Replaces the loaded scenes with the checked scene `file`, then tells the services.
    bool Activate(int buildIndex, std::vector<Prepared> prepared, std::string* error);
    void FinishBackgroundLoads();
    void Fail(const std::string& error);

    Engine& engine_;
    std::vector<std::shared_ptr<LoadOperation>> loads_;
    std::vector<std::future<void>> directWork_;  // direct loads' preparation, until it is over
    int pendingDirect_ = -1;
};

}  // namespace nw
