/*
 * Turns presses on the keypad panel, from its buttons or from the keyboard, into edits of the code
 * display and requests to check it. Update maps keys to the same KeyPress methods the buttons use,
 * so both inputs follow one path. Start fetches the KeyPadController from the same object; until
 * then, or without one, digit, enter and clear presses do nothing. The number of digits typed is
 * kept in the display's character limit, which KeyPressNum raises and KeyPressClr resets.
 */
#include "world/KeyController.h"

#include "nw/Input.h"
#include "nw/SceneObject.h"

#include <string>

void KeyController::Bind(nw::ClassBuilder<KeyController>& b) {
    b.Field("keyPad", &KeyController::keyPad)
        .Method<int>("KeyPressNum", &KeyController::KeyPressNum)
        .Method("KeyPressEnt", &KeyController::KeyPressEnt)
        .Method("KeyPressClr", &KeyController::KeyPressClr)
        .Method("KeyPressClose", &KeyController::KeyPressClose);
}
NW_REGISTER(KeyController)

void KeyController::Start() { kpController = GetComponent<KeyPadController>(); }

void KeyController::Update() {
    const KeyPad* pad = keyPad ? keyPad.Get() : GetComponent<KeyPad>();
    const nw::SceneObject* panel = pad ? pad->KeyPadUI.Get() : nullptr;
    // Without this check, number keys pressed during normal play would type into a closed keypad.
    if (!panel || !panel->activeInHierarchy()) return;
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string d = std::to_string(digit);
        if (nw::Input::GetKeyDown(d) || nw::Input::GetKeyDown("keypad " + d)) KeyPressNum(digit);
    }
    if (nw::Input::GetKeyDown("backspace")) KeyPressClr();
    if (nw::Input::GetKeyDown("return") || nw::Input::GetKeyDown("keypad enter")) KeyPressEnt();
}

void KeyController::KeyPressNum(int keyNumber) {
    KeyPadController* controller = kpController.Get();
    if (!controller) return;
    controller->SingleBeep();
    nw::InputField* display = controller->codeText.Get();
    if (!display) return;
    const int count = display->characterLimit();
    // With characterLim 4, a count of 3 still passes (3 > 3 is false) and becomes 4; the next
    // press stops here.
    if (count > controller->characterLim - 1) return;  // full: only the beep
    // The limit goes up before the text, otherwise the field would have no room for the new digit.
    display->SetCharacterLimit(count + 1);
    display->SetText(display->text() + std::to_string(keyNumber));
}

void KeyController::KeyPressEnt() {
    if (KeyPadController* controller = kpController.Get()) controller->CheckCode();
}

void KeyController::KeyPressClr() {
    KeyPadController* controller = kpController.Get();
    if (!controller) return;
    controller->SingleBeep();
    if (nw::InputField* display = controller->codeText.Get()) {
        // Resetting the limit is what sets the digit count back to zero; emptying the text alone
        // would leave the keypad full.
        display->SetCharacterLimit(0);
        display->SetText("");
    }
}

void KeyController::KeyPressClose() {
    if (KeyPadController* controller = kpController.Get()) controller->SingleBeep();
    // The display and its count stay as they are.
    if (keyPad) keyPad->ShowKeypadUI(false);
}
