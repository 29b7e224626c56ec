/*
 * Runs the shared life cycle of an animation as a small state machine on two flags: shouldPlay
 * says it was started, isPlaying says it is advancing. Initialize records speed and pose, a start
 * sets both flags, and Update then calls the virtual steps in a fixed order until a derived
 * completion step calls CompleteAnimation. Pausing and holding clear isPlaying but leave
 * shouldPlay set, whereas ResetProcessedData clears both and restores what was recorded.
 */
#include "ui/GMUIAnimator.h"

#include "nw/Time.h"

#include <algorithm>

namespace RAZUDIZ::UI {

void GMUIAnimator::Bind(nw::ClassBuilder<GMUIAnimator>& b) {
    b.Field("speed", &GMUIAnimator::speed)
        .Field("wrapMode", &GMUIAnimator::wrapMode)
        .Field("playOnAwake", &GMUIAnimator::playOnAwake)
        .Field("timeToStart", &GMUIAnimator::timeToStart)
        .Field("useUnscaledTimeScale", &GMUIAnimator::useUnscaledTimeScale)
        .Field("autoReverse", &GMUIAnimator::autoReverse)
        .Field("reverse", &GMUIAnimator::reverse)
        .Field("applyRootMotion", &GMUIAnimator::applyRootMotion)
        .Field("onAnimationStart", &GMUIAnimator::onAnimationStart)
        .Field("onAnimationFinished", &GMUIAnimator::onAnimationFinished)
        .Field("onAnimationPaused", &GMUIAnimator::onAnimationPaused)
        .Field("onAnimationResumed", &GMUIAnimator::onAnimationResumed)
        .Field("originalSpeed", &GMUIAnimator::originalSpeed)
        .Field("originalPosition", &GMUIAnimator::originalPosition)
        .Field("originalRotation", &GMUIAnimator::originalRotation)
        .Field("originalScale", &GMUIAnimator::originalScale)
        .Field("animationTime", &GMUIAnimator::animationTime)
        .Field("shouldPlay", &GMUIAnimator::shouldPlay)
        .Field("isPlaying", &GMUIAnimator::isPlaying)
        .Field("deltaTime", &GMUIAnimator::deltaTime)
        .Field("realtimeSinceStartup", &GMUIAnimator::realtimeSinceStartup)
        .Field("previousTimeSinceStartup", &GMUIAnimator::previousTimeSinceStartup)
        .Method("Play", static_cast<void (GMUIAnimator::*)()>(&GMUIAnimator::Play))
        .Method<float>("Play", &GMUIAnimator::Play)
        .Method("Stop", &GMUIAnimator::Stop)
        .Method("Pause", &GMUIAnimator::Pause)
        .Method("Resume", &GMUIAnimator::Resume)
        .Method("ResetProcessedData", &GMUIAnimator::ResetProcessedData);
}
NW_REGISTER(GMUIAnimator)

void GMUIAnimator::Awake() {
    // Set before the first Update, so that the first unscaled delta does not count the time the
    // program ran before this object was created.
    previousTimeSinceStartup = static_cast<float>(nw::Time::realtimeSinceStartup());
    GMUIElement::Awake();  // runs Initialize
}

void GMUIAnimator::Initialize() {
    GMUIElement::Initialize();
    // Pause, Stop and CompleteAnimation write 0 into speed, so this copy is what Resume and
    // ResetProcessedData restore from.
    originalSpeed = speed;
    if (nw::RectTransform* rt = RectTransform()) {
        originalPosition = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
        originalRotation = rt->localRotation();
        originalScale = rt->localScale();
    }
}

void GMUIAnimator::OnEnable() {
    // Runs at every enable, not just the first. A delay of 0 still goes through PlayRoutine.
    if (playOnAwake && !isPlaying) StartRoutine(PlayRoutine(timeToStart));
}

void GMUIAnimator::OnDisable() {
    // shouldPlay stays true through a pause or a held end, so those are reset here too. With
    // applyRootMotion set, the element keeps its pose and progress. The call is virtual and so
    // reaches the derived reset.
    if (shouldPlay && !applyRootMotion) ResetProcessedData();
}

void GMUIAnimator::Update() {
    // Comes before the early return so that the real-time mark keeps moving while paused;
    // otherwise the first frame after Resume would count the whole pause as one delta.
    HandleUnscaledDeltaTime();
    if (!isPlaying || !shouldPlay) return;
    SetSpeedValues();
    UpdateTargetValues();
    // Differences are taken before the values move, so the completion test below judges the state
    // this frame began with. A step that lands on the target is therefore noticed one frame later.
    UpdateDifferenceValues();
    UpdateCurrentValues();
    HandleAnimationCompletion();
}

void GMUIAnimator::HandleUnscaledDeltaTime() {
    float delta;
    if (useUnscaledTimeScale) {
        realtimeSinceStartup = static_cast<float>(nw::Time::realtimeSinceStartup());
        delta = realtimeSinceStartup - previousTimeSinceStartup;
        previousTimeSinceStartup = realtimeSinceStartup;
    } else {
        delta = nw::Time::deltaTime();
    }
    deltaTime = std::max(delta, 0.0f);  // a clock that stepped back counts as no time
}

void GMUIAnimator::SetSpeedValues() {
    if (reverse) {
        // Clearing the flag makes this a single flip: a speed of 2 becomes -2 and stays there,
        // instead of changing sign each frame.
        speed = -speed;
        reverse = false;
    }
}

void GMUIAnimator::UpdateCurrentValues() { animationTime += speed * nw::Time::deltaTime(); }

void GMUIAnimator::StartPlaying() {
    shouldPlay = true;
    isPlaying = true;
    // Fired after both flags are set, so a listener that stops or resets the animation is not
    // overruled here.
    onAnimationStart.Invoke();
}

void GMUIAnimator::Play() { StartPlaying(); }

void GMUIAnimator::Play(float delay) { StartRoutine(PlayRoutine(delay)); }

nw::Routine GMUIAnimator::PlayRoutine(float time) {
    // The wait uses the same kind of clock that the frame delta does.
    if (useUnscaledTimeScale) co_await nw::RealSeconds{time};
    else co_await nw::Seconds{time};
    StartPlaying();
}

void GMUIAnimator::Stop() {
    if (wrapMode == UIAnimationWrapMode::Loop) {
        ResetProcessedData();
    } else {
        isPlaying = false;
        speed = 0;
    }
}

void GMUIAnimator::Pause() {
    isPlaying = false;
    speed = 0;
}

void GMUIAnimator::Resume() {
    isPlaying = true;
    speed = originalSpeed;
}

void GMUIAnimator::CompleteAnimation() {
    // Listeners run before the state changes below, so they still see isPlaying as true.
    onAnimationFinished.Invoke();
    if (autoReverse) reverse = true;
    if (wrapMode == UIAnimationWrapMode::Loop) {
        ResetProcessedData();
    } else {
        isPlaying = false;
        speed = 0;
    }
}

void GMUIAnimator::ResetProcessedData() {
    shouldPlay = false;
    isPlaying = false;
    animationTime = 0;
    speed = originalSpeed;
    // Without a rectangle transform the flags, time and speed are still reset; just the pose is
    // skipped.
    if (nw::RectTransform* rt = RectTransform()) {
        rt->anchoredPosition = {originalPosition.x, originalPosition.y};
        rt->SetLocalRotation(originalRotation);
        rt->SetLocalScale(originalScale);
    }
}

}  // namespace RAZUDIZ::UI
