#pragma once
// What the name-matched trigger volumes share: they know the player by the kit's object name and
// fire once, by switching their own collider off at the first match.
#include "nw/Component.h"
#include "nw/FirstPersonKit.h"
#include "nw/Physics.h"
#include "nw/SceneObject.h"

namespace world {

inline bool IsPlayerObject(nw::Collider& other) { return other.sceneObject()->name() == nw::fps::kPlayerName; }

inline void SwitchOffOwnCollider(nw::Component& volume) {
    if (auto* collider = volume.GetComponent<nw::Collider>()) collider->SetEnabled(false);
}

}  // namespace world
