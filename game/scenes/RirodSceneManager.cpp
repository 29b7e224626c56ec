/*
 * Runs loads as coroutines that advance one step per frame: one brings in another scene, the other
 * swaps two object lists in place. Both show the loading screen, raise the start event, move the
 * bar past 0.98, raise the finish event and hide the screen. They share isLoading_, loadingTime
 * and the bar, and each resets them on entry. Code elsewhere follows a load through IsLoading and
 * the two events.
 */
#include "scenes/RirodSceneManager.h"

#include "nw/Log.h"
#include "nw/Mathf.h"
#include "nw/Scenes.h"
#include "nw/Time.h"

// LoadScene is bound under one name for three signatures; the cast picks the overload without
// parameters, since the bare name would be ambiguous.
void RirodSceneManager::Bind(nw::ClassBuilder<RirodSceneManager>& b) {
    b.Field("isFakeLoading", &RirodSceneManager::isFakeLoading)
        .Field("loggingEnabled", &RirodSceneManager::loggingEnabled)
        .Field("sceneToLoad", &RirodSceneManager::sceneToLoad)
        .Field("objsToLoad", &RirodSceneManager::objsToLoad)
        .Field("objsToDeLoad", &RirodSceneManager::objsToDeLoad)
        .Field("progressBar", &RirodSceneManager::progressBar)
        .Field("loadingScreen", &RirodSceneManager::loadingScreen)
        .Field("useConsistentLoadingSpeed", &RirodSceneManager::useConsistentLoadingSpeed)
        .Field("consistentLoadingSpeed", &RirodSceneManager::consistentLoadingSpeed)
        .Field("onLoadingStart", &RirodSceneManager::onLoadingStart)
        .Field("onLoadingFinished", &RirodSceneManager::onLoadingFinished)
        .Property("IsLoading", &RirodSceneManager::IsLoading)
        .Field("loadingTime", &RirodSceneManager::loadingTime)
        .Method("GetCurrentSceneIndex", &RirodSceneManager::GetCurrentSceneIndex)
        .Method("LoadScene", static_cast<void (RirodSceneManager::*)()>(&RirodSceneManager::LoadScene))
        .Method<int>("LoadScene", &RirodSceneManager::LoadScene)
        .Method<std::string>("LoadScene", &RirodSceneManager::LoadScene)
        .Method<bool>("ShowLoadingScreen", &RirodSceneManager::ShowLoadingScreen)
        .Method<std::vector<nw::Ref<nw::SceneObject>>>("SetObjsToLoad", &RirodSceneManager::SetObjsToLoad)
        .Method<std::vector<nw::Ref<nw::SceneObject>>>("SetObjsToDeload", &RirodSceneManager::SetObjsToDeload)
        .Method("LoadObjects", &RirodSceneManager::LoadObjects);
}
NW_REGISTER(RirodSceneManager)

void RirodSceneManager::OnEnable() { nw::Log::SetEnabled(loggingEnabled); }

int RirodSceneManager::GetCurrentSceneIndex() { return nw::SceneManagement::GetActiveScene().buildIndex; }

void RirodSceneManager::LoadScene() { LoadScene(sceneToLoad); }

void RirodSceneManager::LoadScene(int sceneBuildIndex) {
    if (isLoading_) return;
    StartRoutine(LoadSceneRoutine(sceneBuildIndex));
}

void RirodSceneManager::LoadScene(std::string sceneName) {
    int index = nw::SceneManagement::GetBuildIndexByName(sceneName);
    // A negative index means the name is unknown. Returning before any routine starts leaves the
    // screen, the bar and isLoading_ untouched.
    if (index < 0) {
        nw::Log::Error("Scene \"{}\" is not in the scene list", sceneName);
        return;
    }
    LoadScene(index);
}

void RirodSceneManager::ShowLoadingScreen(bool active) {
    if (loadingScreen) loadingScreen->SetActive(active);
}

void RirodSceneManager::SetObjsToLoad(std::vector<nw::Ref<nw::SceneObject>> list) { objsToLoad = std::move(list); }

void RirodSceneManager::SetObjsToDeload(std::vector<nw::Ref<nw::SceneObject>> list) {
    objsToDeLoad = std::move(list);
}

void RirodSceneManager::LoadObjects() { StartRoutine(LoadObjsRoutine()); }

// The loops test this value to decide when to end, so the fallback lets a load finish even when no
// slider is assigned.
float RirodSceneManager::BarValue() const { return progressBar ? progressBar->value() : barFallback_; }

void RirodSceneManager::SetBar(float value) {
    // Stored even when a slider exists, so BarValue can carry on from the last value if the slider
    // reference goes empty during a load.
    barFallback_ = value;
    if (progressBar) progressBar->SetValue(value);
}

void RirodSceneManager::FinishSceneLoad() {
    // The flag drops before the event, so listeners already read IsLoading() as false.
    isLoading_ = false;
    onLoadingFinished.Invoke();
    nw::Time::SetTimeScale(1);
    if (loadingScreen) loadingScreen->SetActive(false);
}

nw::Routine RirodSceneManager::LoadSceneRoutine(int sceneBuildIndex) {
    loadingTime = 0;
    // Must come before the screen is activated: LoadingScreenContent checks IsLoading() as it is
    // enabled, and with the flag still false it would fire onShown and request a second load.
    isLoading_ = true;
    if (loadingScreen) loadingScreen->SetActive(true);
    onLoadingStart.Invoke();
    SetBar(0);
    auto op = nw::SceneManagement::LoadSceneAsync(sceneBuildIndex);
    if (!op) {
        // Not in the scene list (already logged). Ending here keeps the manager usable: a load
        // left running forever would drop every later request.
        FinishSceneLoad();
        co_return;
    }
    // Holds the loaded scene back; otherwise it could replace this one before the bar has been
    // seen to fill.
    op->SetAllowSceneActivation(false);
    for (;;) {
        // Both conditions are needed: a full bar does not mean the scene is in, and a finished
        // operation may be ahead of the bar.
        if (op->isDone() && BarValue() > 0.98f) break;
        if (useConsistentLoadingSpeed) {
            // Per step, not per second: the bar eases towards full over about 1 / speed frames.
            loadingTime += consistentLoadingSpeed;
            // The step grows each frame and applies to what is left of the bar. At speed 0.1 the
            // values run 0.1, 0.28, 0.496 and so on, passing 0.98 on the seventh step.
            SetBar(nw::Mathf::Lerp(BarValue(), 1, loadingTime));
            op->SetAllowSceneActivation(BarValue() >= 0.98f);
        } else {
            // Here the bar mirrors the operation's own progress, and activation is allowed from
            // the first pass.
            SetBar(op->progress());
            op->SetAllowSceneActivation(true);
        }
        co_await nw::NextFrame{};
    }
    isLoading_ = false;
    onLoadingFinished.Invoke();
    op->SetAllowSceneActivation(true);
    // A load requested while the game was paused must not leave the new scene frozen.
    nw::Time::SetTimeScale(1);
    if (loadingScreen) loadingScreen->SetActive(false);
}

nw::Routine RirodSceneManager::LoadObjsRoutine() {
    loadingTime = 0;
    isLoading_ = true;
    if (loadingScreen) loadingScreen->SetActive(true);
    SetBar(0);
    onLoadingStart.Invoke();
    // Outgoing objects go off behind the screen before the bar moves, and incoming ones come on
    // only after the loop. Empty references in either list are skipped.
    for (auto& obj : objsToDeLoad)
        if (obj) obj->SetActive(false);
    // The staged load always fills at the steady rate.
    while (isLoading_) {
        loadingTime += consistentLoadingSpeed;
        SetBar(nw::Mathf::Lerp(BarValue(), 1, loadingTime));
        // The flag is also the loop condition, so it already reads false during the last frame's
        // wait, before objsToLoad are switched on.
        isLoading_ = BarValue() <= 0.98f;
        co_await nw::NextFrame{};
    }
    for (auto& obj : objsToLoad)
        if (obj) obj->SetActive(true);
    isLoading_ = false;
    // Unlike a scene load, the staged load leaves the time scale as it was.
    onLoadingFinished.Invoke();
    if (loadingScreen) loadingScreen->SetActive(false);
}
