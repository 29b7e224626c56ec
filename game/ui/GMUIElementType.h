#pragma once
// Kinds of scripted UI element, for classifying them; nothing behaves differently by kind.
#include <cstdint>

namespace RAZUDIZ::UI {

enum class GMUIElementType : int32_t {
    StyledText = 0,
    Text = 1,
    Button = 2,
    Panel = 3,
    GridGroup = 4,
};

}  // namespace RAZUDIZ::UI
