#pragma once
// Relays its object being switched on and off to the level's lists.
#include "nw/Component.h"
#include "nw/EventList.h"

class ObjectEvents : public nw::Component {
    NW_COMPONENT(ObjectEvents, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ObjectEvents>& b);

    nw::EventList<> onEnableEvent;
    nw::EventList<> onDisableEvent;

    void OnEnable() override;
    void OnDisable() override;
};
