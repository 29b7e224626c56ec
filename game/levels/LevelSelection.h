#pragma once
// The toolkit's generic selection screen: one LevelUI panel per catalogue record under a content
// rectangle. A click loads the gameplay scene through GMSceneManager; the clicked record is
// handed over but not made current (the game's own screen does that).
#include "levels/LevelData.h"
#include "levels/LevelsData.h"
#include "nw/Asset.h"
#include "nw/Component.h"
#include "nw/UI.h"

namespace RAZUDIZ::LevelManagement {

class LevelSelection : public nw::Component {
    NW_COMPONENT(LevelSelection, nw::Component)
public:
    static void Bind(nw::ClassBuilder<LevelSelection>& b);

    bool autoGenerate = false;
    nw::Ref<nw::RectTransform> content;
    nw::Ref<nw::Template> levelUITemplate;  // its root carries a LevelUI
    nw::Ref<LevelsData> levelsData;

    virtual void AutoGenerateLevelSelectionButtons();
    virtual void LevelUIClicked(LevelData* data);

protected:
    void Awake() override;

private:
    void Initialize();
};

}  // namespace RAZUDIZ::LevelManagement
