#pragma once
// The two fixed scene-list indices the code loads.
#include <cstdint>

namespace RAZUDIZ::LevelManagement {

enum class SceneType : int32_t {
    MainMenu = 0,  // where the game returns after a group's last level and from the pause menu
    Gameplay = 1,  // hosts every level
};

}  // namespace RAZUDIZ::LevelManagement
