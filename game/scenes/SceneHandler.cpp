/*
 * Offers two separate coroutine jobs: loading a scene behind a progress image, and switching on an
 * object behind a panel shown for a set time. Scene names are turned into indices first, so both
 * LoadScene overloads end in the same routine. No flag links the jobs, but both touch
 * loadingPanel: a scene load turns it on and an object load turns it off.
 */
#include "scenes/SceneHandler.h"

#include "nw/Log.h"
#include "nw/Scenes.h"

void SceneHandler::Bind(nw::ClassBuilder<SceneHandler>& b) {
    b.Field("loadingItem", &SceneHandler::loadingItem)
        .Field("loadingPanel", &SceneHandler::loadingPanel)
        .Field("fakedLoadingPanel", &SceneHandler::fakedLoadingPanel)
        .Field("fakedLoadingPanelDuration", &SceneHandler::fakedLoadingPanelDuration)
        .Method("GetCurrentSceneIndex", &SceneHandler::GetCurrentSceneIndex)
        .Method<int>("LoadScene", &SceneHandler::LoadScene)
        .Method<std::string>("LoadScene", &SceneHandler::LoadScene)
        .Method<nw::Ref<nw::SceneObject>>("LoadObject", &SceneHandler::LoadObject);
}
NW_REGISTER(SceneHandler)

int SceneHandler::GetCurrentSceneIndex() { return nw::SceneManagement::GetActiveScene().buildIndex; }

void SceneHandler::LoadScene(int sceneBuildIndex) { StartRoutine(LoadSceneRoutine(sceneBuildIndex)); }

void SceneHandler::LoadScene(std::string sceneName) {
    int index = nw::SceneManagement::GetBuildIndexByName(sceneName);
    if (index < 0) {
        nw::Log::Error("Scene \"{}\" is not in the scene list", sceneName);
        return;
    }
    LoadScene(index);
}

void SceneHandler::LoadObject(nw::Ref<nw::SceneObject> obj) { StartRoutine(LoadObjectRoutine(obj)); }

nw::Routine SceneHandler::LoadSceneRoutine(int sceneBuildIndex) {
    if (loadingPanel) loadingPanel->SetActive(true);
    auto op = nw::SceneManagement::LoadSceneAsync(sceneBuildIndex);
    if (!op) co_return;  // not in the scene list (already logged)
    op->SetAllowSceneActivation(false);
    // The panel stays up: the new scene replaces it.
    while (!op->isDone()) {
        float fill = op->progress();
        if (loadingItem) {
            loadingItem->SetFillAmount(fill);
            // The gate below tests the amount the image reports back; without an image the raw
            // progress serves, so the load can still complete.
            fill = loadingItem->fillAmount();
        }
        // At 0.85 the scene is held for another frame, at 0.9 it is let in. The loop still runs
        // until the operation reports done.
        if (fill >= 0.9f) op->SetAllowSceneActivation(true);
        co_await nw::NextFrame{};
    }
}

// The object is taken by value, so the routine keeps its own reference across the wait. It is
// switched on before the cover goes off, which hides the change.
nw::Routine SceneHandler::LoadObjectRoutine(nw::Ref<nw::SceneObject> obj) {
    if (loadingPanel) loadingPanel->SetActive(false);
    if (fakedLoadingPanel) fakedLoadingPanel->SetActive(true);
    co_await nw::Seconds{fakedLoadingPanelDuration};
    if (obj) obj->SetActive(true);
    if (fakedLoadingPanel) fakedLoadingPanel->SetActive(false);
}
