/*
 * Splits UTF-8 text by reading a length from each lead byte and checking the bytes after it.
 */
#include "guidance/TypedText.h"

namespace guidance {

std::vector<std::string> TypingSteps(const std::string& text) {
    std::vector<std::string> steps;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // For the bytes C3 A9, 0xC3 >> 5 is 6, so the length is 2.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        bool whole = i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        // A broken or cut-off sequence advances by one byte, so none is lost.
        if (!whole) length = 1;
        steps.push_back(text.substr(i, length));
        if (length == 4) steps.emplace_back();  // a surrogate pair: two units
        i += length;
    }
    return steps;
}

}  // namespace guidance
