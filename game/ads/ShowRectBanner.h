#pragma once
// On a panel: switches to the rectangle banner whenever the panel appears.
#include "nw/Component.h"

class ShowRectBanner : public nw::Component {
    NW_COMPONENT(ShowRectBanner, nw::Component)
public:
    void OnEnable() override;

    static void Bind(nw::ClassBuilder<ShowRectBanner>&) {}  // no fields or operations of its own
};
