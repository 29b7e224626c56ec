/*
 * Passes the call straight to the channel's Invoke, so the listeners have been called by the time
 * Raise returns.
 */
#include "world/GMEventRaiser.h"

namespace RAZUDIZ::Gameplay::EventSystem {

void GMEventRaiser::Bind(nw::ClassBuilder<GMEventRaiser>& b) {
    b.Field("gMEvent", &GMEventRaiser::gMEvent).Method("Raise", &GMEventRaiser::Raise);
}
NW_REGISTER(GMEventRaiser)

void GMEventRaiser::Raise() {
    if (GMEvent* channel = gMEvent.Get()) channel->Invoke();
}

}  // namespace RAZUDIZ::Gameplay::EventSystem
