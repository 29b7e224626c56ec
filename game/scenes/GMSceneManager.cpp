/*
 * Loads scenes in the background behind a loading screen with a progress bar. Both LoadScene forms
 * end in LoadSceneRoutine, which holds the new scene back and advances once per frame until the
 * load is done and the bar is nearly full. The bar either eases towards full at a set speed or
 * shows the real progress. isLoading_ is true while this goes on.
 */
#include "scenes/GMSceneManager.h"

#include "nw/Log.h"
#include "nw/Mathf.h"
#include "nw/Scenes.h"
#include "nw/Time.h"

namespace RAZUDIZ::LevelManagement {

void GMSceneManager::Bind(nw::ClassBuilder<GMSceneManager>& b) {
    b.Field("progressBar", &GMSceneManager::progressBar)
        .Field("loadingScreen", &GMSceneManager::loadingScreen)
        .Field("useConsistentLoadingSpeed", &GMSceneManager::useConsistentLoadingSpeed)
        .Field("consistentLoadingSpeed", &GMSceneManager::consistentLoadingSpeed)
        .Property("IsLoading", &GMSceneManager::IsLoading)
        .Method("GetCurrentSceneIndex", &GMSceneManager::GetCurrentSceneIndex)
        .Method<int>("LoadScene", &GMSceneManager::LoadScene)
        .Method<std::string>("LoadScene", &GMSceneManager::LoadScene);
}
NW_REGISTER(GMSceneManager)

int GMSceneManager::GetCurrentSceneIndex() { return nw::SceneManagement::GetActiveScene().buildIndex; }

void GMSceneManager::LoadScene(int sceneBuildIndex) {
    // A request made during a load is dropped, not queued.
    if (isLoading_) return;
    StartRoutine(LoadSceneRoutine(sceneBuildIndex));
}

void GMSceneManager::LoadScene(std::string sceneName) {
    int index = nw::SceneManagement::GetBuildIndexByName(sceneName);
    if (index < 0) {
        nw::Log::Error("Scene \"{}\" is not in the scene list", sceneName);
        return;
    }
    // The name form goes through the index form, so the busy test above covers both.
    LoadScene(index);
}

nw::Routine GMSceneManager::LoadSceneRoutine(int sceneBuildIndex) {
    auto op = nw::SceneManagement::LoadSceneAsync(sceneBuildIndex);
    if (!op) co_return;  // not in the scene list (already logged): stay idle so later loads run
    isLoading_ = true;
    if (loadingScreen) loadingScreen->SetActive(true);
    if (progressBar) progressBar->SetFillAmount(0);
    // Held back from the start, or a quick load could switch scenes before the bar has moved.
    op->SetAllowSceneActivation(false);
    float fill = 0;
    for (;;) {
        // The bar itself carries the fill between frames; without one, the local value does.
        if (progressBar) fill = progressBar->fillAmount();
        // Both must hold: a finished load waits for the bar, and a full bar waits for the load.
        if (op->isDone() && fill > 0.98f) {
            isLoading_ = false;
            op->SetAllowSceneActivation(true);
            if (loadingScreen) loadingScreen->SetActive(false);
            co_return;
        }
        if (useConsistentLoadingSpeed) {
            // Each frame covers a share of what is left. With a share of 0.1, the fill goes 0,
            // 0.1, 0.19, so it slows down near 1, and 0.98 is taken as full.
            fill = nw::Mathf::Lerp(fill, 1, consistentLoadingSpeed * nw::Time::deltaTime());
            op->SetAllowSceneActivation(fill >= 0.98f);
        } else {
            fill = op->progress();
            op->SetAllowSceneActivation(true);
        }
        if (progressBar) progressBar->SetFillAmount(fill);
        co_await nw::NextFrame{};
    }
}

}  // namespace RAZUDIZ::LevelManagement
