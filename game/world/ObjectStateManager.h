#pragma once
// Remembers whether its object should come back enabled after a saved game is loaded. The flag
// changes now; the object itself only follows when a record is applied.
#include "nw/FirstPersonKit.h"

class ObjectStateManager : public nw::fps::SaveableObject {
    NW_COMPONENT(ObjectStateManager, nw::fps::SaveableObject)
public:
    static void Bind(nw::ClassBuilder<ObjectStateManager>& b);

    bool shouldBeEnabled = false;

    void HasPlayed();
    void Enable();

    nw::fps::SaveRecord GetSaveRecord() override;
    void ApplySaveRecord(const nw::fps::SaveRecord& record) override;
};
