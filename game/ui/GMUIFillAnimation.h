#pragma once
// Eases an image's fill amount or a slider's value towards the recorded fill plus an offset.
#include "nw/AnimationCurve.h"
#include "nw/UI.h"
#include "ui/FillType.h"
#include "ui/GMUIAnimator.h"

namespace RAZUDIZ::UI {

class GMUIFillAnimation : public GMUIAnimator {
    NW_COMPONENT(GMUIFillAnimation, GMUIAnimator)
public:
    static void Bind(nw::ClassBuilder<GMUIFillAnimation>& b);

    void ResetProcessedData() override;

    FillType fillType = FillType::Image;
    float fillSpeed = 0;  // growth of the fill time per second
    nw::AnimationCurve fillSpeedCurve;
    float targetfilloffSet = 0;

protected:
    void Initialize() override;
    void SetSpeedValues() override;
    void UpdateTargetValues() override;
    void UpdateDifferenceValues() override;
    void UpdateCurrentValues() override;
    void HandleAnimationCompletion() override;

    float originalFillSpeed = 0;
    float origianlFill = 0;
    float targetFill = 0;
    float fillDifference = 0;
    float fillTime = 0;
    nw::Ref<nw::Image> fillImage;
    nw::Ref<nw::Slider> fillSlider;

private:
    // The driven value now; 0 when the image or slider it needs is missing.
    float CurrentFill() const;
    void WriteFill(float value);
};

}  // namespace RAZUDIZ::UI
