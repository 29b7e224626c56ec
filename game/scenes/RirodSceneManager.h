#pragma once
// The game's scene manager. Every scene change goes through it: a loading screen with a slider
// bar, the new scene loaded in the background and activated only once the bar is nearly full,
// and a staged load that swaps two lists of objects inside the current scene.
//
// Requesters fill sceneToLoad / isFakeLoading and call ShowLoadingScreen(true); the loading
// screen's content then calls RirodSceneLoader.Load, which starts the actual load.
#include "nw/Component.h"
#include "nw/EventList.h"
#include "nw/Routine.h"
#include "nw/SceneObject.h"
#include "nw/UI.h"
#include "scenes/Singleton.h"

#include <string>
#include <vector>

class RirodSceneManager : public RAZUDIZ::Core::Singleton<RirodSceneManager> {
    NW_COMPONENT(RirodSceneManager, RAZUDIZ::Core::Singleton<RirodSceneManager>)
public:
    static void Bind(nw::ClassBuilder<RirodSceneManager>& b);

    bool isFakeLoading = false;
    bool loggingEnabled = false;
    int sceneToLoad = 1;
    std::vector<nw::Ref<nw::SceneObject>> objsToLoad;
    std::vector<nw::Ref<nw::SceneObject>> objsToDeLoad;
    nw::Ref<nw::Slider> progressBar;
    nw::Ref<nw::SceneObject> loadingScreen;
    bool useConsistentLoadingSpeed = false;
    float consistentLoadingSpeed = 5;
    nw::EventList<> onLoadingStart;
    nw::EventList<> onLoadingFinished;
    float loadingTime = 0;

    bool IsLoading() const { return isLoading_; }

    int GetCurrentSceneIndex();
    void LoadScene();
    // A request made while a load runs is dropped, not queued.
    void LoadScene(int sceneBuildIndex);
    void LoadScene(std::string sceneName);
    // Shows or hides the screen only; its content starts the load.
    virtual void ShowLoadingScreen(bool active);
    void SetObjsToLoad(std::vector<nw::Ref<nw::SceneObject>> list);
    void SetObjsToDeload(std::vector<nw::Ref<nw::SceneObject>> list);
    // The staged load; runs whether or not another load is under way.
    void LoadObjects();

    void OnEnable() override;

protected:
    virtual nw::Routine LoadSceneRoutine(int sceneBuildIndex);
    virtual nw::Routine LoadObjsRoutine();
    void SetIsLoading(bool loading) { isLoading_ = loading; }

private:
    float BarValue() const;
    void SetBar(float value);
    void FinishSceneLoad();

    bool isLoading_ = false;
    float barFallback_ = 0;  // the bar's value when the scene data gives no slider
};
