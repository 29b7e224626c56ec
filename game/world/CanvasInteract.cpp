/*
 * Both methods switch the canvas component itself, not the active state of its object, and do
 * nothing while keyPadCanvas is unset.
 */
#include "world/CanvasInteract.h"

void CanvasInteract::Bind(nw::ClassBuilder<CanvasInteract>& b) {
    b.Field("keyPadCanvas", &CanvasInteract::keyPadCanvas)
        .Method("CanvasOn", &CanvasInteract::CanvasOn)
        .Method("CanvasOff", &CanvasInteract::CanvasOff);
}
NW_REGISTER(CanvasInteract)

void CanvasInteract::CanvasOn() {
    if (keyPadCanvas) keyPadCanvas->SetEnabled(true);
}

void CanvasInteract::CanvasOff() {
    if (keyPadCanvas) keyPadCanvas->SetEnabled(false);
}
