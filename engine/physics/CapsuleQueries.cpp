/*
 * Measures how a capsule overlaps spheres, capsules and boxes, and lists the solid colliders it
 * overlaps. Each test finds the closest points between the capsule's segment and the shape, then
 * compares their distance with the reach of the radii. Where the points coincide they give no
 * direction, so each shape kind has its own fallback push. The overlap query gathers candidates
 * with an enclosing sphere before testing each one.
 */
#include "engine/physics/CapsuleQueries.h"

#include "engine/physics/Shapes.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <algorithm>
#include <cmath>

namespace nw::physics {

namespace {

constexpr float kTiny = 1e-6f;

// False means either out of reach or too close to give a direction, so callers measure the
// distance again to tell which. `out` is written only on true.
bool FromClosest(Vector3 onSegment, Vector3 onShape, float reach, Penetration& out) {
    Vector3 d = onSegment - onShape;
    float dist = d.Magnitude();
    if (dist >= reach) return false;
    if (dist < kTiny) return false;  // the caller handles a segment that reaches inside
    out.normal = d / dist;
    out.depth = reach - dist;
    return true;
}

// A segment that reaches into a box: of the six faces, the one that frees both end points (by
// the radius) with the shortest push.
Penetration OutOfBox(const WorldShape& box, const Capsule& c) {
    Penetration best{box.axes[1], 3.4e38f};
    for (int k = 0; k < 3; ++k) {
        const float la = Vector3::Dot(c.a - box.center, box.axes[k]);
        const float lb = Vector3::Dot(c.b - box.center, box.axes[k]);
        const float he = (&box.halfExtents.x)[k];
        for (float s : {1.0f, -1.0f}) {
            // The end point deeper behind the face sets the push. With half extent 1, ends at 0.5
            // and 3 and radius 0.25, the + face needs 0.75 and the - face 4.25.
            const float push = std::max(he - s * la, he - s * lb) + c.radius;
            if (push < best.depth) best = {box.axes[k] * s, push};
        }
    }
    // A negative push means the capsule is already clear of that face; clamped to zero, the caller
    // reports no overlap.
    best.depth = std::max(best.depth, 0.0f);
    return best;
}

}  // namespace

bool CapsulePenetration(const Capsule& c, const WorldShape& s, Penetration& out) {
    switch (s.kind) {
    case ShapeKind::Sphere: {
        Vector3 p = shapes::ClosestOnSegment(c.a, c.b, s.center);
        if (FromClosest(p, s.center, c.radius + s.radius, out)) return true;
        if ((p - s.center).SqrMagnitude() >= kTiny * kTiny) return false;
        out = {Vector3::Up(), c.radius + s.radius};  // centre on the segment: lift it out
        return true;
    }
    case ShapeKind::Capsule: {
        Vector3 p, q;
        shapes::SegmentSegment(c.a, c.b, s.a, s.b, p, q);
        if (FromClosest(p, q, c.radius + s.radius, out)) return true;
        if ((p - q).SqrMagnitude() >= kTiny * kTiny) return false;
        Vector3 side = Vector3::Cross(s.b - s.a, Vector3::Up());
        // An upright shape capsule makes the cross product zero, so a fixed sideways direction is
        // used instead.
        out = {side.SqrMagnitude() > kTiny ? side.Normalized() : Vector3::Right(), c.radius + s.radius};
        return true;
    }
    case ShapeKind::Box: {
        // Alternate between the box's closest point and the segment's; for two convex shapes
        // this settles on the closest pair in a few rounds.
        Vector3 p = (c.a + c.b) * 0.5f;
        for (int i = 0; i < 8; ++i) {
            Vector3 q = shapes::ClosestPoint(s, p);
            Vector3 next = shapes::ClosestOnSegment(c.a, c.b, q);
            const bool settled = (next - p).SqrMagnitude() < 1e-10f;
            p = next;
            if (settled) break;
        }
        // The loop moves p after taking q, so q is taken again to match the final p.
        Vector3 q = shapes::ClosestPoint(s, p);
        if (FromClosest(p, q, c.radius, out)) return true;
        if ((p - q).SqrMagnitude() >= kTiny * kTiny) return false;
        out = OutOfBox(s, c);
        return out.depth > 0;
    }
    }
    return false;
}

void GatherSolids(Vector3 center, float radius, int layerMask, const SceneObject* ignore,
                  std::vector<ShapeRef>& out) {
    out.clear();
    for (Collider* col : Physics::OverlapSphere(center, radius, layerMask, QueryTriggerInteraction::Ignore)) {
        if (col->isTrigger) continue;
        if (ignore && (col->sceneObject() == ignore || col->transform().IsChildOf(&ignore->transform()))) continue;
        out.push_back({col, col->ComputeWorldShape()});
    }
}

std::vector<Collider*> OverlapCapsule(const Capsule& c, int layerMask, const SceneObject* ignore) {
    std::vector<ShapeRef> near;
    // The sphere around the segment's midpoint encloses the whole capsule: a segment 1 long with
    // radius 0.3 gives 0.8.
    GatherSolids((c.a + c.b) * 0.5f, (c.b - c.a).Magnitude() * 0.5f + c.radius, layerMask, ignore, near);
    std::vector<Collider*> out;
    Penetration p;
    for (const ShapeRef& s : near)
        if (CapsulePenetration(c, s.shape, p)) out.push_back(s.collider);
    return out;
}

}  // namespace nw::physics
