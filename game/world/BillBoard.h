#pragma once
// Turns a sprite to face the way the main camera looks, after everything else has moved.
#include "nw/Component.h"

class BillBoard : public nw::Component {
    NW_COMPONENT(BillBoard, nw::Component)
public:
    static void Bind(nw::ClassBuilder<BillBoard>&) {}
    void LateUpdate() override;
};
