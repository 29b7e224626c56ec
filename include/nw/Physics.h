#pragma once
// Physics as the game sees it: colliders and trigger volumes with enter/stay/exit reports,
// collision reports between solid colliders where a rigid body takes part, ray casts and
// sphere overlaps. There is no dynamics simulation: bodies move only when code moves them.
#include "nw/Component.h"
#include "nw/Ray.h"
#include "nw/Vector.h"

#include <cstdint>
#include <vector>

namespace nw {

class Rigidbody;
struct RaycastHit;

// Layer masks are int bits, one per layer 0..31.
namespace Layers {
inline constexpr int AllLayers = -1;
inline constexpr int DefaultRaycastLayers = -1;
constexpr int Mask(int layer) { return layer >= 0 && layer < 32 ? int(1u << layer) : 0; }
}  // namespace Layers
using LayerMask = int;

// Whether a query sees trigger volumes; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{};
    Vector3 extents{};  // half the size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& o) const;
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

// What a collider's world shape is, for the engine's queries.
enum class ShapeKind { Box, Sphere, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center{};
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit local axes in world space
    Vector3 halfExtents{};                              // box
    float radius = 0;                                   // sphere, capsule
    Vector3 a{}, b{};                                   // capsule: end points of the inner segment
};

// Base of every collider. Its world bounds follow its object's transform; enabling and disabling
// it (or its object) puts it into or takes it out of the physics world.
class Collider : public Component {
    NW_COMPONENT(Collider, Component)
public:
    static void Bind(ClassBuilder<Collider>& b);
    ~Collider() override;

    bool isTrigger = false;

    // World axis-aligned bounds as of now.
    Bounds bounds() const;
    // The rigid body on this object or the nearest one above it; null if none.
    Rigidbody* attachedRigidbody() const;
    // The shape in world space, from the transform as it is now.
    virtual WorldShape ComputeWorldShape() const = 0;
    // The point of this collider closest to p (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
    // Casts against this collider alone, whatever its layer or trigger flag.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // Contact reports keep an enabled collider's shape until its transform (or one above it)
    // changes. After changing center, size, radius, height, direction or isTrigger of an enabled
    // collider, call this so the next physics step reads them.
    void FieldsChanged();

    void OnEnable() final;
    void OnDisable() final;

    // Physics world bookkeeping (engine use).
    int32_t physicsSlot = -1;
    uint64_t physicsSerial = 0;
};

class BoxCollider : public Collider {
    NW_COMPONENT(BoxCollider, Collider)
public:
    static void Bind(ClassBuilder<BoxCollider>& b);
    Vector3 center{};
    Vector3 size{1, 1, 1};
    WorldShape ComputeWorldShape() const override;
};

class SphereCollider : public Collider {
    NW_COMPONENT(SphereCollider, Collider)
public:
    static void Bind(ClassBuilder<SphereCollider>& b);
    Vector3 center{};
    float radius = 0.5f;
    WorldShape ComputeWorldShape() const override;
};

class CapsuleCollider : public Collider {
    NW_COMPONENT(CapsuleCollider, Collider)
public:
    static void Bind(ClassBuilder<CapsuleCollider>& b);
    Vector3 center{};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // local axis of the height: 0 x, 1 y, 2 z
    WorldShape ComputeWorldShape() const override;
};

// Marks an object as a body that takes part in collision reports. It is never simulated.
class Rigidbody : public Component {
    NW_COMPONENT(Rigidbody, Component)
public:
    static void Bind(ClassBuilder<Rigidbody>& b);
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    Vector3 position() const;
    void MovePosition(Vector3 p);
    // The colliders below look again for their rigid body.
    void OnEnable() override;
};

// A collision report: the other side's collider and object, and a point where they touch.
struct Collision {
    Collider* collider = nullptr;
    SceneObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{};
    Transform* transform() const;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
    Transform* transform() const;
    SceneObject* gameObject() const;
};

namespace Physics {

inline constexpr float Infinity = 3.4e38f;

// The nearest hit along the ray among enabled colliders on the mask's layers. A ray that starts
// inside a collider does not hit that collider.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = Layers::DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = Layers::DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                   int layerMask = Layers::DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Colliders touching the sphere, in the order they entered the world.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = Layers::AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Whether UseGlobal queries see trigger volumes; off by default, so rays pass through them.
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

}  // namespace Physics
}  // namespace nw
