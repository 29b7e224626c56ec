/*
 * Passes scene requests from bound controls to the toolkit's manager. RestartScene and
 * LoadNextScene take the active index from the manager and go through LoadScene here, which looks
 * the manager up again. With no manager the call ends after Instance has logged an error.
 */
#include "scenes/SceneLoader.h"

#include "scenes/GMSceneManager.h"

namespace RAZUDIZ::Utils::MiniComponents::LevelManagement {

using RAZUDIZ::LevelManagement::GMSceneManager;

void SceneLoader::Bind(nw::ClassBuilder<SceneLoader>& b) {
    b.Method<int>("LoadScene", &SceneLoader::LoadScene)
        .Method("RestartScene", &SceneLoader::RestartScene)
        .Method("LoadNextScene", &SceneLoader::LoadNextScene);
}
NW_REGISTER(SceneLoader)

void SceneLoader::LoadScene(int sceneBuildIndex) {
    if (auto* manager = GMSceneManager::Instance()) manager->LoadScene(sceneBuildIndex);
}

void SceneLoader::RestartScene() {
    if (auto* manager = GMSceneManager::Instance()) LoadScene(manager->GetCurrentSceneIndex());
}

void SceneLoader::LoadNextScene() {
    // With scene 2 active this asks for 3.
    if (auto* manager = GMSceneManager::Instance()) LoadScene(manager->GetCurrentSceneIndex() + 1);
}

}  // namespace RAZUDIZ::Utils::MiniComponents::LevelManagement
