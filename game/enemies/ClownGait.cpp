/*
 * Derives a stride from the object's own movement: horizontal distance since the last frame
 * advances the cycle, and speed sets how wide the limbs swing. Start has to record the position
 * and the rest poses first, because LateUpdate measures from the one and layers arm and body
 * motion on the others. Each limb is optional.
 */
#include "enemies/ClownGait.h"

#include "nw/Mathf.h"
#include "nw/Quaternion.h"
#include "nw/Time.h"

#include <cmath>

void ClownGait::Bind(nw::ClassBuilder<ClownGait>& b) {
    b.Field("legLeft", &ClownGait::legLeft)
        .Field("legRight", &ClownGait::legRight)
        .Field("armLeft", &ClownGait::armLeft)
        .Field("armRight", &ClownGait::armRight)
        .Field("body", &ClownGait::body)
        .Field("strideMetres", &ClownGait::strideMetres)
        .Field("walkSwing", &ClownGait::walkSwing)
        .Field("runSwing", &ClownGait::runSwing)
        .Field("runSpeed", &ClownGait::runSpeed)
        .Field("bob", &ClownGait::bob)
        .Property("phase", &ClownGait::phase)
        .Property("swing", &ClownGait::swing);
}
NW_REGISTER(ClownGait)

void ClownGait::Start() {
    agent_ = GetComponent<nw::NavMeshAgent>();
    lastPosition_ = transform().position();
    // The arms and body return to these rest poses; the legs have none stored and swing about zero
    // rotation.
    if (armLeft) armLeftRest_ = armLeft->localRotation();
    if (armRight) armRightRest_ = armRight->localRotation();
    if (body) bodyRest_ = body->localPosition();
}

void ClownGait::LateUpdate() {
    const nw::Vector3 now = transform().position();
    // Ground speed from how far the clown really moved: a teleport (a respawn) is no stride.
    nw::Vector3 moved{now.x - lastPosition_.x, 0, now.z - lastPosition_.z};
    // Stored before the jump test, so a teleport costs one frame of stride and the next is
    // measured from the new place.
    lastPosition_ = now;
    const float dt = nw::Time::deltaTime();
    float distance = moved.Magnitude();
    if (distance > 2.0f) distance = 0;
    // A paused frame has dt 0 and counts as standing still.
    const float speed = dt > 0 ? distance / dt : 0;
    // With a stride of 1.5, moving 0.3 adds 0.2 to the phase, and 0.9 wraps round to 0.1.
    if (strideMetres > 0) phase_ = std::fmod(phase_ + distance / strideMetres, 1.0f);
    // At a standstill the limbs settle back; the swing grows from walk to run.
    const float moving = nw::Mathf::Clamp01(speed / 1.0f);
    // Zero up to speed 3, one from runSpeed on. By default 3.5 gives 0.5 and a swing of 38
    // degrees. The floor of 0.01 keeps the divisor positive when runSpeed is 3 or less.
    const float run = nw::Mathf::Clamp01((speed - 3.0f) / nw::Mathf::Max(runSpeed - 3.0f, 0.01f));
    const float swing = moving * (walkSwing + (runSwing - walkSwing) * run);
    swing_ = swing;
    const float s = std::sin(phase_ * 6.2831853f);
    // The legs take opposite signs, so one goes forward as the other goes back.
    if (legLeft) legLeft->SetLocalRotation(nw::Quaternion::Euler(swing * s, 0, 0));
    if (legRight) legRight->SetLocalRotation(nw::Quaternion::Euler(-swing * s, 0, 0));
    // Arms swing against the legs on the same side.
    if (armLeft) armLeft->SetLocalRotation(nw::Quaternion::Euler(-0.8f * swing * s, 0, 0) * armLeftRest_);
    if (armRight) armRight->SetLocalRotation(nw::Quaternion::Euler(0.8f * swing * s, 0, 0) * armRightRest_);
    // The absolute sine peaks twice per cycle, at phases 0.25 and 0.75, which gives one rise for
    // each step.
    if (body) body->SetLocalPosition({bodyRest_.x, bodyRest_.y + bob * moving * std::fabs(s), bodyRest_.z});
}
