#pragma once
// Typing text out one character at a time. A character is one 16-bit unit of the text, as the
// screens count them: a character outside the basic plane takes two steps, and shows whole on
// the first of them (half a character cannot be shown).
#include <string>
#include <vector>

namespace guidance {

// The text cut into typing steps: the piece each step appends (empty for the second step of a
// character that takes two). Bytes that are not valid UTF-8 count one step each.
std::vector<std::string> TypingSteps(const std::string& text);

}  // namespace guidance
