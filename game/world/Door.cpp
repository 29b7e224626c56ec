#include "world/Door.h"

#include "nw/FirstPersonKit.h"
#include "nw/Physics.h"
#include "nw/Time.h"
#include "nw/Transform.h"
#include "world/DoorWay.h"

#include <algorithm>
#include <cmath>

void Door::Bind(nw::ClassBuilder<Door>& b) {
    b.Field("isClosed", &Door::isClosed)
        .Field("locked", &Door::locked)
        .Field("bolted", &Door::bolted)
        .Property("animator", &Door::animator)
        .Method("Open", &Door::Open)
        .Method("Close", &Door::Close)
        .Method("Bolt", &Door::Bolt)
        .Method("Unbolt", &Door::Unbolt);
}
NW_REGISTER(Door)

namespace {
constexpr float kOpenLeafYaw = -90.0f;  // flat out, clear of the jamb (the hinge sits inside the opening)
constexpr float kLeafSwing = 4.0f;  // share of the remaining swing covered per second
}  // namespace

// The door's own solid collider stands in for the leaf: it blocks the doorway while the door is
// closed and lets the player through once it opens. Walkers' paths follow the same state.
void Door::BlockDoorway(bool closed) {
    for (nw::Collider* c : sceneObject()->GetComponents<nw::Collider>())
        if (!c->isTrigger) c->SetEnabled(closed);
    shownLocked_ = locked;
    shownBolted_ = bolted;
    DoorWay::Show(*sceneObject(), closed, locked || bolted);
    // Nothing to use on this side while it is bolted.
    if (auto* handle = DoorWay::KeepHandleInStep(*sceneObject(), isClosed)) handle->interactable = !bolted;
}

void Door::Start() {
    animator_ = GetComponent<nw::Animator>();
    if (animator_) animator_->SetBool("isClosed", isClosed);
    leaf_ = transform().Find("Panel");
    // The level starts with its doors at rest.
    if (leaf_) leaf_->SetLocalEulerAngles({0, isClosed ? 0.0f : kOpenLeafYaw, 0});
    BlockDoorway(isClosed);
}

// The visible leaf swings towards the door's state, easing in.
void Door::Update() {
    if (locked != shownLocked_ || bolted != shownBolted_) BlockDoorway(isClosed);  // set as a field
    if (!leaf_) return;
    const float target = isClosed ? 0.0f : kOpenLeafYaw;
    const float yaw = std::remainder(leaf_->localEulerAngles().y, 360.0f);
    if (std::abs(yaw - target) < 0.01f) return;
    const float t = std::min(1.0f, nw::Time::deltaTime() * kLeafSwing);
    float next = yaw + (target - yaw) * t;
    if (std::abs(next - target) < 0.5f) next = target;
    leaf_->SetLocalEulerAngles({0, next, 0});
}

void Door::SetClosed(bool closed) {
    isClosed = closed;
    if (!closed) locked = bolted = false;
    // Before its start the door has no animator yet; the start passes the flag on then.
    if (animator_) animator_->SetBool("isClosed", closed);
    BlockDoorway(closed);
}

void Door::Open() { SetClosed(false); }

void Door::Close() { SetClosed(true); }

bool Door::Bolt() {
    if (!isClosed) return false;
    bolted = true;
    BlockDoorway(true);
    return true;
}

void Door::Unbolt() {
    bolted = false;
    BlockDoorway(isClosed);
}
