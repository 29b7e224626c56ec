#pragma once
// The menu's Continue: shown while a saved game of a level is stored, it opens that level and has
// the gameplay scene restore the saved game once the level has started.
#include "nw/Component.h"
#include "nw/SceneObject.h"

#include <string>

namespace RAZUDIZ::LevelManagement {
class LevelsData;
}

class ContinueGame : public nw::Component {
    NW_COMPONENT(ContinueGame, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ContinueGame>& b);

    nw::Ref<RAZUDIZ::LevelManagement::LevelsData> levelsData;
    // The control shown only while there is a saved game to continue.
    nw::Ref<nw::SceneObject> continueButton;
    // Where the gameplay scene's save manager keeps its saved game, and the name of the object
    // whose record says which level it is (the gameplay scene's LevelSaveState).
    std::string saveKey = "fpskit.savegame";
    std::string levelRecord = "GameSystems";

    // The catalogue index of the saved game's level, or -1 when there is none to continue.
    int SavedLevelIndex() const;
    // Opens the saved level through the loading screen; nothing without a saved game.
    void Continue();
    // Shows or hides the control by whether there is a saved game.
    void Refresh();

    void OnEnable() override;

private:
    int SavedLevelIndex(bool report) const;
};
