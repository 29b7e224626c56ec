#pragma once
// Moves an upright capsule through the solid colliders: it slides along walls, climbs steps up
// to a step offset, stands on floors no steeper than the slope limit and is stopped by ceilings.
// Used by the first-person kit's player; it keeps no state between moves.
#include "engine/physics/CapsuleQueries.h"

namespace nw::physics {

struct MotorShape {
    Vector3 center{};  // of the capsule, from the object's position
    float radius = 0.4f;
    float height = 1.8f;  // end to end
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees; steeper contacts are walls
    int layerMask = Layers::AllLayers;
};

struct MotorResult {
    Vector3 position{};
    bool grounded = false;  // standing on something walkable after the move
    bool hitCeiling = false;
    bool hitWall = false;
};

// The capsule's world shape for an object at `position`.
Capsule CapsuleAt(const MotorShape& shape, Vector3 position);

// Moves the object at `position` by `motion`; `self` (and its children) is never collided with.
// Steps are climbed only when the move starts on the ground.
MotorResult MoveCharacter(const SceneObject* self, Vector3 position, Vector3 motion, const MotorShape& shape,
                          bool startsGrounded);

}  // namespace nw::physics
