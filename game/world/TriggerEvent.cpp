/*
 * Forwards enter and exit callbacks to two lists, judging by the tag of the collider's own object,
 * so an untagged child collider does not count.
 */
#include "world/TriggerEvent.h"

#include "nw/SceneObject.h"

void TriggerEvent::Bind(nw::ClassBuilder<TriggerEvent>& b) {
    b.Field("onTriggerEnter", &TriggerEvent::onTriggerEnter).Field("onTriggerExit", &TriggerEvent::onTriggerExit);
}
NW_REGISTER(TriggerEvent)

void TriggerEvent::OnTriggerEnter(nw::Collider& other) {
    if (other.sceneObject()->CompareTag("Player")) onTriggerEnter.Invoke();
}

void TriggerEvent::OnTriggerExit(nw::Collider& other) {
    if (other.sceneObject()->CompareTag("Player")) onTriggerExit.Invoke();
}
