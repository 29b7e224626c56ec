#pragma once
// Opens and closes the on-screen keypad panel, handing the player's controls to and from it.
#include "nw/Component.h"
#include "nw/SceneObject.h"

class KeyPad : public nw::Component {
    NW_COMPONENT(KeyPad, nw::Component)
public:
    static void Bind(nw::ClassBuilder<KeyPad>& b);

    nw::Ref<nw::SceneObject> KeyPadUI;

    void ShowKeypadUI(bool active);
};
