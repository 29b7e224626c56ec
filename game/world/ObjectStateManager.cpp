/*
 * Keeps one flag that the level's events set and a save record carries. HasPlayed and Enable touch
 * only the flag; applying a record overwrites it and switches the object to match.
 */
#include "world/ObjectStateManager.h"

#include "nw/SceneObject.h"

void ObjectStateManager::Bind(nw::ClassBuilder<ObjectStateManager>& b) {
    b.Field("shouldBeEnabled", &ObjectStateManager::shouldBeEnabled)
        .Method("HasPlayed", &ObjectStateManager::HasPlayed)
        .Method("Enable", &ObjectStateManager::Enable);
}
NW_REGISTER(ObjectStateManager)

void ObjectStateManager::HasPlayed() { shouldBeEnabled = false; }

void ObjectStateManager::Enable() { shouldBeEnabled = true; }

nw::fps::SaveRecord ObjectStateManager::GetSaveRecord() {
    // Starts from the base class's record, so only boolValue is replaced here.
    nw::fps::SaveRecord record = SaveableObject::GetSaveRecord();
    record.boolValue = shouldBeEnabled;
    return record;
}

void ObjectStateManager::ApplySaveRecord(const nw::fps::SaveRecord& record) {
    shouldBeEnabled = record.boolValue;
    sceneObject()->SetActive(shouldBeEnabled);
}
