#include "world/FuseBox.h"

void FuseBox::Bind(nw::ClassBuilder<FuseBox>& b) {
    b.Field("fuse", &FuseBox::fuse)
        .Property("hasFuse", &FuseBox::hasFuse)
        .Method("placeBattery", &FuseBox::placeBattery);
}
NW_REGISTER(FuseBox)

void FuseBox::Start() {
    if (fuse) fuse->SetActive(false);
}

void FuseBox::placeBattery() {
    hasFuse_ = true;
    if (fuse) fuse->SetActive(true);
}

nw::fps::SaveRecord FuseBox::GetSaveRecord() {
    nw::fps::SaveRecord record = SaveableObject::GetSaveRecord();
    record.boolValue = hasFuse_;
    return record;
}

void FuseBox::ApplySaveRecord(const nw::fps::SaveRecord& record) {
    hasFuse_ = record.boolValue;
    // A record without the fuse leaves the box as it is: nothing is taken out again.
    if (hasFuse_) placeBattery();
}
