#pragma once
// A panel showing one catalogue record: name, description, icon and whether it is locked. It
// shows the record as it was at the last SetLevelUIData / UpdateLevelUI and does not follow it.
#include "levels/LevelData.h"
#include "nw/SceneObject.h"
#include "nw/UI.h"
#include "ui/GMUIElement.h"

namespace RAZUDIZ::LevelManagement {

class LevelUI : public RAZUDIZ::UI::GMUIElement {
    NW_COMPONENT(LevelUI, RAZUDIZ::UI::GMUIElement)
public:
    static void Bind(nw::ClassBuilder<LevelUI>& b);

    nw::Ref<nw::Text> levelName;
    nw::Ref<nw::Image> levelIcon;
    nw::Ref<nw::Text> levelDescription;
    nw::Ref<nw::SceneObject> lockedStatus;
    // The record shown: points into the shared catalogue, which lives for the run.
    LevelData* levelData = nullptr;

    virtual void SetLevelUIData(LevelData* data);
    virtual void UpdateLevelUI();
    // Unlocked records only: hands the record to the scene's LevelSelection.
    virtual void OnLevelUIClicked();

private:
    bool HasLevelData() const { return levelData != nullptr; }
};

}  // namespace RAZUDIZ::LevelManagement
