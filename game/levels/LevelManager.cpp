/*
 * Builds the catalogue's current level in the scene and passes its life cycle on as events. Awake
 * clears levels left under the manager, copies the current record's template, hands the record to
 * the panels and may then start the level. The later steps fire events or load a scene. The play
 * position lives in the shared catalogue, so moving to another level changes the index there and
 * shows when a newly loaded scene runs Awake.
 */
#include "levels/LevelManager.h"

#include "levels/Gameconstent.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/Time.h"
#include "nw/Transform.h"
#include "scenes/GMSceneManager.h"
#include "scenes/SceneType.h"

#include <functional>
#include <vector>

namespace RAZUDIZ::LevelManagement {

void LevelManager::Bind(nw::ClassBuilder<LevelManager>& b) {
    b.Field("levelsData", &LevelManager::levelsData)
        .Field("triggerStartOnAwake", &LevelManager::triggerStartOnAwake)
        .Field("onLevelStart", &LevelManager::onLevelStart)
        .Field("onLevelFinished", &LevelManager::onLevelFinished)
        .Field("onLevelFailed", &LevelManager::onLevelFailed)
        .Field("levelStartUI", &LevelManager::levelStartUI)
        .Field("levelFailedUI", &LevelManager::levelFailedUI)
        .Field("levelFinishedUI", &LevelManager::levelFinishedUI)
        .Field("currentLevel", &LevelManager::currentLevel)
        .Method<int>("SetCurrentLevelIndex", &LevelManager::SetCurrentLevelIndex)
        .Method("StartLevel", &LevelManager::StartLevel)
        .Method("FinishLevel", &LevelManager::FinishLevel)
        .Method("LevelFailed", &LevelManager::LevelFailed)
        .Method("RestartLevel", &LevelManager::RestartLevel)
        .Method("LoadNextLevel", &LevelManager::LoadNextLevel)
        .Method("DestroyAllLevels", &LevelManager::DestroyAllLevels);
}
NW_REGISTER(LevelManager)

LevelData* LevelManager::CurrentRecord() {
    if (!levelsData) {
        nw::Log::Error("LevelManager on \"{}\": no level catalogue set", sceneObject()->name());
        return nullptr;
    }
    // Checked here because CurrentLevel throws on a bad index. An empty catalogue can hold -1,
    // which the first test catches; with 40 levels, 0 to 39 pass.
    int index = levelsData->CurrentLevelIndex();
    if (index < 0 || index >= static_cast<int>(levelsData->levels.size())) {
        nw::Log::Error("{}: no level at index {} ({} levels)", levelsData->path(), index, levelsData->levels.size());
        return nullptr;
    }
    // Points into the catalogue's vector, so the pointer holds only until that list is resized.
    return &levelsData->CurrentLevel();
}

void LevelManager::Awake() {
    DestroyAllLevels();
    LevelData* record = CurrentRecord();
    if (!record) return;
    if (nw::Template* levelTemplate = record->LevelTemplate()) {
        nw::SceneObject* copy = nw::Objects::Instantiate(*levelTemplate);
        // Only the copy's root is searched, so a Level on a child object counts as missing and
        // currentLevel stays null.
        currentLevel = copy ? copy->GetComponent<Level>() : nullptr;
        if (!currentLevel) nw::Log::Error("Level template \"{}\" has no Level on its root", levelTemplate->path());
    } else {
        nw::Log::Error("{}: level {} has no template", levelsData->path(), levelsData->CurrentLevelIndex());
    }
    // Only filled while still 0: a later scene keeps the number LoadNextLevel gave it.
    if (Gameconstent::currentLevelNo == 0) Gameconstent::currentLevelNo = levelsData->CurrentLevelIndex();
    // Unset panels are skipped; the others all show the same record.
    for (LevelUI* panel : {levelStartUI.Get(), levelFailedUI.Get(), levelFinishedUI.Get()})
        if (panel) panel->SetLevelUIData(record);
    // Comes last, so that start listeners find currentLevel assigned and the panels filled. The
    // call is virtual: a derived manager's own StartLevel runs.
    if (triggerStartOnAwake) StartLevel();
}

// Changes the catalogue only. The level already in the scene stays until another Awake reads the
// index.
void LevelManager::SetCurrentLevelIndex(int index) {
    if (levelsData) levelsData->SetCurrentLevelIndex(index);
}

void LevelManager::StartLevel() {
    onLevelStart.Invoke();
    if (currentLevel) currentLevel->StartLevel();
    nw::Time::SetTimeScale(0);
}

void LevelManager::FinishLevel() { onLevelFinished.Invoke(); }

void LevelManager::LevelFailed() { onLevelFailed.Invoke(); }

// The index is left alone, so the reloaded scene builds the same level again.
void LevelManager::RestartLevel() {
    if (auto* scenes = GMSceneManager::Instance()) scenes->LoadScene(scenes->GetCurrentSceneIndex());
}

void LevelManager::LoadNextLevel() {
    if (!levelsData) return;
    // The catalogue clamps the result: from index 39 of 40 levels, 40 becomes 39, and the last
    // level stays current.
    levelsData->SetCurrentLevelIndex(levelsData->CurrentLevelIndex() + 1);
    if (LevelData* record = CurrentRecord()) record->isUnlocked = true;
    if (auto* scenes = GMSceneManager::Instance()) scenes->LoadScene(static_cast<int>(SceneType::MainMenu));
}

void LevelManager::DestroyAllLevels() {
    // Walked by each object's own flag from the (active) manager down: during the scene's
    // creation the children are not marked active in the hierarchy yet when this runs.
    std::vector<nw::SceneObject*> found;
    // A std::function, since the lambda has to call itself. An inactive object ends its whole
    // branch, so levels below it are kept.
    std::function<void(nw::Transform&)> walk = [&](nw::Transform& t) {
        nw::SceneObject* obj = t.sceneObject();
        if (!obj->activeSelf() || obj->IsDestroyed()) return;
        if (obj->GetComponent<Level>()) found.push_back(obj);
        for (nw::Transform* child : t.children()) walk(*child);
    };
    walk(transform());
    // Destroyed only after the walk, so no child list changes while it is being read.
    for (nw::SceneObject* obj : found) nw::Objects::Destroy(obj);
}

}  // namespace RAZUDIZ::LevelManagement
