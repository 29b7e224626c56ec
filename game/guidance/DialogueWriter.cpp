#include "guidance/DialogueWriter.h"

#include "guidance/TypedText.h"

void DialogueWriter::Bind(nw::ClassBuilder<DialogueWriter>& b) {
    b.Field("typingSpeed", &DialogueWriter::typingSpeed)
        .Property("dialogue", &DialogueWriter::DialogueRef)
        .Property("textToWrite", &DialogueWriter::TextToWrite);
}
NW_REGISTER(DialogueWriter)

void DialogueWriter::Start() {
    dialogue = GetComponent<nw::Text>();
    if (!dialogue) return;
    textToWrite = dialogue->text();
    dialogue->SetText("");
    StartRoutine(TypeText());
}

nw::Routine DialogueWriter::TypeText() {
    for (const std::string& step : guidance::TypingSteps(textToWrite)) {
        // Appends to the label as it is now, so a text changed meanwhile keeps growing from there.
        if (nw::Text* label = dialogue.Get()) label->SetText(label->text() + step);
        co_await nw::Seconds{typingSpeed};
    }
}
