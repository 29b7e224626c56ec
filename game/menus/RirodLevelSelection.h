#pragma once
// The game's level-selection screen: copies the saved unlocked and completed flags into the shared
// catalogue and hands each record to its button. Every enable reads the store again, so progress
// saved during play shows when the menu comes back. Choosing a level makes it the catalogue's
// current one and asks the scene manager to load the gameplay scene.
#include "levels/LevelsData.h"
#include "menus/RirodLevelUI.h"
#include "nw/Component.h"
#include "nw/Ref.h"

#include <vector>

class RirodLevelSelection : public nw::Component {
    NW_COMPONENT(RirodLevelSelection, nw::Component)
public:
    static void Bind(nw::ClassBuilder<RirodLevelSelection>& b);

    nw::Ref<RAZUDIZ::LevelManagement::LevelsData> levelsData;
    // One button per catalogue record, in catalogue order.
    std::vector<nw::Ref<RirodLevelUI>> levelsUI;

    RAZUDIZ::LevelManagement::LevelsData* LevelsData() const { return levelsData.Get(); }

    void LoadLevelData();
    // Clamped by the catalogue; then a load of the gameplay scene through the loading screen.
    void SetCurrentLevelIndex(int index);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    nw::Ref<RAZUDIZ::LevelManagement::LevelsData> LevelsDataRef() const { return levelsData; }
};
