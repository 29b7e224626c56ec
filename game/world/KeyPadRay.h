#pragma once
// The second way to open a keypad: aiming at a model tagged "KeyPad" highlights the crosshair,
// and the key "e" switches the model's canvas on and hands the pointer to it.
#include "nw/Component.h"
#include "nw/FirstPersonKit.h"
#include "nw/SceneObject.h"

class KeyPadRay : public nw::Component {
    NW_COMPONENT(KeyPadRay, nw::Component)
public:
    static void Bind(nw::ClassBuilder<KeyPadRay>& b);

    // The canvas of the model last aimed at goes off.
    void DisableUI();
    // Stops the player and frees and shows the pointer.
    void DisablePlayer();
    void EnablePlayer();

    void Update() override;

private:
    nw::fps::InteractionManager* Interaction() const;
    nw::Ref<nw::SceneObject> RayCastedObj() const { return rayCastedObj; }

    nw::Ref<nw::SceneObject> crosshairN;
    nw::Ref<nw::SceneObject> crosshairH;
    nw::Ref<nw::fps::FPSPlayer> FPSController;
    int layerMaskInteract = 0;
    int rayLength = 10;  // fixed, not scene data
    nw::Ref<nw::SceneObject> rayCastedObj;
};
