#pragma once
// The menu's mode-selection screen. The chosen difficulty level (0 Baby ... 4 NightMare) is one
// integer stored untagged under GMKeys::DIFFICULTY_LEVEL_KEY; the gameplay scene reads it at its next load.
// Only 0, 2 and 4 are modes with a name and a level group; 1 and 3 are valid settings without.
#include "nw/Component.h"
#include "persistence/GMKeys.h"
#include "nw/SceneObject.h"

#include <string>
#include <vector>

class ModeSelection : public nw::Component {
    NW_COMPONENT(ModeSelection, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ModeSelection>& b);

    static inline const std::string difficultyKey{RAZUDIZ::DataManagement::GMKeys::DIFFICULTY_LEVEL_KEY};

    // Indexed by the difficulty value; each button's child 1 is its selection marker.
    std::vector<nw::Ref<nw::SceneObject>> difficultyButtons;
    std::vector<nw::Ref<nw::SceneObject>> difficultyDescriptions;
    // Level-group panels: 0 Baby, 1 Ghost, 2 NightMare.
    std::vector<nw::Ref<nw::SceneObject>> modesLevels;
    nw::Ref<nw::SceneObject> selectedDifficultyButton;
    nw::Ref<nw::SceneObject> selectedDifficultyDescription;
    int selectedDifficulty = 0;

    // Stores the value first, then highlights its button and description.
    void SelectMode(int difficultyLevel);
    // Opens the level group of the selected mode; values without a mode open nothing.
    void EnableLevelSelection();

    void OnEnable() override;

private:
    std::string DifficultyKey() const { return difficultyKey; }
};
