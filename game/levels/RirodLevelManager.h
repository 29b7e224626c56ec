#pragma once
// The game's level manager, one in the gameplay scene. On top of the toolkit's life cycle it
// sends the level analytics events, locks the kit's player when a level ends, keeps the unlocked
// and completed flags in the preference store, and loads through RirodSceneManager.
//
// Saved progress: one bool per record and flag, "leVEl{i}UNLOCked" and "leVEl{i}COMPLEteD"
// (i = catalogue index), written through GMPlayerPrefs.
#include "levels/LevelManager.h"

#include <string>

class RirodLevelManager : public RAZUDIZ::LevelManagement::LevelManager {
    NW_COMPONENT(RirodLevelManager, RAZUDIZ::LevelManagement::LevelManager)
public:
    static void Bind(nw::ClassBuilder<RirodLevelManager>& b);

    void StartLevel() override;
    void FinishLevel() override;
    void LevelFailed() override;
    void RestartLevel() override;
    // After the last level of a group (12, 25, 39) the menu comes back instead.
    void LoadNextLevel() override;

    // Scores are kept for the run only.
    void SetStar(int value);
    // Writes every record's two flags.
    void SaveLevelData();
    // Copies the stored flags into the records; a record without entries keeps its own.
    void LoadLevelData();
    RAZUDIZ::LevelManagement::LevelData* CurrentLevelData();

    static std::string UnlockedKey(int index);
    static std::string CompletedKey(int index);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SendLevelEvent(const char* what);
};
