/*
 * Shows stored progress on the level buttons and starts the level that is picked. LoadLevelData
 * first brings the saved flags into the shared records, then gives each button its record and
 * index. SetCurrentLevelIndex stores the choice in the catalogue, where the gameplay scene's level
 * manager finds it, and asks for the loading screen.
 */
#include "menus/RirodLevelSelection.h"

#include "levels/RirodLevelManager.h"
#include "persistence/GMPlayerPrefs.h"
#include "nw/Log.h"
#include "nw/SceneObject.h"
#include "scenes/RirodSceneManager.h"
#include "scenes/SceneType.h"

using RAZUDIZ::DataManagement::GMPlayerPrefs;
using RAZUDIZ::LevelManagement::SceneType;

void RirodLevelSelection::Bind(nw::ClassBuilder<RirodLevelSelection>& b) {
    b.Field("levelsData", &RirodLevelSelection::levelsData)
        .Field("levelsUI", &RirodLevelSelection::levelsUI)
        .Property("LevelsData", &RirodLevelSelection::LevelsDataRef)
        .Method("LoadLevelData", &RirodLevelSelection::LoadLevelData)
        .Method<int>("SetCurrentLevelIndex", &RirodLevelSelection::SetCurrentLevelIndex);
}
NW_REGISTER(RirodLevelSelection)

void RirodLevelSelection::Awake() { LoadLevelData(); }

// Repeats the load from Awake, so flags saved while the screen was disabled appear when it
// returns.
void RirodLevelSelection::OnEnable() { LoadLevelData(); }

void RirodLevelSelection::LoadLevelData() {
    if (!levelsData) {
        nw::Log::Error("RirodLevelSelection on \"{}\": no catalogue set", sceneObject()->Path());
        return;
    }
    auto& records = levelsData->levels;
    const int count = static_cast<int>(records.size());
    // The same entries the level manager writes.
    for (int i = 0; i < count; ++i) {
        const std::string unlocked = RirodLevelManager::UnlockedKey(i);
        const std::string completed = RirodLevelManager::CompletedKey(i);
        // Without a stored entry the record keeps the flag it already has.
        if (GMPlayerPrefs::HasBool(unlocked)) records[static_cast<size_t>(i)].isUnlocked = GMPlayerPrefs::LoadBool(unlocked);
        if (GMPlayerPrefs::HasBool(completed))
            records[static_cast<size_t>(i)].hasCompleted = GMPlayerPrefs::LoadBool(completed);
    }
    // A screen with fewer buttons than levels is a fault of the scene data: the records without a
    // button are named once and skipped.
    if (static_cast<int>(levelsUI.size()) < count)
        nw::Log::Error("RirodLevelSelection on \"{}\": {} buttons for {} levels", sceneObject()->Path(),
                       levelsUI.size(), count);
    // Stops at the shorter list: 40 records with 38 buttons fill buttons 0 to 37.
    for (int i = 0; i < count && i < static_cast<int>(levelsUI.size()); ++i) {
        RirodLevelUI* button = levelsUI[static_cast<size_t>(i)].Get();
        if (!button) {
            nw::Log::Error("RirodLevelSelection on \"{}\": levelsUI entry {} is empty", sceneObject()->Path(), i);
            // A gap does not shift the rest: button 5 still gets record 5 when entry 4 is empty.
            continue;
        }
        // Passes a pointer into the catalogue's vector, so the list must not be resized while
        // buttons hold it.
        button->SetLevelData(&records[static_cast<size_t>(i)], i);
        button->UpdateUI();
    }
}

void RirodLevelSelection::SetCurrentLevelIndex(int index) {
    if (!levelsData) {
        nw::Log::Error("RirodLevelSelection on \"{}\": no catalogue set", sceneObject()->Path());
        return;
    }
    // Set before the load is requested, since the next scene's manager builds whatever index it
    // finds. Clamped by the catalogue: 50 in a list of 40 selects 39.
    levelsData->SetCurrentLevelIndex(index);
    if (auto* scenes = RirodSceneManager::Instance()) {
        scenes->isFakeLoading = false;
        scenes->sceneToLoad = static_cast<int>(SceneType::Gameplay);
        scenes->ShowLoadingScreen(true);
    }
}
