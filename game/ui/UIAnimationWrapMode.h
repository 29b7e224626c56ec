#pragma once
// What an animation does once it completes or is stopped.
#include <cstdint>

namespace RAZUDIZ::UI {

enum class UIAnimationWrapMode : int32_t {
    Hold = 0,  // stays at its end pose, held
    Loop = 1,  // goes back to its recorded start, stopped
};

}  // namespace RAZUDIZ::UI
