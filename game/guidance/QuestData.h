#pragma once
// One objective step of a level. Completing it fires its list, where the level chains the next
// step; its operations reach the first active quest manager, found afresh on every call.
#include "nw/Component.h"
#include "nw/EventList.h"
#include "nw/Transform.h"

#include <string>

class QuestData : public nw::Component {
    NW_COMPONENT(QuestData, nw::Component)
public:
    static void Bind(nw::ClassBuilder<QuestData>& b);

    nw::EventList<> onCompleteEvent;

    void QuestComplete();
    void UpdateQuest(std::string text);
    void UpdateQuestPosition(nw::Ref<nw::Transform> target);
};
