/*
 * Keeps a field's text within a limit counted in UTF-8 characters, not bytes, and invokes
 * onValueChanged only when the stored text really changes.
 */
#include "nw/InputField.h"

#include <algorithm>

namespace nw {

void InputField::Bind(ClassBuilder<InputField>& b) {
    b.Field("interactable", &InputField::interactable)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Property("text", &InputField::text, &InputField::SetText)
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit);
}
NW_REGISTER(InputField)

namespace {

// Bytes of the first `count` characters of UTF-8 text (a stray byte counts as one character).
size_t PrefixBytes(const std::string& text, int count) {
    size_t i = 0;
    for (int c = 0; c < count && i < text.size(); ++c) {
        // Continuation bytes go with their lead byte: for "aéb" and a count of 2, i becomes 1,
        // then 3.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

}  // namespace

void InputField::SetText(const std::string& value) {
    std::string cut = characterLimit_ > 0 ? value.substr(0, PrefixBytes(value, characterLimit_)) : value;
    if (cut == text_) return;
    text_ = std::move(cut);
    onValueChanged.Invoke(text_);
}

// Zero means no limit; text already held is not cut until the next SetText.
void InputField::SetCharacterLimit(int limit) { characterLimit_ = std::max(limit, 0); }

}  // namespace nw
