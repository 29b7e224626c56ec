#include "guidance/TextAnimation.h"

#include "guidance/TypedText.h"

void TextAnimation::Bind(nw::ClassBuilder<TextAnimation>& b) {
    b.Field("ButtonObj", &TextAnimation::ButtonObj).Field("_text", &TextAnimation::_text);
}
NW_REGISTER(TextAnimation)

void TextAnimation::OnEnable() {
    if (ButtonObj) ButtonObj->SetActive(false);
    // Switched off halfway (a note closed before its end), the label holds only what was typed:
    // the whole text is typed again rather than the cut-off part, unless something else has since
    // written the label.
    const std::string current = _text ? _text->text() : std::string();
    if (current != typed_ || str.compare(0, current.size(), current) != 0) str = current;
    StartRoutine(TypeText());
}

nw::Routine TextAnimation::TypeText() {
    typed_.clear();
    if (nw::Text* label = _text.Get()) label->SetText("");
    for (const std::string& step : guidance::TypingSteps(str)) {
        if (nw::Text* label = _text.Get()) {
            label->SetText(label->text() + step);
            typed_ = label->text();
        }
        co_await nw::Seconds{0.055f};
    }
    if (ButtonObj) ButtonObj->SetActive(true);
}
