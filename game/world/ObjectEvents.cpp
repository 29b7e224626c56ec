/*
 * Fires one event list from the enable hook and the other from the disable hook, keeping no state
 * between.
 */
#include "world/ObjectEvents.h"

#include "nw/SceneObject.h"

void ObjectEvents::Bind(nw::ClassBuilder<ObjectEvents>& b) {
    b.Field("onEnableEvent", &ObjectEvents::onEnableEvent).Field("onDisableEvent", &ObjectEvents::onDisableEvent);
}
NW_REGISTER(ObjectEvents)

void ObjectEvents::OnEnable() { onEnableEvent.Invoke(); }

void ObjectEvents::OnDisable() { onDisableEvent.Invoke(); }
