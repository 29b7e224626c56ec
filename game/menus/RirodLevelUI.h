#pragma once
// One level button of the game's level-selection screen. The button shows and starts the level
// at its parent's position among the parent's siblings; its lock state comes from the record the
// screen hands it. Every click asks the ad driver for an interstitial, locked level or not.
#include "levels/LevelData.h"
#include "nw/Ref.h"
#include "nw/UI.h"
#include "ui/GMUIElement.h"

class RirodLevelUI : public RAZUDIZ::UI::GMUIElement {
    NW_COMPONENT(RirodLevelUI, RAZUDIZ::UI::GMUIElement)
public:
    static void Bind(nw::ClassBuilder<RirodLevelUI>& b);

    int levelDataIndex = 0;
    // Points into the shared catalogue, which lives for the run. Null until the screen sets it.
    RAZUDIZ::LevelManagement::LevelData* levelData = nullptr;
    nw::Ref<nw::Text> text;

    void SetLevelData(RAZUDIZ::LevelManagement::LevelData* data, int index);
    // Number, interactable flag and padlock; nothing without a record.
    void UpdateUI();
    void OnLevelClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HasLevelData() const { return levelData != nullptr; }
    // The parent's position among its siblings, or -1 (logged) for a button at the scene root.
    int ParentPosition() const;

    // The handler registered on enable, so a disable removes exactly that one.
    nw::Ref<nw::Button> clickButton_;
    int clickListener_ = 0;
};
