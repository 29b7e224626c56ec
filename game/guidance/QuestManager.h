#pragma once
// The level's current objective: one line of text on the heads-up display and one target in the
// world. The level's event lists set both, step by step; the guidance aids read them.
#include "guidance/QuestTextDisplay.h"
#include "nw/Component.h"
#include "nw/Transform.h"

#include <string>

class QuestManager : public nw::Component {
    NW_COMPONENT(QuestManager, nw::Component)
public:
    static void Bind(nw::ClassBuilder<QuestManager>& b);

    // The first live quest manager.
    static inline nw::Ref<QuestManager> instance;

    std::string quest;
    // Read live wherever it is used, so a moving target is followed. May be empty.
    nw::Ref<nw::Transform> currentQuestPosition;

    void UpdateQuest(std::string text);
    // Stores the target and hands it to the distance read-out.
    void UpdateQuestPosition(nw::Ref<nw::Transform> target);
    // Writes the objective into the display's label.
    void UpdateUI();

    void Awake() override;
    void OnEnable() override;

protected:
    nw::Ref<QuestTextDisplay> questTextDisplay;
};
