#pragma once
// Placed in scenes so their controls and events can reach the one RirodSceneManager, which lives
// in the persistent scene and cannot be referenced from scene data directly.
#include "nw/Component.h"
#include "nw/SceneObject.h"

#include <vector>

class RirodSceneLoader : public nw::Component {
    NW_COMPONENT(RirodSceneLoader, nw::Component)
public:
    static void Bind(nw::ClassBuilder<RirodSceneLoader>& b);

    std::vector<nw::Ref<nw::SceneObject>> objsToLoad;
    std::vector<nw::Ref<nw::SceneObject>> objsToDeLoad;

    void SetFakeLoadingStatus(bool active);
    void SetObjs();
    void ShowLoadingScreen(bool active);
    void SetLoadSceneIndex(int index);
    // The loading screen's content calls this once it is up: the staged load or the scene load.
    void Load();
    void LoadObjects();
    void RestartScene();
    void LoadNextScene();
};
