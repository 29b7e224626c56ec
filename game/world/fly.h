#pragma once
// Drifts its object backwards along its own axes, 0.4 units a frame whatever the frame time.
#include "nw/Component.h"

class fly : public nw::Component {
    NW_COMPONENT(fly, nw::Component)
public:
    static void Bind(nw::ClassBuilder<fly>&) {}
    void Update() override;
};
