/*
 * Drives one number, read through CurrentFill and written through WriteFill, so that the animation
 * steps need not care whether an image or a slider is behind it. Initialize records the starting
 * fill, and each active frame derives the target from that record, measures the remaining
 * distance, moves the fill and then tests for the end. ResetProcessedData puts the recorded fill
 * back.
 */
#include "ui/GMUIFillAnimation.h"

#include "nw/Log.h"
#include "nw/Mathf.h"

#include <cmath>

namespace RAZUDIZ::UI {

void GMUIFillAnimation::Bind(nw::ClassBuilder<GMUIFillAnimation>& b) {
    b.Field("fillType", &GMUIFillAnimation::fillType)
        .Field("fillSpeed", &GMUIFillAnimation::fillSpeed)
        .Field("fillSpeedCurve", &GMUIFillAnimation::fillSpeedCurve)
        .Field("targetfilloffSet", &GMUIFillAnimation::targetfilloffSet)
        .Field("originalFillSpeed", &GMUIFillAnimation::originalFillSpeed)
        .Field("origianlFill", &GMUIFillAnimation::origianlFill)
        .Field("targetFill", &GMUIFillAnimation::targetFill)
        .Field("fillDifference", &GMUIFillAnimation::fillDifference)
        .Field("fillTime", &GMUIFillAnimation::fillTime)
        .Field("fillImage", &GMUIFillAnimation::fillImage)
        .Field("fillSlider", &GMUIFillAnimation::fillSlider);
}
NW_REGISTER(GMUIFillAnimation)

void GMUIFillAnimation::Initialize() {
    fillImage = GetComponent<nw::Image>();
    fillSlider = GetComponent<nw::Slider>();
    GMUIAnimator::Initialize();
    originalFillSpeed = fillSpeed;
    // Missing its image or slider, the animation drives nothing; the scene data is at fault.
    if (fillType == FillType::Slider ? !fillSlider : !fillImage)
        nw::Log::Error(std::string("GMUIFillAnimation on ") + sceneObject()->name() + ": no " +
                       (fillType == FillType::Slider ? "Slider" : "Image") + " on the same object");
    // Needs the component lookups above; before them CurrentFill would return 0 and the target
    // would be built on that.
    origianlFill = CurrentFill();
}

float GMUIFillAnimation::CurrentFill() const {
    if (fillType == FillType::Slider) return fillSlider ? fillSlider->value() : 0.0f;
    return fillImage ? fillImage->fillAmount() : 0.0f;
}

void GMUIFillAnimation::WriteFill(float value) {
    if (fillType == FillType::Slider) {
        if (fillSlider) fillSlider->SetValue(value);
    } else if (fillImage) {
        fillImage->SetFillAmount(value);  // clamps to [0, 1]
    }
}

void GMUIFillAnimation::SetSpeedValues() {
    GMUIAnimator::SetSpeedValues();
    fillSpeed *= speed;
}

void GMUIFillAnimation::UpdateTargetValues() {
    // Built on the recorded fill, not the current one, so the target does not run ahead as the
    // fill moves. For an image, 0.7 plus an offset of 0.5 gives 1.2 and is cut to 1.
    const float target = origianlFill + targetfilloffSet;
    // The slider's own range bounds it from above.
    targetFill = fillType == FillType::Image ? nw::Mathf::Clamp01(target) : (target < 0 ? 0.0f : target);
}

void GMUIFillAnimation::UpdateDifferenceValues() { fillDifference = std::fabs(CurrentFill() - targetFill); }

void GMUIFillAnimation::UpdateCurrentValues() {
    GMUIAnimator::UpdateCurrentValues();
    fillTime += fillSpeed * deltaTime;
    // Starts from the current fill, not the recorded one, while the fraction grows, which gives
    // the easing. From 0 towards 1 with fillTime at 0.1 and then 0.2, the fill becomes 0.1 and
    // then 0.1 + 0.9 * 0.2 = 0.28.
    WriteFill(nw::Mathf::Lerp(CurrentFill(), targetFill, fillTime));
}

void GMUIFillAnimation::HandleAnimationCompletion() {
    // The tolerance ends the run close to the target: 0.995 against 1 already counts as done.
    if (fillDifference <= 0.01f) CompleteAnimation();
}

void GMUIFillAnimation::ResetProcessedData() {
    GMUIAnimator::ResetProcessedData();
    // Left over, the old fraction would make the next run jump ahead in its first step.
    fillTime = 0;
    fillSpeed = originalFillSpeed;
    WriteFill(fillType == FillType::Slider ? origianlFill : nw::Mathf::Clamp01(origianlFill));
}

}  // namespace RAZUDIZ::UI
