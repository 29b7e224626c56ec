/*
 * Remembers the control a press went down on, and presses it through PressAt only while ControlAt
 * still finds that same control under the point.
 */
#include "engine/input/PointerPresses.h"

namespace nw {

void PointerPresses::Down(const std::vector<gfx::UiElement>& layout, float x, float y) {
    Component* c = gfx::ControlAt(layout, x, y);
    down_ = c;
    slider_ = dynamic_cast<Slider*>(c) != nullptr;
    if (slider_) gfx::PressAt(layout, x, y);
}

void PointerPresses::Move(const std::vector<gfx::UiElement>& layout, float x, float y) {
    if (down_ && slider_ && gfx::ControlAt(layout, x, y) == down_.Get()) gfx::PressAt(layout, x, y);
}

void PointerPresses::Up(const std::vector<gfx::UiElement>& layout, float x, float y) {
    Component* c = down_.Get();
    const bool slider = slider_;
    // Forgotten before PressAt runs, so the press is already over whatever the control then does.
    down_ = nullptr;
    slider_ = false;
    if (c && !slider && gfx::ControlAt(layout, x, y) == c) gfx::PressAt(layout, x, y);
}

}  // namespace nw
