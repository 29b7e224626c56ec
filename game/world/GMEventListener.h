#pragma once
// Answers one event channel with an event list, while it is enabled. Switching it off and on
// again moves it to the end of the channel's list.
#include "nw/Component.h"
#include "nw/EventList.h"
#include "nw/Ref.h"
#include "world/GMEvent.h"

namespace RAZUDIZ::Gameplay::EventSystem {

class GMEventListener : public nw::Component {
    NW_COMPONENT(GMEventListener, nw::Component)
public:
    static void Bind(nw::ClassBuilder<GMEventListener>& b);

    // Fires the response.
    virtual void Respond();

    GMEvent* Channel() const { return gMEvent.Get(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    nw::Ref<GMEvent> gMEvent;
    nw::EventList<> response;
};

}  // namespace RAZUDIZ::Gameplay::EventSystem
