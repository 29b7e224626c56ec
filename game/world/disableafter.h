#pragma once
// Switches its object off a set time (game time) after each switch-on. Every switch-on adds a
// call; none is cancelled.
#include "nw/Component.h"

class disableafter : public nw::Component {
    NW_COMPONENT(disableafter, nw::Component)
public:
    static void Bind(nw::ClassBuilder<disableafter>& b);

    float disableAfter = 5;

    void DisableObjectAfter();
    void OnEnable() override;
};
