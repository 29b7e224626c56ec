#pragma once
// The saved game's record of the level being played: which level it is, and the state of every
// object of its copy (on or off, which components are on, its tag) with what the puzzle pieces hold
// (doors, candles, the fireplace, interactions used, the keypad's code, the objective and the path
// line's destination). It sits beside the kit's save manager in the gameplay scene; save points and
// the pause menu save through it, and a Continue on the menu restores through it.
#include "nw/FirstPersonKit.h"
#include "nw/Routine.h"
#include "nw/SceneObject.h"
#include "nw/UI.h"

#include <string>

namespace RAZUDIZ::LevelManagement {
class LevelManager;
}

class LevelSaveState : public nw::fps::SaveableObject {
    NW_COMPONENT(LevelSaveState, nw::fps::SaveableObject)
public:
    static void Bind(nw::ClassBuilder<LevelSaveState>& b);

    // Set by the menu's Continue: the next gameplay scene restores the saved game once its level
    // has started. Lives for the run.
    static inline bool continuePending = false;

    nw::Ref<RAZUDIZ::LevelManagement::LevelManager> levelManager;
    // Hidden when a saved game is continued: the player goes straight back into the level.
    nw::Ref<nw::SceneObject> startPanel;
    // Shown after each save ("Game saved"); it hides itself again. Optional.
    nw::Ref<nw::SceneObject> savedNotice;

    // Saves the game while the level is being played; false once it has ended (a caught player
    // keeps the last save) or without a save manager.
    bool Save();
    // The level was finished or failed: no more saves in this scene.
    void LevelEnded();
    // The level was finished: its saved game is forgotten, so Continue does not lead back into it.
    void ForgetSave();
    // Save() on the scene's first level save state, if any.
    static bool SaveProgress();

    nw::fps::SaveRecord GetSaveRecord() override;
    void ApplySaveRecord(const nw::fps::SaveRecord& record) override;
    bool CheckSaveRecord(const nw::fps::SaveRecord& record, std::string* why) override;

    // The level copy's state as text, and back onto the copy (false with *why when the text does
    // not fit the copy; nothing is changed then). Public for tests.
    std::string Snapshot() const;
    bool Restore(const std::string& text, std::string* why);

    void Start() override;

private:
    nw::Routine ContinueRoutine();
    nw::SceneObject* LevelRoot() const;
    int LevelIndex() const;
    bool Apply(const std::string& text, bool dryRun, std::string* why);
    bool playing_ = true;
};
