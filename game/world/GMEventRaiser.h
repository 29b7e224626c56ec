#pragma once
// Lets an event list raise a channel: event lists call components, and a channel is a shared
// data asset, so scene data reaches it through one of these.
#include "nw/Component.h"
#include "nw/Ref.h"
#include "world/GMEvent.h"

namespace RAZUDIZ::Gameplay::EventSystem {

class GMEventRaiser : public nw::Component {
    NW_COMPONENT(GMEventRaiser, nw::Component)
public:
    static void Bind(nw::ClassBuilder<GMEventRaiser>& b);

    // Raises the channel; nothing happens without one.
    void Raise();

protected:
    nw::Ref<GMEvent> gMEvent;
};

}  // namespace RAZUDIZ::Gameplay::EventSystem
