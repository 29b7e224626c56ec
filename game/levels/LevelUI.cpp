/*
 * Copies a catalogue record into the panel's widgets and passes clicks on to the scene's
 * LevelSelection. SetLevelUIData must come first; without a record, updates and clicks do nothing.
 */
#include "levels/LevelUI.h"

#include "levels/LevelSelection.h"
#include "nw/Objects.h"

namespace RAZUDIZ::LevelManagement {

void LevelUI::Bind(nw::ClassBuilder<LevelUI>& b) {
    b.Field("levelName", &LevelUI::levelName)
        .Field("levelIcon", &LevelUI::levelIcon)
        .Field("levelDescription", &LevelUI::levelDescription)
        .Field("lockedStatus", &LevelUI::lockedStatus)
        .Property("HasLevelData", &LevelUI::HasLevelData)
        .Method("UpdateLevelUI", &LevelUI::UpdateLevelUI)
        .Method("OnLevelUIClicked", &LevelUI::OnLevelUIClicked);
}
NW_REGISTER(LevelUI)

void LevelUI::SetLevelUIData(LevelData* data) {
    // A null record ends clicks, but the widgets keep their last content, since the update returns
    // early.
    levelData = data;
    UpdateLevelUI();
}

void LevelUI::UpdateLevelUI() {
    if (!levelData) return;
    if (levelName) levelName->SetText(levelData->levelName);
    if (levelDescription) levelDescription->SetText(levelData->description);
    if (levelIcon) levelIcon->sprite = levelData->icon;
    if (lockedStatus) lockedStatus->SetActive(!levelData->isUnlocked);
}

void LevelUI::OnLevelUIClicked() {
    // Reads the live record, so a level unlocked after the last update accepts clicks even while
    // the lock is still shown.
    if (!levelData || !levelData->isUnlocked) return;
    if (auto* selection = nw::Objects::FindObjectOfType<LevelSelection>()) selection->LevelUIClicked(levelData);
}

}  // namespace RAZUDIZ::LevelManagement
