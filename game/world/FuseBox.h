#pragma once
// A fuse box: the fuse shows once the player has placed it, and a saved game remembers that.
#include "nw/FirstPersonKit.h"
#include "nw/SceneObject.h"

class FuseBox : public nw::fps::SaveableObject {
    NW_COMPONENT(FuseBox, nw::fps::SaveableObject)
public:
    static void Bind(nw::ClassBuilder<FuseBox>& b);

    // The fuse model inside the box, hidden until placed.
    nw::Ref<nw::SceneObject> fuse;

    void placeBattery();
    bool hasFuse() const { return hasFuse_; }

    nw::fps::SaveRecord GetSaveRecord() override;
    void ApplySaveRecord(const nw::fps::SaveRecord& record) override;

public:  // frame hooks
    void Start() override;

private:
    bool hasFuse_ = false;
};
