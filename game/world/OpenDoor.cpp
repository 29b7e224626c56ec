#include "world/OpenDoor.h"

#include "nw/Time.h"
#include "nw/Transform.h"
#include "world/DoorWay.h"

#include <cmath>

void OpenDoor::Bind(nw::ClassBuilder<OpenDoor>& b) {
    b.Field("smooth", &OpenDoor::smooth)
        .Field("DoorOpenAngle", &OpenDoor::DoorOpenAngle)
        .Field("open", &OpenDoor::open)
        .Field("locked", &OpenDoor::locked)
        .Method("SetOpen", &OpenDoor::SetOpen)
        .Property("defaultRot", &OpenDoor::defaultRot)
        .Property("openRot", &OpenDoor::openRot);
}
NW_REGISTER(OpenDoor)

namespace {
// The transform reads its angles back in [0, 360), so a door at -5 degrees reads 355. Take each
// angle to the turn nearest the target, or a door opening to -90 would swing the long way round.
float NearestTurn(float angle, float target) {
    return target + std::remainder(angle - target, 360.0f);
}
nw::Vector3 NearestTurns(nw::Vector3 angles, nw::Vector3 target) {
    return {NearestTurn(angles.x, target.x), NearestTurn(angles.y, target.y), NearestTurn(angles.z, target.z)};
}
}  // namespace

void OpenDoor::SetOpen(bool value) {
    open = value;
    if (open) locked = false;
    ShowWay();
}

// Walkers' paths follow the wanted state at once, as the player's way does.
void OpenDoor::ShowWay() {
    shownOpen_ = open;
    shownLocked_ = locked;
    DoorWay::Show(*sceneObject(), !open, locked);
    DoorWay::KeepHandleInStep(*sceneObject(), !open);
}

void OpenDoor::Start() {
    defaultRot_ = transform().eulerAngles();
    openRot_ = defaultRot_ + nw::Vector3{0, static_cast<float>(DoorOpenAngle), 0};
    ShowWay();
}

void OpenDoor::Update() {
    if (open != shownOpen_ || locked != shownLocked_) ShowWay();  // set as fields, not through SetOpen
    nw::Vector3 target = open ? openRot_ : defaultRot_;
    nw::Vector3 current = NearestTurns(transform().eulerAngles(), target);
    float t = nw::Time::deltaTime() * smooth;
    // Angle vectors pointing away from each other (a yaw of 30 going to -60) would be turned through
    // an unrelated axis by the spherical blend; ease them straight instead.
    nw::Vector3 next = nw::Vector3::Dot(current, target) < 0 ? nw::Vector3::Lerp(current, target, t)
                                                              : nw::Vector3::Slerp(current, target, t);
    transform().SetEulerAngles(next);
}
