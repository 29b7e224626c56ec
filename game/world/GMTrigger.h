#pragma once
// A trigger volume that fires enter, stay and exit lists for colliders carrying one tag. With
// triggerOnce the latch closes on the first matching exit, so one whole visit fires and nothing
// after it until ResetTrigger.
#include "nw/Component.h"
#include "nw/EventList.h"
#include "nw/Physics.h"

#include <string>

namespace RAZUDIZ::Gameplay::EventSystem {

class GMTrigger : public nw::Component {
    NW_COMPONENT(GMTrigger, nw::Component)
public:
    static void Bind(nw::ClassBuilder<GMTrigger>& b);

    virtual void ResetTrigger();
    bool HasTriggered() const { return hasTriggered; }

protected:
    void OnTriggerEnter(nw::Collider& other) override;
    void OnTriggerStay(nw::Collider& other) override;
    void OnTriggerExit(nw::Collider& other) override;

private:
    bool Matches(nw::Collider& other) const;

    bool triggerOnce = false;
    std::string targetTag;
    nw::EventList<> onTriggerEnter;
    nw::EventList<> onTriggerStay;
    nw::EventList<> onTriggerExit;
    bool hasTriggered = false;
};

}  // namespace RAZUDIZ::Gameplay::EventSystem
