#pragma once
// What a fill animation drives.
#include <cstdint>

namespace RAZUDIZ::UI {

enum class FillType : int32_t {
    Image = 0,   // the image's fill amount
    Slider = 1,  // the slider's value
};

}  // namespace RAZUDIZ::UI
