/*
 * Glides a scroll bar to a target value with a routine that takes one step per frame. Increment
 * and Decrement set targetValue from the bar's present value and call Move, which replaces a glide
 * still under way, so at most one routine drives the bar. SetButtonsStatus separately disables the
 * button for an end already reached.
 */
#include "ui/ScrollBarIncrementer.h"

#include "nw/Mathf.h"
#include "nw/Time.h"

namespace RAZUDIZ::Utils::MiniComponents::UI {

void ScrollBarIncrementer::Bind(nw::ClassBuilder<ScrollBarIncrementer>& b) {
    using S = ScrollBarIncrementer;
    b.Field("scrollBar", &S::scrollBar)
        .Field("speed", &S::speed)
        .Field("incrementButton", &S::incrementButton)
        .Field("decrementButton", &S::decrementButton)
        .Property("targetValue", &S::TargetValue)
        .Property("moving", &S::IsMoving)
        .Method<float>("Increment", &S::Increment)
        .Method<float>("Decrement", &S::Decrement)
        .Method("Move", &S::Move)
        .Method<nw::Vector2>("SetButtonsStatus", &S::SetButtonsStatus);
}
NW_REGISTER(ScrollBarIncrementer)

void ScrollBarIncrementer::Increment(float step) {
    if (!scrollBar) return;
    // Clamped to the bar's range: 0.9 plus a step of 0.25 aims at 1.
    targetValue = nw::Mathf::Clamp01(scrollBar->value() + step);
    Move();
}

void ScrollBarIncrementer::Decrement(float step) {
    if (!scrollBar) return;
    targetValue = nw::Mathf::Clamp01(scrollBar->value() - step);
    Move();
}

void ScrollBarIncrementer::Move() {
    // Two routines running at once would both move the bar in the same frame.
    if (moveRoutine) StopRoutine(moveRoutine);
    moveRoutine = {};
    // A routine already at its target ends inside StartRoutine; its handle is then kept as none.
    moveEnded_ = false;
    nw::RoutineHandle started = StartRoutine(MoveRoutine());
    if (!moveEnded_) moveRoutine = started;
}

nw::Routine ScrollBarIncrementer::MoveRoutine() {
    while (scrollBar && !nw::Mathf::Approximately(scrollBar->value(), targetValue)) {
        // Covers a share of the remaining distance: speed 5 with a frame of 0.1 s goes half the
        // way, so the glide slows as it nears the target.
        scrollBar->SetValue(nw::Mathf::Lerp(scrollBar->value(), targetValue, speed * nw::Time::deltaTime()));
        co_await nw::NextFrame{};
    }
    moveRoutine = {};
    moveEnded_ = true;
}

void ScrollBarIncrementer::SetButtonsStatus(nw::Vector2 value) {
    // Only x counts. The margins allow for a bar resting just short of an end: 0.995 already
    // disables incrementing.
    if (incrementButton) incrementButton->interactable = value.x < 0.99f;
    if (decrementButton) decrementButton->interactable = value.x > 0.01f;
}

}  // namespace RAZUDIZ::Utils::MiniComponents::UI
