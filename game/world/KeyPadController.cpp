/*
 * Keeps the keypad's code and compares it with the text on the display. Start generates a code
 * when asked to and empties the display; later CheckCode either closes the panel and fires the
 * success event or plays the denied sound and shows a message. RestoreCode replaces the code from
 * a save and refreshes the projectors tied to this keypad.
 */
#include "world/KeyPadController.h"

#include "nw/Objects.h"
#include "nw/Random.h"
#include "world/ValidCodeProjector.h"

void KeyPadController::Bind(nw::ClassBuilder<KeyPadController>& b) {
    b.Field("validCode", &KeyPadController::validCode)
        .Field("autoGenerate", &KeyPadController::autoGenerate)
        .Field("characterLim", &KeyPadController::characterLim)
        .Field("codeText", &KeyPadController::codeText)
        .Field("KeyPad", &KeyPadController::KeyPad)
        .Field("onSuccessEvent", &KeyPadController::onSuccessEvent)
        .Field("keypadModel", &KeyPadController::keypadModel)
        .Field("beep", &KeyPadController::beep)
        .Field("denied", &KeyPadController::denied)
        .Method("GenerateCode", &KeyPadController::GenerateCode)
        .Method("CheckCode", &KeyPadController::CheckCode)
        .Method("SingleBeep", &KeyPadController::SingleBeep)
        .Method("GetValidCode", &KeyPadController::GetValidCode);
}
NW_REGISTER(KeyPadController)

void KeyPadController::Start() {
    mainAudio = GetComponent<nw::AudioSource>();
    if (autoGenerate) GenerateCode();
    if (codeText) codeText->SetText("");
}

void KeyPadController::GenerateCode() {
    // Emptied first, so that a second call replaces the code instead of lengthening it.
    validCode.clear();
    // Digits are appended as characters: with characterLim 3, draws of 0, 4 and 7 give "047".
    for (int i = 0; i < characterLim; ++i) validCode += static_cast<char>('0' + nw::Random::Range(0, 10));
}

void KeyPadController::SingleBeep() {
    if (mainAudio) mainAudio->PlayOneShot(beep.Get(), 0.2f);
}

void KeyPadController::CheckCode() {
    const std::string typed = codeText ? codeText->text() : std::string();
    if (typed == validCode) {
        // The ray opener only reacts to "KeyPad": this keypad cannot be opened that way again.
        if (keypadModel) keypadModel->SetTag("Untagged");
        if (KeyPad) KeyPad->ShowKeypadUI(false);
        // Fired after the panel has closed, so listeners run once ShowKeypadUI has handed control
        // back to the player.
        onSuccessEvent.Invoke();
        return;
    }
    if (mainAudio) mainAudio->PlayOneShot(denied.Get(), 0.2f);
    // The display cuts the message to its limit, which still counts the digits typed.
    if (codeText) codeText->SetText("Invalid Code");
}

void KeyPadController::RestoreCode(std::string code) {
    validCode = std::move(code);
    // Projectors that point at another keypad are left alone.
    for (ValidCodeProjector* projector : nw::Objects::FindObjectsOfType<ValidCodeProjector>(true))
        if (projector->keyPadController.Get() == this) projector->UpdateUI();
}
