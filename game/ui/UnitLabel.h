#pragma once
// A unit written beside a number that code writes bare (the hint's distance): the Text on this
// object shows only while `value` is on screen with something to say, so the unit goes when the
// number does.
#include "nw/UI.h"

class UnitLabel : public nw::Component {
    NW_COMPONENT(UnitLabel, nw::Component)
public:
    static void Bind(nw::ClassBuilder<UnitLabel>& b);

    nw::Ref<nw::Text> value;

    void LateUpdate() override;
};
