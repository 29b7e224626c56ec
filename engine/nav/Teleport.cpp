/*
 * Picks one of two ways to place an object: through its NavMeshAgent, or directly on its
 * transform.
 */
#include "engine/nav/Teleport.h"

#include "nw/NavAgent.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

namespace nw::nav {

void TeleportObject(SceneObject& object, Vector3 position) {
    if (auto* agent = object.GetComponent<NavMeshAgent>()) {
        agent->Warp(position);
        return;
    }
    object.transform().SetPosition(position);
}

}  // namespace nw::nav
