#pragma once
// Moves a scroll bar smoothly by a step when its increment or decrement button is pressed, and
// greys the buttons out at the ends of the range.
#include "nw/Layout.h"
#include "nw/Routine.h"
#include "nw/UI.h"
#include "ui/GMUIElement.h"

namespace RAZUDIZ::Utils::MiniComponents::UI {

class ScrollBarIncrementer : public RAZUDIZ::UI::GMUIElement {
    NW_COMPONENT(ScrollBarIncrementer, RAZUDIZ::UI::GMUIElement)
public:
    static void Bind(nw::ClassBuilder<ScrollBarIncrementer>& b);

    nw::Ref<nw::Scrollbar> scrollBar;
    float speed = 10;
    nw::Ref<nw::Button> incrementButton;
    nw::Ref<nw::Button> decrementButton;

    void Increment(float step);
    void Decrement(float step);
    // Moves towards the current target, replacing a running move.
    void Move();
    // From a scroll view's normalised position: only x counts.
    void SetButtonsStatus(nw::Vector2 value);

    float TargetValue() const { return targetValue; }
    bool IsMoving() const { return static_cast<bool>(moveRoutine); }

protected:
    nw::Routine MoveRoutine();

private:
    nw::RoutineHandle moveRoutine{};
    float targetValue = 0;
    bool moveEnded_ = false;
};

}  // namespace RAZUDIZ::Utils::MiniComponents::UI
