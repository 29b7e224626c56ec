/*
 * Draws the route once per reading and then prepares and switches on the arrow; without a
 * destination nothing happens.
 */
#include "guidance/WallMap.h"

#include "nw/Rendering.h"
#include "nw/SceneObject.h"

void WallMap::Bind(nw::ClassBuilder<WallMap>& b) {
    b.Field("route", &WallMap::route)
        .Field("here", &WallMap::here)
        .Field("destination", &WallMap::destination)
        .Field("arrow", &WallMap::arrow)
        .Method("Read", &WallMap::Read);
}
NW_REGISTER(WallMap)

void WallMap::Read() {
    nw::Transform* to = destination.Get();
    if (!to) return;
    nw::Transform* from = here ? here.Get() : &transform();
    if (MapNavigation* lines = route.Get()) lines->DoUpdate(from->position(), to->position());
    if (Intelligent2DArrow* a = arrow.Get()) {
        // The level is a template placed into the gameplay scene, whose camera it cannot name.
        if (!a->playerCamera)
            if (nw::Camera* camera = nw::Camera::main()) a->playerCamera = &camera->transform();
        // Filled only when empty, so a target already set on the arrow is kept, even if this map's
        // destination has changed since.
        if (!a->targetDestination) a->targetDestination = to;
        // Switched on last, once the camera and target are filled in.
        a->sceneObject()->SetActive(true);
    }
}
