#pragma once
// Capsule queries against the physics world's solid colliders: what a capsule overlaps and the
// shortest way out of each, for the player's controller. They read the colliders through the
// world's public queries, so the world's own bookkeeping stays its business.
#include "nw/Physics.h"

#include <vector>

namespace nw::physics {

// A capsule in world space: the inner segment a-b and the radius around it.
struct Capsule {
    Vector3 a{}, b{};
    float radius = 0;
};

// One solid shape near the capsule, with its world shape taken once per query.
struct ShapeRef {
    Collider* collider = nullptr;
    WorldShape shape;
};

// How a capsule overlaps a shape: `normal` points out of the shape, `depth` is how far the
// capsule must move along it to just touch.
struct Penetration {
    Vector3 normal{};
    float depth = 0;
};

// Whether the capsule overlaps the shape (touching counts only with depth > 0), and the way out.
bool CapsulePenetration(const Capsule& capsule, const WorldShape& shape, Penetration& out);

// The enabled solid colliders (triggers never) on the mask's layers within `radius` of `center`,
// skipping those on `ignore` and its children.
void GatherSolids(Vector3 center, float radius, int layerMask, const SceneObject* ignore,
                  std::vector<ShapeRef>& out);

// Colliders the capsule overlaps, among the solid ones.
std::vector<Collider*> OverlapCapsule(const Capsule& capsule, int layerMask = Layers::AllLayers,
                                      const SceneObject* ignore = nullptr);

}  // namespace nw::physics
