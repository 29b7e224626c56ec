/*
 * Moves a collider tagged Player to portalPos on entry and latches hasTriggered_, which blocks
 * further entries. The exit hook clears the latch unless triggerOnce is set. The latch is also
 * what the save record carries.
 */
#include "world/PortalTeleporter.h"

void PortalTeleporter::Bind(nw::ClassBuilder<PortalTeleporter>& b) {
    b.Field("objectToDisable", &PortalTeleporter::objectToDisable)
        .Field("objectToEnable", &PortalTeleporter::objectToEnable)
        .Field("portalPos", &PortalTeleporter::portalPos)
        .Field("triggerOnce", &PortalTeleporter::triggerOnce)
        .Property("hasTriggered", &PortalTeleporter::hasTriggered);
}
NW_REGISTER(PortalTeleporter)

void PortalTeleporter::SwapObjects() {
    // Either reference may be empty; the other object is still switched.
    if (objectToEnable) objectToEnable->SetActive(true);
    if (objectToDisable) objectToDisable->SetActive(false);
}

void PortalTeleporter::OnTriggerEnter(nw::Collider& other) {
    if (hasTriggered_ || !other.sceneObject()->CompareTag("Player")) return;
    hasTriggered_ = true;
    // Without a destination nobody is moved, but the latch stays set and a one-shot portal still
    // swaps its objects.
    if (portalPos) other.transform().SetPosition(portalPos->position());
    if (triggerOnce) SwapObjects();
}

void PortalTeleporter::OnTriggerExit(nw::Collider&) {
    // Anything leaving re-arms a repeating portal, the player it has just sent away included.
    if (!triggerOnce) hasTriggered_ = false;
}

nw::fps::SaveRecord PortalTeleporter::GetSaveRecord() {
    nw::fps::SaveRecord record = SaveableObject::GetSaveRecord();
    record.boolValue = hasTriggered_;
    return record;
}

void PortalTeleporter::ApplySaveRecord(const nw::fps::SaveRecord& record) {
    hasTriggered_ = record.boolValue;
    // Loading repeats the swap but not the move.
    if (hasTriggered_) SwapObjects();
}
