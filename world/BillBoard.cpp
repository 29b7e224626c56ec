/*
 * Turns its object along the main camera's forward direction, not towards the camera's position.
 */
#include "world/BillBoard.h"

#include "platform/Quaternion.h"
#include "platform/Rendering.h"
#include "platform/Transform.h"

NW_REGISTER(BillBoard)

void BillBoard::LateUpdate() {
    // With no main camera the rotation stays as it was.
    if (const nw::Camera* camera = nw::Camera::main())
        transform().SetRotation(nw::Quaternion::LookRotation(camera->transform().forward()));
}
