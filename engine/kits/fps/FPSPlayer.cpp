#include "platform/FirstPersonKit.h"
#include "platform/Mathf.h"
#include "platform/Transform.h"

namespace nw::fps {

void FPSPlayer::Bind(ClassBuilder<FPSPlayer>& b) {
    b.Field("canMove", &FPSPlayer::canMove)
        .Field("canLook", &FPSPlayer::canLook)
        .Field("sensitivityX", &FPSPlayer::sensitivityX)
        .Field("sensitivityY", &FPSPlayer::sensitivityY)
        .Field("smoothLook", &FPSPlayer::smoothLook)
        .Field("moveSpeed", &FPSPlayer::moveSpeed)
        .Field("pitch", &FPSPlayer::pitch)
        .Method<float>("SetSensitivity", &FPSPlayer::SetSensitivity)
        .Method<float, float>("SetSensitivity", &FPSPlayer::SetSensitivity, {"x", "y"})
        .Method("SetSmoothing", &FPSPlayer::SetSmoothing)
        .Method("Move", &FPSPlayer::Move)
        .Method("Look", &FPSPlayer::Look)
        .Method("Teleport", &FPSPlayer::Teleport);
}
NW_REGISTER(FPSPlayer)

void FPSPlayer::SetSensitivity(float x, float y) {
    sensitivityX = x;
    sensitivityY = y;
}

void FPSPlayer::Move(Vector3 delta) {
    if (canMove) transform().Translate(delta);
}

void FPSPlayer::Look(Vector2 input) {
    if (!canLook) return;
    // Smoothing halves each turn and carries the rest into the next one.
    Vector2 turn{input.x * sensitivityX, input.y * sensitivityY};
    if (smoothLook) {
        smoothed_ = (smoothed_ + turn) * 0.5f;
        turn = smoothed_;
    }
    Vector3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y + turn.x, e.z});
    pitch = Mathf::Clamp(pitch - turn.y, -85.0f, 85.0f);
}

void FPSPlayer::Teleport(Vector3 position) { transform().SetPosition(position); }

}  // namespace nw::fps
