#include "world/LightManager.h"

#include "nw/SceneObject.h"

void LightManager::Bind(nw::ClassBuilder<LightManager>& b) {
    b.Property("pointLight", &LightManager::pointLight)
        .Method("SetLightLevel", &LightManager::SetLightLevel)
        .Method("EnableLight", &LightManager::EnableLight);
}
NW_REGISTER(LightManager)

// The clown sets the level from its own start, and starts run in no set order: take the light
// at creation already so it is there whichever start comes first.
void LightManager::Awake() { pointLight_ = GetComponent<nw::Light>(); }

void LightManager::Start() { pointLight_ = GetComponent<nw::Light>(); }

void LightManager::SetLightLevel(int level) {
    float intensity = 0, range = 0;
    switch (level) {
        case 0:
        case 1: intensity = 1.8f; range = 45.0f; break;
        case 2: intensity = 1.8f; range = 36.0f; break;
        case 3: intensity = 1.4f; range = 27.0f; break;
        case 4: intensity = 1.4f; range = 18.0f; break;
        default: return;
    }
    nw::Light* light = pointLight_.Get();
    if (!light) return;
    light->intensity = intensity;
    light->range = range;
}

void LightManager::EnableLight(bool active) { sceneObject()->SetActive(active); }
