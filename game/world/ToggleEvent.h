#pragma once
// A two-state switch with change, on and off lists. With triggerOnce the first accepted toggle
// latches it for good.
#include "nw/Component.h"
#include "nw/EventList.h"

namespace RAZUDIZ::Gameplay::EventSystem {

class ToggleEvent : public nw::Component {
    NW_COMPONENT(ToggleEvent, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ToggleEvent>& b);

    // Flips the state.
    void Toggle();
    // Sets the state; the lists fire even when it stays as it was.
    void Toggle(bool isOn);

    bool IsOn() const { return isOn; }
    bool HasTriggered() const { return hasTriggered; }

protected:
    bool isOn = false;
    bool triggerOnce = false;
    nw::EventList<> onToggle;
    nw::EventList<> onToggleOn;
    nw::EventList<> onToggleOff;
    bool hasTriggered = false;

private:
    void Apply(bool newState);
};

}  // namespace RAZUDIZ::Gameplay::EventSystem
