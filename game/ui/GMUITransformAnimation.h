/*
 * Declares a three-channel animation that plugs into the base's per-frame steps and leaves
 * starting, pausing and stopping to it. The public speeds and offsets are the input; the protected
 * fields hold the recorded speeds and the working state of the current run.
 */
#pragma once
// Eases its element's anchored position, rotation and scale towards offsets from where it
// started, each channel at its own speed.
#include "nw/AnimationCurve.h"
#include "ui/GMUIAnimator.h"

namespace RAZUDIZ::UI {

class GMUITransformAnimation : public GMUIAnimator {
    NW_COMPONENT(GMUITransformAnimation, GMUIAnimator)
public:
    static void Bind(nw::ClassBuilder<GMUITransformAnimation>& b);

    void ResetProcessedData() override;

    float moveSpeed = 1;
    nw::AnimationCurve moveSpeedCurve;
    // Only x and y reach the element, since its anchored position has no z.
    nw::Vector3 targetPositionOffset{};
    float rotateSpeed = 1;
    nw::AnimationCurve rotateSpeedCurve;
    nw::Vector3 targetRotationOffset{};  // Euler angles in degrees
    float scaleSpeed = 1;
    nw::AnimationCurve scaleSpeedCurve;
    nw::Vector3 targetScaleOffset{};

protected:
    void Initialize() override;
    void SetSpeedValues() override;
    void UpdateTargetValues() override;
    void UpdateDifferenceValues() override;
    void UpdateCurrentValues() override;
    void HandleAnimationCompletion() override;

    // Filled by Initialize and read back by ResetProcessedData.
    float origianlMoveSpeed = 0;
    float origianlRotationSpeed = 0;
    float origianlScaleSpeed = 0;
    nw::Vector3 targetPosition{};
    nw::Quaternion targetRotation = nw::Quaternion::Identity();
    nw::Vector3 targetScale{};
    float positionDifference = 0;
    float rotationDifference = 0;
    float scaleDifference = 0;
    // Interpolation fractions that grow by speed times frame delta, not elapsed seconds; they
    // equal seconds just when the speed is 1.
    float moveTime = 0;
    float rotateTime = 0;
    float scaleTime = 0;
};

}  // namespace RAZUDIZ::UI
