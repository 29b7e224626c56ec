/*
 * Keeps the chosen difficulty in the preferences and shows it on the menu. Enabling the screen
 * sends the stored value through SelectMode, which writes it back and moves the highlight;
 * EnableLevelSelection later turns the same value into an analytics event and a level group.
 */
#include "menus/ModeSelection.h"

#include "nw/Analytics.h"
#include "nw/Log.h"
#include "nw/PreferenceStore.h"
#include "nw/Transform.h"

void ModeSelection::Bind(nw::ClassBuilder<ModeSelection>& b) {
    b.Field("difficultyButtons", &ModeSelection::difficultyButtons)
        .Field("difficultyDescriptions", &ModeSelection::difficultyDescriptions)
        .Field("modesLevels", &ModeSelection::modesLevels)
        .Field("selectedDifficultyButton", &ModeSelection::selectedDifficultyButton)
        .Field("selectedDifficultyDescription", &ModeSelection::selectedDifficultyDescription)
        .Field("selectedDifficulty", &ModeSelection::selectedDifficulty)
        .Property("difficultyKey", &ModeSelection::DifficultyKey)
        .Method<int>("SelectMode", &ModeSelection::SelectMode)
        .Method("EnableLevelSelection", &ModeSelection::EnableLevelSelection);
}
NW_REGISTER(ModeSelection)

namespace {
// Child 1 is the second child, so reordering a button's children changes what is switched. A
// button without that child is left alone.
void SetMarker(const nw::Ref<nw::SceneObject>& button, bool on) {
    if (!button) return;
    nw::Transform* marker = button->transform().GetChild(1);
    if (marker) marker->sceneObject()->SetActive(on);
}
}  // namespace

void ModeSelection::OnEnable() {
    // A missing entry reads as 0, and SelectMode then stores that 0, so the key exists once the
    // screen has been enabled.
    selectedDifficulty = nw::Prefs().GetInt(difficultyKey, 0);
    SelectMode(selectedDifficulty);
}

void ModeSelection::SelectMode(int difficultyLevel) {
    selectedDifficulty = difficultyLevel;
    nw::Prefs().SetInt(difficultyKey, difficultyLevel);
    // The value is stored before the arrays are indexed; a value the menu has no button for
    // leaves the highlight as it was.
    if (difficultyLevel < 0 || difficultyLevel >= static_cast<int>(difficultyButtons.size()) ||
        difficultyLevel >= static_cast<int>(difficultyDescriptions.size())) {
        nw::Log::Error("ModeSelection on \"{}\": no button or description for difficulty {}", sceneObject()->name(),
                       difficultyLevel);
        return;
    }
    selectedDifficultyButton = difficultyButtons[static_cast<size_t>(difficultyLevel)];
    selectedDifficultyDescription = difficultyDescriptions[static_cast<size_t>(selectedDifficulty)];
    // All markers go off before one goes on, so the previous choice cannot stay lit.
    for (auto& button : difficultyButtons) SetMarker(button, false);
    SetMarker(selectedDifficultyButton, true);
    for (auto& description : difficultyDescriptions)
        if (description) description->SetActive(false);
    if (selectedDifficultyDescription) selectedDifficultyDescription->SetActive(true);
}

void ModeSelection::EnableLevelSelection() {
    const char* event = nullptr;
    size_t group = 0;
    // Group numbers are not difficulty values: 2 opens group 1 and 4 opens group 2. Other values
    // return before an event is sent.
    switch (selectedDifficulty) {
        case 0: event = "Baby Mode Selected!"; group = 0; break;
        case 2: event = "Ghost Mode Selected!"; group = 1; break;
        case 4: event = "NightMare Mode Selected!"; group = 2; break;
        default: return;
    }
    nw::Analytics::CustomEvent(event);
    // Only switches a panel on; other groups' panels are not touched. The event has already gone
    // out even if the panel is missing.
    if (group < modesLevels.size() && modesLevels[group]) modesLevels[group]->SetActive(true);
    else nw::Log::Error("ModeSelection on \"{}\": no level group {}", sceneObject()->name(), group);
}
