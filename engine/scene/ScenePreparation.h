#pragma once
// Work a service does for a scene while it loads, off the main thread: it reads the parsed files of
// the scene (and of the templates it names), never live objects, so it may run before any of the
// scene's objects exist.
#include "engine/reflect/Codecs.h"

#include <future>
#include <map>
#include <memory>
#include <vector>

namespace nw {

class FrameService;

// The parsed files a scene load brings in: the scene itself and every template it names, directly
// or through the data assets it names, each once; of a data asset, only the templates it opens at
// this load (Asset::TemplatesInPlay).
struct SceneFiles {
    std::shared_ptr<const Json> scene;
    std::vector<std::shared_ptr<const Json>> templates;
};

// Data assets (by content path) that open only some of the templates they name, and which.
using TemplatesInPlay = std::map<std::string, std::vector<std::string>>;

class ScenePreparation {
public:
    virtual ~ScenePreparation() = default;
    // Worker thread, before Run and while the scene itself is still being checked: a template the
    // load's data assets open (the catalogue's current level), checked, so work on it can start
    // early. Run still gets it among the files if the scene names it. At most once per file.
    virtual void TemplateChecked(const std::shared_ptr<const Json>& /*file*/) {}
    // Worker thread, once the files are checked.
    virtual void Run(const SceneFiles& files) = 0;

    // Whether Run has returned (a background load runs it before activation; a direct load starts
    // it as the objects are built, so it may still be running once the scene is alive).
    bool Finished() const {
        return !running_.valid() || running_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Blocks until Run has returned.
    void Wait() const {
        if (running_.valid()) running_.wait();
    }

private:
    friend class SceneStreamer;
    std::shared_future<void> running_;  // empty when Run ran on the load's own worker
};

// A service's work for one load.
struct PreparedWork {
    FrameService* service;
    std::shared_ptr<ScenePreparation> work;
};

}  // namespace nw
