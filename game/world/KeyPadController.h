#pragma once
// Holds, generates and checks a keypad's code, and owns its display and sounds. The code is
// text: leading zeros count and the comparison is exact.
#include "nw/Audio.h"
#include "nw/Component.h"
#include "nw/EventList.h"
#include "nw/InputField.h"
#include "nw/SceneObject.h"
#include "world/KeyPad.h"

#include <string>

class KeyPadController : public nw::Component {
    NW_COMPONENT(KeyPadController, nw::Component)
public:
    static void Bind(nw::ClassBuilder<KeyPadController>& b);

    bool autoGenerate = false;
    int characterLim = 0;  // length of a generated code and the most digits the display takes
    // The display; its character limit doubles as the count of digits typed.
    nw::Ref<nw::InputField> codeText;
    nw::Ref<::KeyPad> KeyPad;
    nw::EventList<> onSuccessEvent;

    // characterLim random digits (none when it is 0 or less).
    void GenerateCode();
    void CheckCode();
    void SingleBeep();
    std::string GetValidCode() { return validCode; }
    // A saved game's code, so a continued level keeps the code its walls show.
    void RestoreCode(std::string code);

    void Start() override;

private:
    std::string validCode;
    nw::Ref<nw::SceneObject> keypadModel;
    nw::Ref<nw::AudioClip> beep;
    nw::Ref<nw::AudioClip> denied;
    nw::Ref<nw::AudioSource> mainAudio;
};
