#pragma once
// Pointer and finger presses on the canvases: a button or toggle fires when released over the
// control it went down on (sliding off cancels); a slider follows the pointer while held.
#include "engine/gfx/UiLayout.h"

namespace nw {

class PointerPresses {
public:
    void Down(const std::vector<gfx::UiElement>& layout, float x, float y);
    void Move(const std::vector<gfx::UiElement>& layout, float x, float y);
    void Up(const std::vector<gfx::UiElement>& layout, float x, float y);

private:
    Ref<Component> down_;  // a control destroyed while held reads as none and matches nothing
    bool slider_ = false;
};

}  // namespace nw
