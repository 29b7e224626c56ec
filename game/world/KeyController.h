#pragma once
// Receives the keypad panel's button presses (digit, enter, clear, close) and passes them on to
// the controller on its own object.
#include "nw/Component.h"
#include "world/KeyPad.h"
#include "world/KeyPadController.h"

class KeyController : public nw::Component {
    NW_COMPONENT(KeyController, nw::Component)
public:
    static void Bind(nw::ClassBuilder<KeyController>& b);

    nw::Ref<KeyPad> keyPad;

    void KeyPressNum(int keyNumber);
    void KeyPressEnt();
    void KeyPressClr();
    void KeyPressClose();

    void Start() override;
    // While the panel is open the keyboard types on it too: digits, Backspace clears, Enter checks.
    void Update() override;

private:
    nw::Ref<KeyPadController> kpController;
};
