#pragma once
// Counts the number in a text label from a start value to a target value, linearly, in scaled
// game time.
#include "nw/UI.h"
#include "ui/GMUIAnimator.h"

#include <string>

namespace RAZUDIZ::UI {

class GMUITextCountingAnimation : public GMUIAnimator {
    NW_COMPONENT(GMUITextCountingAnimation, GMUIAnimator)
public:
    static void Bind(nw::ClassBuilder<GMUITextCountingAnimation>& b);

    void ResetProcessedData() override;

    // How a value shows: the shortest general form with at most 7 significant digits (42, 42.5).
    static std::string FormatValue(float value);

    float countSpeed = 0;  // growth of the count time per second
    float currentValue = 0;
    float targetValue = 0;
    bool useWholeNumbers = false;

protected:
    void Initialize() override;
    void SetSpeedValues() override;
    void UpdateDifferenceValues() override;
    void UpdateCurrentValues() override;
    void HandleAnimationCompletion() override;

    nw::Ref<nw::Text> text;
    float originalCountSpeed = 0;
    float originalStartValue = 0;
    float originalTargetValue = 0;
    float valueDifference = 0;
    float countTime = 0;
};

}  // namespace RAZUDIZ::UI
