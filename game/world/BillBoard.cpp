/*
 * Copies the camera's view direction instead of aiming at its position; without a main camera the
 * rotation is left alone.
 */
#include "world/BillBoard.h"

#include "nw/Quaternion.h"
#include "nw/Rendering.h"
#include "nw/Transform.h"

NW_REGISTER(BillBoard)

void BillBoard::LateUpdate() {
    if (const nw::Camera* camera = nw::Camera::main())
        transform().SetRotation(nw::Quaternion::LookRotation(camera->transform().forward()));
}
