#pragma once
// The toolkit's plain scene manager: a loading screen with an image-fill bar that holds the new
// scene back until the bar is nearly full. The game's own levels go through RirodSceneManager.
#include "nw/Component.h"
#include "nw/Routine.h"
#include "nw/SceneObject.h"
#include "nw/UI.h"
#include "scenes/Singleton.h"

#include <string>

namespace RAZUDIZ::LevelManagement {

class GMSceneManager : public RAZUDIZ::Core::Singleton<GMSceneManager> {
    NW_COMPONENT(GMSceneManager, RAZUDIZ::Core::Singleton<GMSceneManager>)
public:
    static void Bind(nw::ClassBuilder<GMSceneManager>& b);

    nw::Ref<nw::Image> progressBar;
    nw::Ref<nw::SceneObject> loadingScreen;
    bool useConsistentLoadingSpeed = false;
    float consistentLoadingSpeed = 5;

    bool IsLoading() const { return isLoading_; }

    int GetCurrentSceneIndex();
    // Ignored while a load runs.
    void LoadScene(int sceneBuildIndex);
    void LoadScene(std::string sceneName);

protected:
    virtual nw::Routine LoadSceneRoutine(int sceneBuildIndex);
    void SetIsLoading(bool loading) { isLoading_ = loading; }

private:
    bool isLoading_ = false;
};

}  // namespace RAZUDIZ::LevelManagement
