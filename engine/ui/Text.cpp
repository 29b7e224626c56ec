/*
 * Registers Text by name: its string is written through SetText, while colour, size and alignment
 * are plain fields.
 */
#include "nw/UI.h"

namespace nw {

void Text::Bind(ClassBuilder<Text>& b) {
    b.Property("text", &Text::text, &Text::SetText)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Method<const std::string&>("SetText", &Text::SetText);
}
NW_REGISTER(Text)

}  // namespace nw
