#pragma once
// Lets controls and event lists show and hide the object it sits on (event lists call
// components, not objects). Works while the object is hidden.
#include "nw/Component.h"

class ActiveSwitch : public nw::Component {
    NW_COMPONENT(ActiveSwitch, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ActiveSwitch>& b);
    void SetActive(bool active);
};
