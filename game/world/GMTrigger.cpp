/*
 * Filters collider callbacks by latch and tag, then passes them to three event lists. Enter and
 * stay read the latch but do not set it, so they keep firing until a matching exit closes it.
 */
#include "world/GMTrigger.h"

#include "nw/SceneObject.h"

namespace RAZUDIZ::Gameplay::EventSystem {

void GMTrigger::Bind(nw::ClassBuilder<GMTrigger>& b) {
    b.Field("triggerOnce", &GMTrigger::triggerOnce)
        .Field("targetTag", &GMTrigger::targetTag)
        .Field("onTriggerEnter", &GMTrigger::onTriggerEnter)
        .Field("onTriggerStay", &GMTrigger::onTriggerStay)
        .Field("onTriggerExit", &GMTrigger::onTriggerExit)
        .Property("hasTriggered", &GMTrigger::HasTriggered)
        .Method("ResetTrigger", &GMTrigger::ResetTrigger);
}
NW_REGISTER(GMTrigger)

bool GMTrigger::Matches(nw::Collider& other) const { return other.sceneObject()->CompareTag(targetTag); }

void GMTrigger::OnTriggerEnter(nw::Collider& other) {
    if (hasTriggered || !Matches(other)) return;
    onTriggerEnter.Invoke();
}

void GMTrigger::OnTriggerStay(nw::Collider& other) {
    if (hasTriggered || !Matches(other)) return;
    onTriggerStay.Invoke();
}

// With two matching colliders inside and triggerOnce set, the first to leave closes the latch, and
// the other's stay and exit are ignored.
void GMTrigger::OnTriggerExit(nw::Collider& other) {
    if (hasTriggered || !Matches(other)) return;
    // The latch closes before the list fires, so a list that re-enters sees it closed.
    hasTriggered = triggerOnce;
    onTriggerExit.Invoke();
}

// Called from the exit list this still holds, because the latch is written before that list fires.
void GMTrigger::ResetTrigger() { hasTriggered = false; }

}  // namespace RAZUDIZ::Gameplay::EventSystem
