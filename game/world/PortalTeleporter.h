#pragma once
// A trigger volume that moves the player to another place. A one-shot portal also swaps two
// objects, and a saved game remembers that it fired.
#include "nw/FirstPersonKit.h"
#include "nw/Physics.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

class PortalTeleporter : public nw::fps::SaveableObject {
    NW_COMPONENT(PortalTeleporter, nw::fps::SaveableObject)
public:
    static void Bind(nw::ClassBuilder<PortalTeleporter>& b);

    nw::Ref<nw::SceneObject> objectToDisable;
    nw::Ref<nw::SceneObject> objectToEnable;
    nw::Ref<nw::Transform> portalPos;
    bool triggerOnce = false;

    bool hasTriggered() const { return hasTriggered_; }

    nw::fps::SaveRecord GetSaveRecord() override;
    void ApplySaveRecord(const nw::fps::SaveRecord& record) override;

    void OnTriggerEnter(nw::Collider& other) override;
    void OnTriggerExit(nw::Collider& other) override;

private:
    void SwapObjects();
    bool hasTriggered_ = false;
};
