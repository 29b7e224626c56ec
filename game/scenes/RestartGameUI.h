#pragma once
// The pause menu's actions: start the game afresh through the kit, or leave the level for the
// main menu. Leaving is the kit menu's exit action, replaced for this game so that it goes
// through the game's scene manager with normal speed restored.
#include "nw/Component.h"

namespace nw::fps {
class GameMenu;
}

class RestartGameUI : public nw::Component {
    NW_COMPONENT(RestartGameUI, nw::Component)
public:
    static void Bind(nw::ClassBuilder<RestartGameUI>& b);

    void RestartGame();
    // The kit menu's exit action.
    void ExitGame();

    // What leaving a level does: close the kit's menu, clear the inventory, time scale 1, and
    // load the main menu through RirodSceneManager.
    static void LeaveLevel();
    // Makes LeaveLevel the menu's exit action.
    static void InstallExitAction(nw::fps::GameMenu& menu);

protected:
    void Awake() override;
};
