#pragma once
// Base of the self-running UI animations. It owns the life cycle (delayed start, play, pause,
// resume, stop, reset), the frame clock and the fixed order of the per-frame steps; a concrete
// animation overrides single steps, calling the base step first where the base has one.
#include "nw/EventList.h"
#include "nw/Quaternion.h"
#include "nw/Routine.h"
#include "nw/Vector.h"
#include "ui/GMUIElement.h"
#include "ui/UIAnimationWrapMode.h"

namespace RAZUDIZ::UI {

class GMUIAnimator : public GMUIElement {
    NW_COMPONENT(GMUIAnimator, GMUIElement)
public:
    static void Bind(nw::ClassBuilder<GMUIAnimator>& b);

    // Starts at once (and fires the start list again when already playing).
    void Play();
    // Starts after a delay, in real or scaled time as useUnscaledTimeScale says.
    void Play(float timeToStart);
    // Loop: back to the recorded start. Hold: stops where it is.
    void Stop();
    void Pause();
    // Advances again at the recorded speed; does not start an animation that was never started.
    void Resume();
    // Back to the recorded start pose, stopped.
    virtual void ResetProcessedData();

    bool ShouldPlay() const { return shouldPlay; }
    bool IsPlaying() const { return isPlaying; }
    float Speed() const { return speed; }

    // The frame delta first; the five steps only while started and advancing.
    void Update() override;

    // Configuration, as the scene data sets it.
    float speed = 1;
    UIAnimationWrapMode wrapMode = UIAnimationWrapMode::Hold;
    bool playOnAwake = true;
    float timeToStart = 0;
    bool useUnscaledTimeScale = true;
    bool autoReverse = false;
    bool reverse = false;
    bool applyRootMotion = false;
    nw::EventList<> onAnimationStart;
    nw::EventList<> onAnimationFinished;
    nw::EventList<> onAnimationPaused;
    nw::EventList<> onAnimationResumed;

protected:
    void Awake() override;
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void SetSpeedValues();
    virtual void UpdateTargetValues() {}
    virtual void UpdateDifferenceValues() {}
    virtual void UpdateCurrentValues();
    virtual void HandleAnimationCompletion() {}

    // The frame delta: real time since the previous frame, or the scaled frame time; never below 0.
    void HandleUnscaledDeltaTime();
    nw::Routine PlayRoutine(float time);
    // What every concrete animation does once its completion test holds.
    void CompleteAnimation();

    float originalSpeed = 0;
    nw::Vector3 originalPosition{};
    nw::Quaternion originalRotation = nw::Quaternion::Identity();
    nw::Vector3 originalScale{1, 1, 1};
    float animationTime = 0;
    bool shouldPlay = false;
    bool isPlaying = false;
    float deltaTime = 0;
    float realtimeSinceStartup = 0;
    float previousTimeSinceStartup = 0;

private:
    void StartPlaying();
};

}  // namespace RAZUDIZ::UI
