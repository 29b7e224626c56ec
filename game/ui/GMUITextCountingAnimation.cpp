/*
 * Counts by interpolating between the recorded start value and targetValue, with countTime as the
 * fraction. Initialize takes the configured speed, start and target as the record, each active
 * frame measures the distance, advances the count and writes the label, and ResetProcessedData
 * returns the numbers to that record.
 */
#include "ui/GMUITextCountingAnimation.h"

#include "nw/Log.h"
#include "nw/Mathf.h"
#include "nw/Time.h"

#include <cmath>
#include <cstdio>

namespace RAZUDIZ::UI {

void GMUITextCountingAnimation::Bind(nw::ClassBuilder<GMUITextCountingAnimation>& b) {
    b.Field("countSpeed", &GMUITextCountingAnimation::countSpeed)
        .Field("currentValue", &GMUITextCountingAnimation::currentValue)
        .Field("targetValue", &GMUITextCountingAnimation::targetValue)
        .Field("useWholeNumbers", &GMUITextCountingAnimation::useWholeNumbers)
        .Field("text", &GMUITextCountingAnimation::text)
        .Field("originalCountSpeed", &GMUITextCountingAnimation::originalCountSpeed)
        .Field("originalStartValue", &GMUITextCountingAnimation::originalStartValue)
        .Field("originalTargetValue", &GMUITextCountingAnimation::originalTargetValue)
        .Field("valueDifference", &GMUITextCountingAnimation::valueDifference)
        .Field("countTime", &GMUITextCountingAnimation::countTime);
}
NW_REGISTER(GMUITextCountingAnimation)

std::string GMUITextCountingAnimation::FormatValue(float value) {
    char buffer[32];
    // %G drops trailing zeros and turns to exponent form when 7 digits cannot hold the integer
    // part: 42.5 shows as 42.5, 12345678 as 1.234568E+07. Even a negative value with an exponent
    // fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

void GMUITextCountingAnimation::Initialize() {
    GMUIAnimator::Initialize();
    text = GetComponent<nw::Text>();
    // Without its label the count still runs; there is just nothing to show it on.
    if (!text) nw::Log::Error("GMUITextCountingAnimation on " + sceneObject()->name() + ": no Text on the same object");
    // Copied because the running steps overwrite countSpeed and currentValue. The start value is
    // also the fixed end that UpdateCurrentValues interpolates from.
    originalCountSpeed = countSpeed;
    originalStartValue = currentValue;
    originalTargetValue = targetValue;
}

void GMUITextCountingAnimation::SetSpeedValues() {
    GMUIAnimator::SetSpeedValues();
    countSpeed *= speed;
}

void GMUITextCountingAnimation::UpdateDifferenceValues() { valueDifference = std::fabs(currentValue - targetValue); }

void GMUITextCountingAnimation::UpdateCurrentValues() {
    GMUIAnimator::UpdateCurrentValues();
    // Scaled time, whatever useUnscaledTimeScale says: the count stands still while paused.
    countTime += countSpeed * nw::Time::deltaTime();
    // Interpolating from the recorded start keeps the pace even: from 0 to 100, a countTime of
    // 0.25 gives 25 and 0.5 gives 50. It also keeps the rounding below from feeding into the next
    // frame.
    currentValue = nw::Mathf::Lerp(originalStartValue, targetValue, countTime);
    // Halves go to the even neighbour, so 2.5 shows as 2 and 3.5 as 4.
    if (useWholeNumbers) currentValue = nw::Mathf::RoundHalfEven(currentValue);
    if (text) text->SetText(FormatValue(currentValue));
}

void GMUITextCountingAnimation::HandleAnimationCompletion() {
    // An exact test with no tolerance, on the difference measured before this frame's step.
    if (valueDifference == 0) CompleteAnimation();
}

void GMUITextCountingAnimation::ResetProcessedData() {
    GMUIAnimator::ResetProcessedData();
    countSpeed = originalCountSpeed;
    currentValue = originalStartValue;
    // A target assigned after Initialize is replaced by the recorded one here.
    targetValue = originalTargetValue;
    countTime = 0;
}

}  // namespace RAZUDIZ::UI
