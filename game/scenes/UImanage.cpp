/*
 * Uses the current level number as an index into a list of texts and shows the match in a panel.
 * The number is static state in Gameconstent, read only on enable, so it has to be set before
 * then.
 */
#include "scenes/UImanage.h"

#include "levels/Gameconstent.h"
#include "nw/Log.h"

void UImanage::Bind(nw::ClassBuilder<UImanage>& b) {
    b.Field("LevelObjective", &UImanage::LevelObjective)
        .Field("objectivePanelobj", &UImanage::objectivePanelobj)
        .Field("objectiveTextInput", &UImanage::objectiveTextInput);
}
NW_REGISTER(UImanage)

void UImanage::OnEnable() {
    int level = Gameconstent::currentLevelNo;
    // With three texts, level 2 is shown and level 3 returns early, leaving panel and text as they
    // were.
    if (level < 0 || level >= static_cast<int>(LevelObjective.size())) {
        // No objective written for this level: better no panel than a wrong text.
        nw::Log::Warning("UImanage on \"{}\": no objective for level {}", sceneObject()->name(), level);
        return;
    }
    if (objectiveTextInput) objectiveTextInput->SetText(LevelObjective[static_cast<size_t>(level)]);
    if (objectivePanelobj) objectivePanelobj->SetActive(true);
}
