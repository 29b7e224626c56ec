/*
 * Moves position, rotation and scale side by side, each with its own speed, growing fraction and
 * remaining difference. Targets are rebuilt every active frame from the pose the base recorded
 * plus the offsets, then the differences are measured and the element is moved. The three channels
 * share one ending: the animation completes when all of them are within tolerance together.
 */
#include "ui/GMUITransformAnimation.h"

#include <cmath>

namespace RAZUDIZ::UI {

void GMUITransformAnimation::Bind(nw::ClassBuilder<GMUITransformAnimation>& b) {
    b.Field("moveSpeed", &GMUITransformAnimation::moveSpeed)
        .Field("moveSpeedCurve", &GMUITransformAnimation::moveSpeedCurve)
        .Field("targetPositionOffset", &GMUITransformAnimation::targetPositionOffset)
        .Field("rotateSpeed", &GMUITransformAnimation::rotateSpeed)
        .Field("rotateSpeedCurve", &GMUITransformAnimation::rotateSpeedCurve)
        .Field("targetRotationOffset", &GMUITransformAnimation::targetRotationOffset)
        .Field("scaleSpeed", &GMUITransformAnimation::scaleSpeed)
        .Field("scaleSpeedCurve", &GMUITransformAnimation::scaleSpeedCurve)
        .Field("targetScaleOffset", &GMUITransformAnimation::targetScaleOffset)
        .Field("origianlMoveSpeed", &GMUITransformAnimation::origianlMoveSpeed)
        .Field("origianlRotationSpeed", &GMUITransformAnimation::origianlRotationSpeed)
        .Field("origianlScaleSpeed", &GMUITransformAnimation::origianlScaleSpeed)
        .Field("targetPosition", &GMUITransformAnimation::targetPosition)
        .Field("targetRotation", &GMUITransformAnimation::targetRotation)
        .Field("targetScale", &GMUITransformAnimation::targetScale)
        .Field("positionDifference", &GMUITransformAnimation::positionDifference)
        .Field("rotationDifference", &GMUITransformAnimation::rotationDifference)
        .Field("scaleDifference", &GMUITransformAnimation::scaleDifference)
        .Field("moveTime", &GMUITransformAnimation::moveTime)
        .Field("rotateTime", &GMUITransformAnimation::rotateTime)
        .Field("scaleTime", &GMUITransformAnimation::scaleTime);
}
NW_REGISTER(GMUITransformAnimation)

void GMUITransformAnimation::Initialize() {
    GMUIAnimator::Initialize();
    // The configured speeds are kept because SetSpeedValues changes the working ones in place.
    origianlMoveSpeed = moveSpeed;
    origianlRotationSpeed = rotateSpeed;
    origianlScaleSpeed = scaleSpeed;
}

void GMUITransformAnimation::SetSpeedValues() {
    GMUIAnimator::SetSpeedValues();
    moveSpeed *= speed;
    rotateSpeed *= speed;
    scaleSpeed *= speed;
}

void GMUITransformAnimation::UpdateTargetValues() {
    // Uses the recorded pose, so a changed offset takes effect on the next active frame and the
    // target does not drift with the element.
    targetPosition = originalPosition + targetPositionOffset;
    // The offset is added angle by angle in Euler form, not as a combined rotation: 30 degrees
    // about z plus an offset of 90 aims at 120.
    targetRotation = nw::Quaternion::Euler(originalRotation.EulerAngles() + targetRotationOffset);
    // Added, not multiplied: a scale of 1 with an offset of 0.5 aims at 1.5.
    targetScale = originalScale + targetScaleOffset;
}

void GMUITransformAnimation::UpdateDifferenceValues() {
    nw::RectTransform* rt = RectTransform();
    // Without a transform the differences keep their last values.
    if (!rt) return;
    positionDifference = nw::Vector2::Distance(rt->anchoredPosition, {targetPosition.x, targetPosition.y});
    rotationDifference = nw::Quaternion::Angle(rt->localRotation(), targetRotation);
    // Compares the lengths of the two scale vectors, times 100. The factor tightens the completion
    // test: its limit of 0.00001 stands for 0.0000001 in actual length.
    scaleDifference = std::fabs(100 * targetScale.Magnitude() - 100 * rt->localScale().Magnitude());
}

void GMUITransformAnimation::UpdateCurrentValues() {
    GMUIAnimator::UpdateCurrentValues();
    nw::RectTransform* rt = RectTransform();
    if (!rt) return;
    moveTime += moveSpeed * deltaTime;
    // Interpolation starts at the present position, so each step covers a share of what is left.
    // Towards 100 with moveTime at 0.1 and then 0.2, x goes from 0 to 10 and then to 10 + 90 * 0.2
    // = 28. Rotation and scale below work the same way.
    const nw::Vector3 from{rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    const nw::Vector3 moved = nw::Vector3::Lerp(from, targetPosition, moveTime);
    // The anchored position has two components, so z is dropped.
    rt->anchoredPosition = {moved.x, moved.y};
    rotateTime += rotateSpeed * deltaTime;
    rt->SetLocalRotation(nw::Quaternion::Slerp(rt->localRotation(), targetRotation, rotateTime));
    scaleTime += scaleSpeed * deltaTime;
    rt->SetLocalScale(nw::Vector3::Lerp(rt->localScale(), targetScale, scaleTime));
}

void GMUITransformAnimation::HandleAnimationCompletion() {
    // A channel that arrives early keeps being stepped until the slowest one is there as well.
    if (positionDifference <= 0.00001f && rotationDifference <= 0.000001f && scaleDifference <= 0.00001f)
        CompleteAnimation();
}

void GMUITransformAnimation::ResetProcessedData() {
    // The base puts the pose, flags and overall speed back; what follows is the state it does not
    // know about.
    GMUIAnimator::ResetProcessedData();
    // The fractions must return to 0 with the pose, or the next run would begin with a large step.
    moveTime = rotateTime = scaleTime = 0;
    moveSpeed = origianlMoveSpeed;
    rotateSpeed = origianlRotationSpeed;
    scaleSpeed = origianlScaleSpeed;
}

}  // namespace RAZUDIZ::UI
