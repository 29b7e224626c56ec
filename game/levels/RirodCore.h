#pragma once
// The gameplay scene's start-up piece: finds the on-screen controls root (other components hide
// and show it) and hands control to the player shortly after the level starts.
#include "nw/Component.h"
#include "nw/Routine.h"
#include "nw/SceneObject.h"

class RirodCore : public nw::Component {
    NW_COMPONENT(RirodCore, nw::Component)
public:
    static void Bind(nw::ClassBuilder<RirodCore>& b);

    // The touch input rig's grandparent, found at creation.
    nw::Ref<nw::SceneObject> Controls;

    // Enables the player 0.1 s of real time later, also while the game is paused. Each call
    // starts its own wait.
    void StartGame();

protected:
    void Awake() override;
    nw::Routine EnablePlayerRoutine();
};
