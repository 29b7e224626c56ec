#pragma once
// The nav mesh of a scene being loaded, built on the loader's worker from the scene's parsed files:
// one build for the scene's own enabled surfaces and one for each template it names that holds
// some (a level copied in as the scene comes alive). Once the scene is alive the navigation
// service takes the build whose geometry is exactly that of the live surfaces, if any is.
#include "engine/nav/NavBuildJob.h"
#include "engine/scene/ScenePreparation.h"

#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace nw::nav {

class NavScenePreparation final : public ScenePreparation {
public:
    NavScenePreparation();
    ~NavScenePreparation() override;

    // Starts the build of an opened template's surfaces at once.
    void TemplateChecked(const std::shared_ptr<const Json>& file) override;
    // Reads the surfaces of every file, starts their builds (those not started early), and returns
    // once all are built.
    void Run(const SceneFiles& files) override;

    // The build made ahead for exactly this job (done or still running), once; null when there is
    // none. Waits only until Run has read the files. Main thread.
    std::shared_ptr<NavBackgroundBuild> Take(const NavBuildJob& job);

    // The jobs a file's enabled surfaces make, in the order they would come alive; nothing when
    // the file has none, or holds something this reading cannot follow (the live build decides
    // then). Any thread.
    static std::optional<NavBuildJob> SurfacesOf(const Json& file);

private:
    std::promise<void> read_;
    std::shared_future<void> readFuture_;
    std::vector<std::shared_ptr<NavBackgroundBuild>> builds_;
    // Templates seen by TemplateChecked and their builds (null: no surfaces); Run takes them over.
    // The load's worker hands them on only after TemplateChecked returned: no lock.
    std::vector<std::pair<std::shared_ptr<const Json>, std::shared_ptr<NavBackgroundBuild>>> early_;
};

}  // namespace nw::nav
