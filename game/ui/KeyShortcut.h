#pragma once
// A button the keyboard or the pad presses as well: any of `keys` going down presses `button`
// (the Button on this object when none is set) while it is on screen and usable. Key names are
// the input's own: "e", "return", "space", "pad a", "1", "keypad 1", "backspace".
#include "nw/UI.h"

#include <string>
#include <vector>

class KeyShortcut : public nw::Component {
    NW_COMPONENT(KeyShortcut, nw::Component)
public:
    static void Bind(nw::ClassBuilder<KeyShortcut>& b);

    std::vector<std::string> keys;
    nw::Ref<nw::Button> button;

    void Update() override;
};
