#include "world/DoorBolt.h"

#include "nw/Audio.h"
#include "nw/FirstPersonKit.h"
#include "world/Door.h"

void DoorBolt::Bind(nw::ClassBuilder<DoorBolt>& b) {
    b.Field("door", &DoorBolt::door)
        .Field("bar", &DoorBolt::bar)
        .Field("throwLength", &DoorBolt::throwLength)
        .Method("Bolt", &DoorBolt::Bolt)
        .Method("Unbolt", &DoorBolt::Unbolt);
}
NW_REGISTER(DoorBolt)

Door* DoorBolt::TheDoor() {
    if (!door) door = GetComponentInParent<Door>();
    return door.Get();
}

void DoorBolt::Start() {
    if (bar) barRest_ = bar->localPosition();
    Update();
}

void DoorBolt::Bolt() {
    Door* d = TheDoor();
    if (!d || !d->Bolt()) return;
    if (auto* sound = GetComponent<nw::AudioSource>()) sound->Play();
    Update();
}

void DoorBolt::Unbolt() {
    Door* d = TheDoor();
    if (!d || !d->bolted) return;
    d->Unbolt();
    if (auto* sound = GetComponent<nw::AudioSource>()) sound->Play();
    Update();
}

// The bolt offers itself only on a shut door, and its next use follows the door: a door the level
// opened (which draws the bolt) or a restored game never leaves it offering the wrong one.
void DoorBolt::Update() {
    Door* d = TheDoor();
    auto* use = GetComponent<nw::fps::Interactable>();
    if (!d || !use) return;
    use->interactable = d->isClosed;
    if ((use->uses % 2 == 1) != d->bolted) ++use->uses;
    if (shown_ != d->bolted) ShowBar();
}

void DoorBolt::ShowBar() {
    shown_ = door && door->bolted;
    if (bar) bar->SetLocalPosition(barRest_ + nw::Vector3{0, 0, shown_ ? throwLength : 0});
}
