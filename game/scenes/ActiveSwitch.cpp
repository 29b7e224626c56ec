/*
 * Passes a bound call with a bool on to its own object's active state.
 */
#include "scenes/ActiveSwitch.h"

#include "nw/SceneObject.h"

void ActiveSwitch::Bind(nw::ClassBuilder<ActiveSwitch>& b) { b.Method<bool>("SetActive", &ActiveSwitch::SetActive); }
NW_REGISTER(ActiveSwitch)

void ActiveSwitch::SetActive(bool active) { sceneObject()->SetActive(active); }
