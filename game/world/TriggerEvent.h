#pragma once
// A trigger volume that fires its lists when a collider tagged "Player" enters or leaves, every
// time (no latch).
#include "nw/Component.h"
#include "nw/EventList.h"
#include "nw/Physics.h"

class TriggerEvent : public nw::Component {
    NW_COMPONENT(TriggerEvent, nw::Component)
public:
    static void Bind(nw::ClassBuilder<TriggerEvent>& b);

    nw::EventList<> onTriggerEnter;
    nw::EventList<> onTriggerExit;

    void OnTriggerEnter(nw::Collider& other) override;
    void OnTriggerExit(nw::Collider& other) override;
};
