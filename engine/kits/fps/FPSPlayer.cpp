/*
 * Moves and turns a first-person player from keys, gamepad and touch. Each Update reads the input,
 * turns the view through Look, then builds one motion from walking and gravity and gives it to
 * Walk. Walk is the one place that calls the character motor, and it keeps grounded_,
 * verticalSpeed and lastPosition_ in step with the result. Look puts yaw on the body and pitch on
 * the camera.
 */
#include "nw/FirstPersonKit.h"

#include "engine/physics/CharacterMotor.h"
#include "nw/Input.h"
#include "nw/Mathf.h"
#include "nw/Physics.h"
#include "nw/Rendering.h"
#include "nw/Time.h"
#include "nw/TouchKit.h"
#include "nw/Transform.h"

#include <algorithm>
#include <cmath>

namespace nw::fps {

// SetSensitivity is bound twice; the template arguments pick the overload with one or two floats.
void FPSPlayer::Bind(ClassBuilder<FPSPlayer>& b) {
    b.Field("canMove", &FPSPlayer::canMove)
        .Field("canLook", &FPSPlayer::canLook)
        .Field("sensitivityX", &FPSPlayer::sensitivityX)
        .Field("sensitivityY", &FPSPlayer::sensitivityY)
        .Field("smoothLook", &FPSPlayer::smoothLook)
        .Field("moveSpeed", &FPSPlayer::moveSpeed)
        .Field("pitch", &FPSPlayer::pitch)
        .Field("gravity", &FPSPlayer::gravity)
        .Field("stepOffset", &FPSPlayer::stepOffset)
        .Field("slopeLimit", &FPSPlayer::slopeLimit)
        .Field("verticalSpeed", &FPSPlayer::verticalSpeed)
        .Field("footstepClip", &FPSPlayer::footstepClip)
        .Field("footstepDistance", &FPSPlayer::footstepDistance)
        .Property("isGrounded", &FPSPlayer::isGrounded)
        .Method<float>("SetSensitivity", &FPSPlayer::SetSensitivity)
        .Method<float, float>("SetSensitivity", &FPSPlayer::SetSensitivity, {"x", "y"})
        .Method("SetSmoothing", &FPSPlayer::SetSmoothing)
        .Method("Move", &FPSPlayer::Move)
        .Method("Look", &FPSPlayer::Look)
        .Method("Teleport", &FPSPlayer::Teleport);
}
NW_REGISTER(FPSPlayer)

namespace {

// Look input is in the kit's units: one unit turns the view by the sensitivity in degrees.
constexpr float kMouseUnitsPerPixel = 0.1f;
constexpr float kStickUnitsPerSecond = 60.0f;
constexpr float kTouchUnitsPerPixel = 0.1f;
constexpr float kStickDeadZone = 0.15f;
constexpr float kFastestFall = 50.0f;

// Values past the dead zone are not rescaled: 0.14 gives 0, while 0.15 stays 0.15.
float DeadZone(float v) { return std::fabs(v) < kStickDeadZone ? 0.0f : v; }

// Keys, the left stick and the touch rig's stick, as x right and y forward, at most 1 long.
Vector2 MoveInput(const InputState& in, const touch::InputRig* rig) {
    // The sources add up before the clamp, so "w" and "d" together, (1, 1), shrink to about (0.71,
    // 0.71) and a diagonal is no faster.
    Vector2 v{};
    if (in.GetKey("w") || in.GetKey("up")) v.y += 1;
    if (in.GetKey("s") || in.GetKey("down")) v.y -= 1;
    if (in.GetKey("d") || in.GetKey("right")) v.x += 1;
    if (in.GetKey("a") || in.GetKey("left")) v.x -= 1;
    v.x += DeadZone(in.GetAxis(GamepadAxis::LeftX));
    v.y += DeadZone(in.GetAxis(GamepadAxis::LeftY));
    if (rig) v = v + rig->moveAxis;
    return Vector2::ClampMagnitude(v, 1.0f);
}

// The pointer only looks while it is locked to the view; x right, y up.
Vector2 LookInput(const InputState& in, const touch::InputRig* rig, float realDelta) {
    Vector2 v{};
    // Pixel deltas are already per frame and take no time factor: 10 pixels make 1 unit. The stick
    // is a rate, so it is multiplied by the time: full tilt for 1/60 s is also 1 unit.
    if (in.pointerLocked()) v = Vector2{in.pointerDelta().x, -in.pointerDelta().y} * kMouseUnitsPerPixel;
    v = v + Vector2{DeadZone(in.GetAxis(GamepadAxis::RightX)), DeadZone(in.GetAxis(GamepadAxis::RightY))} *
                (kStickUnitsPerSecond * realDelta);
    if (rig) v = v + Vector2{rig->lookDelta.x, -rig->lookDelta.y} * kTouchUnitsPerPixel;
    return v;
}

// Without a capsule the motor's default center, radius and height stay.
physics::MotorShape ShapeOf(const FPSPlayer& p) {
    physics::MotorShape s;
    if (const auto* capsule = p.GetComponent<CapsuleCollider>()) {
        s.center = capsule->center;
        s.radius = capsule->radius;
        s.height = capsule->height;
    }
    s.stepOffset = std::max(0.0f, p.stepOffset);
    s.slopeLimit = Mathf::Clamp(p.slopeLimit, 0.0f, 89.0f);
    return s;
}

// The player falls unless its body says it does not use gravity (a kinematic test rig).
bool FallsWithGravity(const FPSPlayer& p) {
    const Rigidbody* body = p.GetComponent<Rigidbody>();
    return !body || body->useGravity;
}

}  // namespace

void FPSPlayer::SetSensitivity(float x, float y) {
    sensitivityX = x;
    sensitivityY = y;
}

// canMove gates this call only; Update goes to Walk directly, so a player who may not move still
// falls.
void FPSPlayer::Move(Vector3 delta) {
    if (canMove) Walk(delta);
}

void FPSPlayer::Walk(Vector3 motion) {
    Transform& t = transform();
    const Vector3 from = t.position();
    // Moved by something else since (a teleport, a portal, the console): the fall starts over.
    if (placed_ && !(from == lastPosition_)) {
        verticalSpeed = 0;
        grounded_ = false;
    }
    physics::MotorResult r = physics::MoveCharacter(sceneObject(), from, motion, ShapeOf(*this), grounded_);
    grounded_ = r.grounded;
    if (r.hitCeiling && verticalSpeed > 0) verticalSpeed = 0;
    if (grounded_) {
        // Measured from where the motor really put the player, so pushing against a wall adds no
        // steps. Height is left out.
        const Vector3 d = r.position - from;
        sinceFootstep_ += std::sqrt(d.x * d.x + d.z * d.z);
        if (sinceFootstep_ >= footstepDistance && footstepDistance > 0) {
            // The excess is dropped: with a footstepDistance of 2, going from 1.9 to 2.2 plays a
            // step and starts again at 0.
            sinceFootstep_ = 0;
            if (AudioSource* feet = GetComponent<AudioSource>()) feet->PlayOneShot(footstepClip.Get());
        }
    }
    if (!(r.position == from)) t.SetPosition(r.position);
    // Read back from the transform because the next Walk compares exactly; a value rounded on the
    // way in would look like a teleport.
    lastPosition_ = t.position();
    placed_ = true;
}

void FPSPlayer::Update() {
    const float dt = Time::deltaTime();
    const InputState& in = Input::Current();
    const touch::InputRig* rig = touch::FindInputRig();
    // Uses unscaled time and comes before the dt test, so the view still turns while the time
    // scale is 0. Walking then follows the new heading.
    Look(LookInput(in, rig, Time::unscaledDeltaTime()));
    if (dt <= 0) return;

    Vector3 motion{};
    if (canMove) {
        const Vector2 wish = MoveInput(in, rig);
        Vector3 forward = transform().forward();
        // Flattened and made length 1 again, so a tilted body does not slow the walk. Forward (0,
        // 0, 1) gives right (1, 0, 0).
        forward.y = 0;
        forward = forward.Normalized();
        const Vector3 right{forward.z, 0, -forward.x};
        motion = (forward * wish.y + right * wish.x) * (moveSpeed * dt);
    }
    if (FallsWithGravity(*this)) {
        // On the ground the fall restarts each frame rather than building up: with gravity 10 and
        // dt 0.02 the speed is -0.2, a small downward motion of 0.004. An upward speed is kept.
        if (grounded_ && verticalSpeed < 0) verticalSpeed = 0;
        verticalSpeed = std::max(verticalSpeed - gravity * dt, -kFastestFall);
        motion.y += verticalSpeed * dt;
    } else {
        verticalSpeed = 0;
    }
    Walk(motion);
}

void FPSPlayer::Look(Vector2 input) {
    if (!canLook) return;
    // Smoothing halves each turn and carries the rest into the next one.
    Vector2 turn{input.x * sensitivityX, input.y * sensitivityY};
    if (smoothLook) {
        // A single turn of 8 comes out as 4, 2, 1 and so on, adding up to 8.
        smoothed_ = (smoothed_ + turn) * 0.5f;
        turn = smoothed_;
    }
    if (turn.x != 0) {
        Vector3 e = transform().localEulerAngles();
        transform().SetLocalEulerAngles({e.x, e.y + turn.x, e.z});
    }
    // Input y is up and a lower pitch looks up, hence the minus; the limit stops short of straight
    // up or down.
    pitch = Mathf::Clamp(pitch - turn.y, -85.0f, 85.0f);
    AimCamera();
}

void FPSPlayer::AimCamera() {
    // The view's pitch lives on the camera below the body, so turning never tilts the capsule.
    if (Camera* cam = GetComponentInChildren<Camera>(true))
        if (cam->sceneObject() != sceneObject()) cam->transform().SetLocalEulerAngles({pitch, 0, 0});
}

// Makes at once the resets Walk would make on seeing the jump, and sets lastPosition_ so that Walk
// does not take it for another move.
void FPSPlayer::Teleport(Vector3 position) {
    transform().SetPosition(position);
    verticalSpeed = 0;
    grounded_ = false;
    lastPosition_ = position;
}

}  // namespace nw::fps
