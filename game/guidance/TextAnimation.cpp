#include "guidance/TextAnimation.h"

#include "guidance/TypedText.h"

void TextAnimation::Bind(nw::ClassBuilder<TextAnimation>& b) {
    b.Field("ButtonObj", &TextAnimation::ButtonObj).Field("_text", &TextAnimation::_text);
}
NW_REGISTER(TextAnimation)

void TextAnimation::OnEnable() {
    if (ButtonObj) ButtonObj->SetActive(false);
    // Switched off halfway, the label holds what was typed; the next enable types only that.
    str = _text ? _text->text() : std::string();
    StartRoutine(TypeText());
}

nw::Routine TextAnimation::TypeText() {
    if (nw::Text* label = _text.Get()) label->SetText("");
    for (const std::string& step : guidance::TypingSteps(str)) {
        if (nw::Text* label = _text.Get()) label->SetText(label->text() + step);
        co_await nw::Seconds{0.055f};
    }
    if (ButtonObj) ButtonObj->SetActive(true);
}
