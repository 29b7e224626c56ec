/*
 * Both Toggle forms end in Apply, which sets the state and fires the change list, then the on or
 * off list.
 */
#include "world/ToggleEvent.h"

namespace RAZUDIZ::Gameplay::EventSystem {

void ToggleEvent::Bind(nw::ClassBuilder<ToggleEvent>& b) {
    b.Field("isOn", &ToggleEvent::isOn)
        .Field("triggerOnce", &ToggleEvent::triggerOnce)
        .Field("onToggle", &ToggleEvent::onToggle)
        .Field("onToggleOn", &ToggleEvent::onToggleOn)
        .Field("onToggleOff", &ToggleEvent::onToggleOff)
        .Property("hasTriggered", &ToggleEvent::HasTriggered)
        .Method("Toggle", static_cast<void (ToggleEvent::*)()>(&ToggleEvent::Toggle))
        .Method<bool>("Toggle", &ToggleEvent::Toggle);
}
NW_REGISTER(ToggleEvent)

void ToggleEvent::Toggle() { Apply(!isOn); }

void ToggleEvent::Toggle(bool on) { Apply(on); }

void ToggleEvent::Apply(bool newState) {
    // Once latched, a call changes no state and fires nothing.
    if (hasTriggered) return;
    // Set before the lists fire, so their listeners already read the new state.
    isOn = newState;
    onToggle.Invoke();
    (isOn ? onToggleOn : onToggleOff).Invoke();
    // Stays false without triggerOnce, so toggling can go on.
    hasTriggered = triggerOnce;
}

}  // namespace RAZUDIZ::Gameplay::EventSystem
