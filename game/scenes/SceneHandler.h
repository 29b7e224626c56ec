#pragma once
// A self-contained scene loader with its own loading panel, and a timed "fake" panel that covers
// switching an object on.
#include "nw/Component.h"
#include "nw/Routine.h"
#include "nw/SceneObject.h"
#include "nw/UI.h"

#include <string>

class SceneHandler : public nw::Component {
    NW_COMPONENT(SceneHandler, nw::Component)
public:
    static void Bind(nw::ClassBuilder<SceneHandler>& b);

    nw::Ref<nw::Image> loadingItem;
    nw::Ref<nw::SceneObject> loadingPanel;
    nw::Ref<nw::SceneObject> fakedLoadingPanel;
    float fakedLoadingPanelDuration = 0;

    int GetCurrentSceneIndex();
    // No guard against a second call: each call starts its own load.
    void LoadScene(int sceneBuildIndex);
    void LoadScene(std::string sceneName);
    void LoadObject(nw::Ref<nw::SceneObject> obj);

private:
    nw::Routine LoadSceneRoutine(int sceneBuildIndex);
    nw::Routine LoadObjectRoutine(nw::Ref<nw::SceneObject> obj);
};
