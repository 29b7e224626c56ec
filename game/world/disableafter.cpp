/*
 * Each enable schedules DisableObjectAfter by its name, with disableAfter as the delay, so a
 * rename must reach that string too.
 */
#include "world/disableafter.h"

#include "nw/SceneObject.h"

void disableafter::Bind(nw::ClassBuilder<disableafter>& b) {
    b.Field("disableAfter", &disableafter::disableAfter).Method("DisableObjectAfter", &disableafter::DisableObjectAfter);
}
NW_REGISTER(disableafter)

void disableafter::OnEnable() { Invoke("DisableObjectAfter", disableAfter); }

void disableafter::DisableObjectAfter() { sceneObject()->SetActive(false); }
