#include "world/KeyPadRay.h"

#include "nw/Input.h"
#include "nw/Physics.h"
#include "nw/Transform.h"
#include "world/CanvasInteract.h"

void KeyPadRay::Bind(nw::ClassBuilder<KeyPadRay>& b) {
    b.Field("crosshairN", &KeyPadRay::crosshairN)
        .Field("crosshairH", &KeyPadRay::crosshairH)
        .Field("FPSController", &KeyPadRay::FPSController)
        .Field("layerMaskInteract", &KeyPadRay::layerMaskInteract)
        .Property("rayCastedObj", &KeyPadRay::RayCastedObj)
        .Method("DisableUI", &KeyPadRay::DisableUI)
        .Method("DisablePlayer", &KeyPadRay::DisablePlayer)
        .Method("EnablePlayer", &KeyPadRay::EnablePlayer);
}
NW_REGISTER(KeyPadRay)

nw::fps::InteractionManager* KeyPadRay::Interaction() const {
    return FPSController ? FPSController->GetComponent<nw::fps::InteractionManager>() : nullptr;
}

void KeyPadRay::Update() {
    nw::RaycastHit hit;
    // Trigger volumes count: a keypad's face is one, so that it stops nothing else's view.
    if (!nw::Physics::Raycast(transform().position(), transform().forward(), hit, static_cast<float>(rayLength),
                              layerMaskInteract, nw::QueryTriggerInteraction::Collide)) {
        if (crosshairN) crosshairN->SetActive(true);
        if (crosshairH) crosshairH->SetActive(false);
        return;
    }
    nw::SceneObject* object = hit.collider ? hit.collider->sceneObject() : nullptr;
    if (!object || !object->CompareTag("KeyPad")) {
        // A wall or anything else in the way is not a keypad: the crosshair goes back to normal
        // (kept highlighted, it would stay so wherever a level's walls stop the ray).
        if (crosshairN) crosshairN->SetActive(true);
        if (crosshairH) crosshairH->SetActive(false);
        return;
    }
    rayCastedObj = object;
    if (crosshairN) crosshairN->SetActive(false);
    if (crosshairH) crosshairH->SetActive(true);
    if (nw::Input::GetKeyDown("e")) {
        if (auto* canvas = object->GetComponent<CanvasInteract>()) canvas->CanvasOn();
        DisablePlayer();
    }
}

void KeyPadRay::DisableUI() {
    if (!rayCastedObj) return;
    if (auto* canvas = rayCastedObj->GetComponent<CanvasInteract>()) canvas->CanvasOff();
}

void KeyPadRay::DisablePlayer() {
    if (auto* interaction = Interaction()) interaction->DisablePlayer();
    nw::Input::Current().SetPointerMode(false, true);
}

void KeyPadRay::EnablePlayer() {
    if (auto* interaction = Interaction()) interaction->EnablePlayer();
}
