/*
 * Decides whether a stored game can be continued and, if so, starts it. SavedLevelIndex reads the
 * saved game, finds the record named by levelRecord and checks its number against the catalogue;
 * Refresh and Continue both rely on its answer. Continue then sets the current level, leaves a
 * flag for LevelSaveState and opens the gameplay scene.
 */
#include "scenes/ContinueGame.h"

#include "levels/LevelsData.h"
#include "nw/FirstPersonKit.h"
#include "nw/Log.h"
#include "scenes/RirodSceneManager.h"
#include "scenes/SceneType.h"
#include "world/LevelSaveState.h"

using RAZUDIZ::LevelManagement::SceneType;

void ContinueGame::Bind(nw::ClassBuilder<ContinueGame>& b) {
    b.Field("levelsData", &ContinueGame::levelsData)
        .Field("continueButton", &ContinueGame::continueButton)
        .Field("saveKey", &ContinueGame::saveKey)
        .Field("levelRecord", &ContinueGame::levelRecord)
        .Property("SavedLevelIndex", static_cast<int (ContinueGame::*)() const>(&ContinueGame::SavedLevelIndex))
        .Method("Continue", &ContinueGame::Continue)
        .Method("Refresh", &ContinueGame::Refresh);
}
NW_REGISTER(ContinueGame)

int ContinueGame::SavedLevelIndex() const { return SavedLevelIndex(false); }

int ContinueGame::SavedLevelIndex(bool report) const {
    nw::fps::SavedGame game;
    std::string error;
    if (!nw::fps::ReadSavedGame(saveKey, game, &error)) {
        // An empty error is not logged even when report is set; the caller just gets -1.
        if (report && !error.empty()) nw::Log::Error("{}; there is nothing to continue", error);
        return -1;
    }
    const nw::fps::SaveRecord* record = game.Find(levelRecord);
    // No catalogue counts as no levels, so every index is refused. With five levels, 0 to 4 pass
    // and 5 is refused.
    const int levels = levelsData ? static_cast<int>(levelsData->levels.size()) : 0;
    if (!record || record->intValue < 0 || record->intValue >= levels) {
        if (report)
            nw::Log::Error("saved game in preference \"{}\" names no level of the catalogue; there is nothing to continue",
                           saveKey);
        return -1;
    }
    return record->intValue;
}

void ContinueGame::Refresh() {
    if (continueButton) continueButton->SetActive(SavedLevelIndex(true) >= 0);
}

void ContinueGame::OnEnable() { Refresh(); }

void ContinueGame::Continue() {
    // Read again at the click, since the store may have changed after the last Refresh; if so, the
    // control is hidden.
    const int index = SavedLevelIndex(true);
    if (index < 0) {
        if (continueButton) continueButton->SetActive(false);
        return;
    }
    // levelsData needs no null test here, because an index of 0 or more is only returned when the
    // catalogue has levels.
    levelsData->SetCurrentLevelIndex(index);
    // Raised before the scene is requested, so that it is already set when gameplay starts.
    LevelSaveState::continuePending = true;
    if (auto* scenes = RirodSceneManager::Instance()) {
        scenes->isFakeLoading = false;
        scenes->sceneToLoad = static_cast<int>(SceneType::Gameplay);
        scenes->ShowLoadingScreen(true);
    }
}
