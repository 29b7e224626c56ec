#include "guidance/QuestManager.h"

#include "guidance/IntelligentDistanceCalculator.h"
#include "nw/Objects.h"

void QuestManager::Bind(nw::ClassBuilder<QuestManager>& b) {
    b.Field("quest", &QuestManager::quest)
        .Field("currentQuestPosition", &QuestManager::currentQuestPosition)
        .Field("questTextDisplay", &QuestManager::questTextDisplay)
        .Method<std::string>("UpdateQuest", &QuestManager::UpdateQuest)
        .Method<nw::Ref<nw::Transform>>("UpdateQuestPosition", &QuestManager::UpdateQuestPosition)
        .Method("UpdateUI", &QuestManager::UpdateUI);
}
NW_REGISTER(QuestManager)

void QuestManager::Awake() {
    if (!instance) instance = this;  // a second manager neither replaces the first nor goes away
    questTextDisplay = nw::Objects::FindObjectOfType<QuestTextDisplay>();
    UpdateUI();
    if (currentQuestPosition)
        if (IntelligentDistanceCalculator* readOut = IntelligentDistanceCalculator::instance.Get())
            readOut->targetDestination = currentQuestPosition;
}

void QuestManager::OnEnable() { UpdateUI(); }

void QuestManager::UpdateQuest(std::string text) {
    quest = std::move(text);
    UpdateUI();
}

void QuestManager::UpdateQuestPosition(nw::Ref<nw::Transform> target) {
    currentQuestPosition = target;
    if (IntelligentDistanceCalculator* readOut = IntelligentDistanceCalculator::instance.Get())
        readOut->targetDestination = target;
}

void QuestManager::UpdateUI() {
    QuestTextDisplay* display = questTextDisplay.Get();
    if (!display) return;
    // A display later in the level than the manager has not taken its label yet when the
    // manager is created; its own object holds it all the same.
    nw::Text* label = display->Text() ? display->Text() : display->GetComponent<nw::Text>();
    if (label) label->SetText(quest);
}
