#pragma once
#include <cstdint>

namespace RAZUDIZ::LevelManagement {

// The kind of a level. Only one kind exists; nothing depends on it.
enum class LevelType : int32_t {
    Default = 0,
};

}  // namespace RAZUDIZ::LevelManagement
