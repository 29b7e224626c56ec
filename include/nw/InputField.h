#pragma once
// A text input field of the user interface: the text it holds and the most characters it takes.
#include "nw/Component.h"
#include "nw/EventList.h"

#include <string>

namespace nw {

class InputField : public Component {
    NW_COMPONENT(InputField, Component)
public:
    static void Bind(ClassBuilder<InputField>& b);

    bool interactable = true;
    EventList<std::string> onValueChanged;

    const std::string& text() const { return text_; }
    // Takes the text cut to characterLimit characters when the limit is above 0 (a character is
    // one UTF-8 sequence); raises onValueChanged when the stored text changes.
    void SetText(const std::string& value);
    int characterLimit() const { return characterLimit_; }
    // Below 0 counts as 0 (no limit). The text held is left as it is.
    void SetCharacterLimit(int limit);

private:
    std::string text_;
    int characterLimit_ = 0;
};

}  // namespace nw
