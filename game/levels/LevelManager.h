#pragma once
// The toolkit's level manager: its virtual operations are the level's life cycle in the gameplay
// scene (created, started, finished or failed, restarted or moved on). The game's scenes use the
// RirodLevelManager, which replaces most of them.
#include "levels/Level.h"
#include "levels/LevelUI.h"
#include "levels/LevelsData.h"
#include "nw/Component.h"
#include "nw/EventList.h"

namespace RAZUDIZ::LevelManagement {

class LevelManager : public nw::Component {
    NW_COMPONENT(LevelManager, nw::Component)
public:
    static void Bind(nw::ClassBuilder<LevelManager>& b);

    nw::Ref<LevelsData> levelsData;
    bool triggerStartOnAwake = false;
    nw::EventList<> onLevelStart;
    nw::EventList<> onLevelFinished;
    nw::EventList<> onLevelFailed;
    nw::Ref<LevelUI> levelStartUI;
    nw::Ref<LevelUI> levelFailedUI;
    nw::Ref<LevelUI> levelFinishedUI;
    nw::Ref<Level> currentLevel;

    virtual void SetCurrentLevelIndex(int index);
    virtual void StartLevel();
    virtual void FinishLevel();
    virtual void LevelFailed();
    virtual void RestartLevel();
    virtual void LoadNextLevel();
    // Removes levels left under the manager while the scene was authored; the level copied from
    // the catalogue sits at the scene root and stays.
    virtual void DestroyAllLevels();

protected:
    void Awake() override;
    // The catalogue's current record, or null (with an error) when the catalogue cannot give one.
    LevelData* CurrentRecord();
};

}  // namespace RAZUDIZ::LevelManagement
