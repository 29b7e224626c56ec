// Colliders, rigid bodies and the Physics query facade over the current engine's world.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"
#include "nw/Transform.h"

#include <algorithm>
#include <cmath>

namespace nw {

// --- bounds and reports -----------------------------------------------------------------------

bool Bounds::Contains(Vector3 p) const {
    // Both ends count as inside, so a point exactly on a face is contained.
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes that merely touch still intersect. PhysicsWorld::TestPair uses this as its cheap
// rejection, so touching pairs go on to the exact shape test.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
SceneObject* RaycastHit::gameObject() const { return collider ? collider->sceneObject() : nullptr; }

// --- colliders --------------------------------------------------------------------------------

void Collider::Bind(ClassBuilder<Collider>& b) { b.Field("isTrigger", &Collider::isTrigger); }
NW_REGISTER(Collider)

Collider::~Collider() {
    // The world's entry holds a plain pointer to this collider. A slot of 0 or more means that
    // entry still exists, so it must be released before the memory goes.
    if (physicsSlot >= 0)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->Remove(this);
}

void Collider::OnEnable() {
    // Add ignores a collider that already has a slot, and queues a new one so that its shape is
    // computed in the next step.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Remove(this);
}

void Collider::FieldsChanged() {
    // Only queues the collider. Contacts follow at the next step, while world queries compute a
    // queued collider's shape afresh and so see the new values at once.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkChanged(this);
}

// Computed from the present transform and fields, not taken from the bounds the world keeps from
// its last step.
Bounds Collider::bounds() const { return shapes::BoundsOf(ComputeWorldShape()); }

Rigidbody* Collider::attachedRigidbody() const { return sceneObject()->GetComponentInParent<Rigidbody>(); }

Vector3 Collider::ClosestPoint(Vector3 p) const { return shapes::ClosestPoint(ComputeWorldShape(), p); }

// Tests this collider alone, with no regard to layer, trigger flag or registration in the world.
// The direction is normalized so that t is a world distance: a direction of length 2 that meets a
// surface 3 units away gives 3, not 1.5. On a miss, hit is left as it was.
bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float t;
    Vector3 n;
    if (!shapes::Raycast(ComputeWorldShape(), ray.origin, ray.direction.Normalized(), maxDistance, t, n)) return false;
    hit = RaycastHit{const_cast<Collider*>(this), ray.origin + ray.direction.Normalized() * t, n, t};
    return true;
}

namespace {
// Mirrored objects have negative scale; the absolute value keeps radii and half extents from
// turning negative.
Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
float MaxOf(Vector3 v) { return std::max({v.x, v.y, v.z}); }
float AxisOf(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
}  // namespace

void BoxCollider::Bind(ClassBuilder<BoxCollider>& b) {
    b.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}
NW_REGISTER(BoxCollider)

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    Quaternion q = t.rotation();
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = t.TransformPoint(center);
    // The axes take rotation only and stay unit length; scale goes into the half extents instead.
    s.axes[0] = q * Vector3::Right();
    s.axes[1] = q * Vector3::Up();
    s.axes[2] = q * Vector3::Forward();
    Vector3 sc = AbsScale(t);
    // A size of 2 under a scale of -3 gives a half extent of 2 * 3 * 0.5 = 3.
    s.halfExtents = {std::fabs(size.x) * sc.x * 0.5f, std::fabs(size.y) * sc.y * 0.5f, std::fabs(size.z) * sc.z * 0.5f};
    return s;
}

void SphereCollider::Bind(ClassBuilder<SphereCollider>& b) {
    b.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}
NW_REGISTER(SphereCollider)

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = t.TransformPoint(center);
    // A sphere can't stretch, so the largest axis scale wins: radius 0.5 under scale (1, 2, 3)
    // becomes 1.5.
    s.radius = std::fabs(radius) * MaxOf(AbsScale(t));
    return s;
}

void CapsuleCollider::Bind(ClassBuilder<CapsuleCollider>& b) {
    b.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}
NW_REGISTER(CapsuleCollider)

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    // 0, 1 and 2 select x, y and z. Clamping keeps other values from indexing past the array
    // below.
    const int axis = std::clamp(direction, 0, 2);
    const Vector3 local[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 sc = AbsScale(t);
    // The radius follows the larger scale of the two axes across the capsule; scale along its
    // length affects only the height.
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, AxisOf(sc, i));
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = t.TransformPoint(center);
    s.radius = std::fabs(radius) * across;
    // Height includes the round caps, so the radius is taken off each half: height 2 and radius
    // 0.5 at scale 1 put a and b 0.5 from the center. A height below the diameter gives 0, which
    // leaves a sphere.
    float half = std::max(0.0f, std::fabs(height) * AxisOf(sc, axis) * 0.5f - s.radius);
    Vector3 dir = t.rotation() * local[axis];
    s.a = s.center - dir * half;
    s.b = s.center + dir * half;
    return s;
}

// --- rigid body ---------------------------------------------------------------------------------

void Rigidbody::Bind(ClassBuilder<Rigidbody>& b) {
    b.Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("mass", &Rigidbody::mass)
        .Method("MovePosition", &Rigidbody::MovePosition);
}
NW_REGISTER(Rigidbody)

Vector3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::MovePosition(Vector3 p) { transform().SetPosition(p); }
void Rigidbody::OnEnable() {
    // Each collider's entry remembers its rigid body, so those below must be read again to find
    // this one. Without that, their solid contacts could go unreported.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkChangedBelow(transform());
}

// --- queries ------------------------------------------------------------------------------------

namespace Physics {

// Gives the nearest hit; equal distances go to the collider with the lower serial. With no current
// world, a zero direction or a negative distance it returns false and leaves hit untouched.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

// Hits come sorted by distance, then by serial, so the order does not depend on how the grid was
// walked.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

// Results are ordered by serial, not by distance. A negative radius is treated as 0.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

// Consulted only by queries that pass UseGlobal; the other modes decide for themselves.
bool queriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->queriesHitTriggers;
}

void SetQueriesHitTriggers(bool hit) {
    // The setting lives in the current world, so without one the call has no effect.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->queriesHitTriggers = hit;
}

}  // namespace Physics
}  // namespace nw
