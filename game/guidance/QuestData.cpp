/*
 * Passes a step's text and target on to the quest manager and fires its own list on completion;
 * completing changes neither text nor target unless the list does so.
 */
#include "guidance/QuestData.h"

#include "guidance/QuestManager.h"
#include "nw/Objects.h"

void QuestData::Bind(nw::ClassBuilder<QuestData>& b) {
    b.Field("onCompleteEvent", &QuestData::onCompleteEvent)
        .Method("QuestComplete", &QuestData::QuestComplete)
        .Method<std::string>("UpdateQuest", &QuestData::UpdateQuest)
        .Method<nw::Ref<nw::Transform>>("UpdateQuestPosition", &QuestData::UpdateQuestPosition);
}
NW_REGISTER(QuestData)

void QuestData::QuestComplete() { onCompleteEvent.Invoke(); }

void QuestData::UpdateQuest(std::string text) {
    if (QuestManager* manager = nw::Objects::FindObjectOfType<QuestManager>()) {
        manager->quest = std::move(text);
        manager->UpdateUI();
    }
}

// An empty target is passed on too, and the distance read-out then stops updating.
void QuestData::UpdateQuestPosition(nw::Ref<nw::Transform> target) {
    if (QuestManager* manager = nw::Objects::FindObjectOfType<QuestManager>()) manager->UpdateQuestPosition(target);
}
