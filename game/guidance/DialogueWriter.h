#pragma once
// Types the text of the label on its own object out at a set pace, once, when it starts.
#include "nw/Component.h"
#include "nw/Routine.h"
#include "nw/UI.h"

#include <string>

class DialogueWriter : public nw::Component {
    NW_COMPONENT(DialogueWriter, nw::Component)
public:
    static void Bind(nw::ClassBuilder<DialogueWriter>& b);

    float typingSpeed = 0.125f;  // seconds between two characters, in game time

    void Start() override;

private:
    nw::Routine TypeText();
    nw::Ref<nw::Text> DialogueRef() const { return dialogue; }
    const std::string& TextToWrite() const { return textToWrite; }

    nw::Ref<nw::Text> dialogue;
    std::string textToWrite;
};
