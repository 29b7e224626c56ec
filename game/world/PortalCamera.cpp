/*
 * Each frame places this camera relative to one portal as the player camera stands to the other,
 * then turns it to match. It does nothing while any of the three transforms is missing.
 */
#include "world/PortalCamera.h"

#include "nw/Quaternion.h"
#include "nw/Rendering.h"

void PortalCamera::Bind(nw::ClassBuilder<PortalCamera>& b) {
    b.Field("playerCamera", &PortalCamera::playerCamera)
        .Field("portal", &PortalCamera::portal)
        .Field("otherPortal", &PortalCamera::otherPortal);
}
NW_REGISTER(PortalCamera)

void PortalCamera::Start() {
    // Without a main camera the reference set in the scene data stays.
    if (nw::Camera* camera = nw::Camera::main()) playerCamera = &camera->transform();
}

void PortalCamera::Update() {
    nw::Transform* player = playerCamera.Get();
    nw::Transform* near = portal.Get();
    nw::Transform* far = otherPortal.Get();
    if (!player || !near || !far) return;
    // With the player at x 12, the far portal at 10 and the near one at 50, the camera goes to 52.
    transform().SetPosition(near->position() + (player->position() - far->position()));
    // The angle has no sign: portals turned either way turn the view the same way.
    const float angle = nw::Quaternion::Angle(near->rotation(), far->rotation());
    const nw::Vector3 direction = nw::Quaternion::AngleAxis(angle, nw::Vector3::Up()) * player->forward();
    transform().SetRotation(nw::Quaternion::LookRotation(direction, nw::Vector3::Up()));
}
