#pragma once
#include <cstdint>

// The toolkit's play mode. Held by ModeManager; nothing reads it.
enum class ModeType : int32_t {
    Story = 0,
    Endless = 1,
};
