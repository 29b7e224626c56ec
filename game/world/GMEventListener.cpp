/*
 * Ties registration to the enabled state, so the channel's Invoke reaches Respond from OnEnable
 * until OnDisable.
 */
#include "world/GMEventListener.h"

namespace RAZUDIZ::Gameplay::EventSystem {

void GMEventListener::Bind(nw::ClassBuilder<GMEventListener>& b) {
    b.Field("gMEvent", &GMEventListener::gMEvent)
        .Field("response", &GMEventListener::response)
        .Method("Respond", &GMEventListener::Respond);
}
NW_REGISTER(GMEventListener)

void GMEventListener::Respond() { response.Invoke(); }

void GMEventListener::OnEnable() {
    if (GMEvent* channel = gMEvent.Get()) channel->Register(this);
}

// Leaves the channel that gMEvent names now, so the field must not change while the listener is
// enabled.
void GMEventListener::OnDisable() {
    if (GMEvent* channel = gMEvent.Get()) channel->Deregister(this);
}

}  // namespace RAZUDIZ::Gameplay::EventSystem
