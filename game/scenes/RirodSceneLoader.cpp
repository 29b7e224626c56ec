/*
 * Relays calls bound in scene data to the persistent manager and keeps no load state of its own.
 * SetObjs, SetLoadSceneIndex and SetFakeLoadingStatus write into the manager, and Load then acts
 * on what it finds there, so they have to run before it. RestartScene and LoadNextScene work from
 * the active scene's index and ignore the stored one.
 */
#include "scenes/RirodSceneLoader.h"

#include "scenes/RirodSceneManager.h"

void RirodSceneLoader::Bind(nw::ClassBuilder<RirodSceneLoader>& b) {
    b.Field("objsToLoad", &RirodSceneLoader::objsToLoad)
        .Field("objsToDeLoad", &RirodSceneLoader::objsToDeLoad)
        .Method<bool>("SetFakeLoadingStatus", &RirodSceneLoader::SetFakeLoadingStatus)
        .Method("SetObjs", &RirodSceneLoader::SetObjs)
        .Method<bool>("ShowLoadingScreen", &RirodSceneLoader::ShowLoadingScreen)
        .Method<int>("SetLoadSceneIndex", &RirodSceneLoader::SetLoadSceneIndex)
        .Method("Load", &RirodSceneLoader::Load)
        .Method("LoadObjects", &RirodSceneLoader::LoadObjects)
        .Method("RestartScene", &RirodSceneLoader::RestartScene)
        .Method("LoadNextScene", &RirodSceneLoader::LoadNextScene);
}
NW_REGISTER(RirodSceneLoader)

// Each operation looks the manager up at the moment of use; without one (already logged by
// Instance) the call does nothing.

void RirodSceneLoader::SetFakeLoadingStatus(bool active) {
    if (auto* m = RirodSceneManager::Instance()) m->isFakeLoading = active;
}

// Both lists replace the manager's own outright, so an empty list here clears whatever an earlier
// loader left behind.
void RirodSceneLoader::SetObjs() {
    if (auto* m = RirodSceneManager::Instance()) {
        m->objsToLoad = objsToLoad;
        m->objsToDeLoad = objsToDeLoad;
    }
}

void RirodSceneLoader::ShowLoadingScreen(bool active) {
    if (auto* m = RirodSceneManager::Instance()) m->ShowLoadingScreen(active);
}

void RirodSceneLoader::SetLoadSceneIndex(int index) {
    if (auto* m = RirodSceneManager::Instance()) m->sceneToLoad = index;
}

void RirodSceneLoader::Load() {
    auto* m = RirodSceneManager::Instance();
    if (!m) return;
    // The manager's flag picks the path: the staged swap uses the manager's lists, not this
    // component's, unless SetObjs has copied them over.
    if (m->isFakeLoading) LoadObjects();
    else m->LoadScene(m->sceneToLoad);
}

void RirodSceneLoader::LoadObjects() {
    if (auto* m = RirodSceneManager::Instance()) m->LoadObjects();
}

void RirodSceneLoader::RestartScene() {
    if (auto* m = RirodSceneManager::Instance()) m->LoadScene(m->GetCurrentSceneIndex());
}

void RirodSceneLoader::LoadNextScene() {
    // With scene 3 active this asks for 4. An index outside the scene list yields no load
    // operation, and the manager then just finishes and hides its screen.
    if (auto* m = RirodSceneManager::Instance()) m->LoadScene(m->GetCurrentSceneIndex() + 1);
}
