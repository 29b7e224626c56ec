#pragma once
// The canvas on a keypad model that the ray opener switches on and off.
#include "nw/Component.h"
#include "nw/UI.h"

class CanvasInteract : public nw::Component {
    NW_COMPONENT(CanvasInteract, nw::Component)
public:
    static void Bind(nw::ClassBuilder<CanvasInteract>& b);

    void CanvasOn();
    void CanvasOff();

private:
    nw::Ref<nw::Canvas> keyPadCanvas;
};
