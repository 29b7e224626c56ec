/*
 * Fills a content rectangle with one panel per catalogue record and loads the gameplay scene on a
 * click. The panels hold pointers to the records, and a click comes back through LevelUI to
 * LevelUIClicked.
 */
#include "levels/LevelSelection.h"

#include "levels/LevelUI.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "scenes/GMSceneManager.h"
#include "scenes/SceneType.h"

namespace RAZUDIZ::LevelManagement {

void LevelSelection::Bind(nw::ClassBuilder<LevelSelection>& b) {
    b.Field("autoGenerate", &LevelSelection::autoGenerate)
        .Field("content", &LevelSelection::content)
        .Field("levelUITemplate", &LevelSelection::levelUITemplate)
        .Field("levelsData", &LevelSelection::levelsData)
        .Method("AutoGenerateLevelSelectionButtons", &LevelSelection::AutoGenerateLevelSelectionButtons);
}
NW_REGISTER(LevelSelection)

void LevelSelection::Awake() {
    if (autoGenerate) AutoGenerateLevelSelectionButtons();
}

void LevelSelection::Initialize() {
    if (autoGenerate) AutoGenerateLevelSelectionButtons();
}

// Adds a full set of panels on every call and removes none, so a second call shows each level
// twice.
void LevelSelection::AutoGenerateLevelSelectionButtons() {
    if (!levelsData || !levelUITemplate) {
        nw::Log::Error("LevelSelection on \"{}\": no catalogue or panel template set", sceneObject()->name());
        return;
    }
    nw::Transform* parent = content.Get();
    // The loop variable must stay a reference: the panel keeps its address, and the address of a
    // copy would dangle after the iteration.
    for (LevelData& record : levelsData->levels) {
        nw::SceneObject* copy = nw::Objects::Instantiate(*levelUITemplate, parent);
        if (!copy) continue;
        if (auto* panel = copy->GetComponent<LevelUI>()) panel->SetLevelUIData(&record);
    }
}

void LevelSelection::LevelUIClicked(LevelData*) {
    if (auto* manager = GMSceneManager::Instance()) manager->LoadScene(static_cast<int>(SceneType::Gameplay));
}

}  // namespace RAZUDIZ::LevelManagement
