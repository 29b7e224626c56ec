/*
 * Does the exact geometry for boxes, spheres and capsules: bounds, closest points, overlap and ray
 * hits, with no state kept between calls. Overlap compares squared distances with squared radii
 * wherever a round shape takes part, and looks for a separating axis between two boxes; touching
 * counts as overlap. Raycast needs a direction of unit length, which PhysicsWorld provides, and a
 * ray that starts inside a shape does not hit it. Distance and normal are written only when it
 * returns true.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nw::shapes {

namespace {

float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }

Vector3 CenterOf(const WorldShape& s) { return s.kind == ShapeKind::Capsule ? (s.a + s.b) * 0.5f : s.center; }

Vector3 ClosestOnBox(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    const float e[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    Vector3 out = box.center;
    // Each axis is handled alone, which requires the axes to be unit length and at right angles.
    // With a half extent of 1, an offset of 3 is cut to 1 and one of 0.4 is kept, so a point
    // inside the box comes back as itself, up to rounding.
    for (int i = 0; i < 3; ++i) out += box.axes[i] * std::clamp(Dot(d, box.axes[i]), -e[i], e[i]);
    return out;
}

float DistSqToBox(const WorldShape& box, Vector3 p) { return (p - ClosestOnBox(box, p)).SqrMagnitude(); }

// Distance from a segment to a box: the distance to a convex set is convex along a line, so a
// golden-section search on the segment parameter finds the nearest point.
float SegmentBoxDistSq(Vector3 a, Vector3 b, const WorldShape& box) {
    auto f = [&](float t) { return DistSqToBox(box, Vector3::LerpUnclamped(a, b, t)); };
    float lo = 0, hi = 1;
    // The square of this ratio equals one minus the ratio, so one of the two inner samples can be
    // reused after each cut and a turn costs one new evaluation. About 24 turns shrink the
    // interval from 1 to 1e-5; the limit of 40 only bounds the loop.
    const float g = 0.6180339887f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
        if (f1 < f2) {
            hi = x2; x2 = x1; f2 = f1;
            x1 = hi - g * (hi - lo); f1 = f(x1);
        } else {
            lo = x1; x1 = x2; f1 = f2;
            x2 = lo + g * (hi - lo); f2 = f(x2);
        }
    }
    // The ends are measured as well, because the midpoint of the last interval never quite reaches
    // 0 or 1.
    return std::min({f(0), f(1), f((lo + hi) * 0.5f)});
}

// Two boxes are apart exactly when one of 15 axes separates them: three face directions of each
// box and nine cross products of their edges. The first gap found ends the test.
bool BoxBox(const WorldShape& A, const WorldShape& B) {
    const float ea[3] = {A.halfExtents.x, A.halfExtents.y, A.halfExtents.z};
    const float eb[3] = {B.halfExtents.x, B.halfExtents.y, B.halfExtents.z};
    float R[3][3], AbsR[3][3];
    // A small slack keeps near-parallel edge axes from reporting false separations.
    const float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Holds B's axes as seen in A's frame, so the tests below need only these nine
            // numbers, their magnitudes and the centre offset.
            R[i][j] = Dot(A.axes[i], B.axes[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    Vector3 d = B.center - A.center;
    const float t[3] = {Dot(d, A.axes[0]), Dot(d, A.axes[1]), Dot(d, A.axes[2])};
    // A's face directions. For aligned boxes with half extents of 1 and centres 2.5 apart, 2.5
    // exceeds 1 + 1 and they are separate.
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(dist) > ra + eb[j]) return false;
    }
    // Edge against edge. The cross products are not normalised, which is harmless because the
    // distance and both radii scale by the same factor.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(dist) > ra + rb) return false;
        }
    }
    return true;
}

// Ray against a sphere from outside; false when the origin is inside or the sphere is behind.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 oc = o - c;
    // For a unit direction the hit solves t*t + 2*b*t + cc = 0. From 5 away, heading at the centre
    // of a sphere of radius 1, b is -5, cc is 24 and disc is 1, so t is 4.
    float b = Dot(oc, d);
    float cc = Dot(oc, oc) - r * r;
    if (cc < 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

}  // namespace

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len = Dot(ab, ab);
    // A segment of almost no length counts as the point a, which avoids dividing by nearly zero.
    if (len < 1e-12f) return a;
    return a + ab * std::clamp(Dot(p - a, ab) / len, 0.0f, 1.0f);
}

// Returns the squared distance and puts the nearest points in c1 and c2. It solves for the nearest
// points of the two lines, then pulls both parameters into 0 to 1; segments shrunk to a point are
// handled apart, since their squared length is a divisor.
float SegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    const float eps = 1e-12f;
    if (a <= eps && e <= eps) {
        c1 = p1; c2 = p2;
        return (c1 - c2).SqrMagnitude();
    }
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no single nearest pair, so s starts at 0 and t follows from
            // it.
            s = denom != 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is moved to an end, the earlier s no longer belongs to it and is solved again
            // for that end. From (0,0,0)-(2,0,0) to (3,1,0)-(3,3,0), t comes out as -0.5 and
            // becomes 0, s stays at 1, and the squared distance is 2.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return (c1 - c2).SqrMagnitude();
}

Bounds BoundsOf(const WorldShape& s) {
    switch (s.kind) {
    case ShapeKind::Sphere:
        return {s.center, {s.radius, s.radius, s.radius}};
    case ShapeKind::Capsule: {
        Vector3 r{s.radius, s.radius, s.radius};
        return Bounds::FromMinMax(Vector3::Min(s.a, s.b) - r, Vector3::Max(s.a, s.b) + r);
    }
    case ShapeKind::Box:
    default: {
        Vector3 e{};
        const float h[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
        // Each box axis adds its share to each world axis. A box with half extents of 1, turned 45
        // degrees about z, gets 0.707 + 0.707 = 1.414 in x and in y.
        for (int j = 0; j < 3; ++j) {
            e.x += std::fabs(s.axes[j].x) * h[j];
            e.y += std::fabs(s.axes[j].y) * h[j];
            e.z += std::fabs(s.axes[j].z) * h[j];
        }
        return {s.center, e};
    }
    }
}

Vector3 ClosestPoint(const WorldShape& s, Vector3 p) {
    switch (s.kind) {
    case ShapeKind::Box:
        return ClosestOnBox(s, p);
    case ShapeKind::Sphere: {
        Vector3 d = p - s.center;
        float m = d.Magnitude();
        // A point inside is returned unchanged, which also keeps a point at the very centre from
        // causing a division by zero.
        return m <= s.radius ? p : s.center + d * (s.radius / m);
    }
    case ShapeKind::Capsule:
    default: {
        Vector3 q = ClosestOnSegment(s.a, s.b, p);
        Vector3 d = p - q;
        float m = d.Magnitude();
        return m <= s.radius ? p : q + d * (s.radius / m);
    }
    }
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    // Order the pair so each combination is handled once: box < sphere < capsule.
    if (static_cast<int>(a.kind) > static_cast<int>(b.kind)) return Overlap(b, a);
    Vector3 c1, c2;
    switch (a.kind) {
    case ShapeKind::Box:
        switch (b.kind) {
        case ShapeKind::Box: return BoxBox(a, b);
        case ShapeKind::Sphere: return DistSqToBox(a, b.center) <= b.radius * b.radius;
        case ShapeKind::Capsule: return SegmentBoxDistSq(b.a, b.b, a) <= b.radius * b.radius;
        }
        break;
    case ShapeKind::Sphere: {
        // Adding the radii leaves a distance between points: radii 1 and 2 overlap up to centres 3
        // apart, compared as 9 to avoid a square root.
        float r = a.radius + b.radius;
        if (b.kind == ShapeKind::Sphere) return (a.center - b.center).SqrMagnitude() <= r * r;
        return (a.center - ClosestOnSegment(b.a, b.b, a.center)).SqrMagnitude() <= r * r;
    }
    case ShapeKind::Capsule: {
        float r = a.radius + b.radius;
        return SegmentSegment(a.a, a.b, b.a, b.b, c1, c2) <= r * r;
    }
    }
    return false;
}

Vector3 ContactPoint(const WorldShape& a, const WorldShape& b) {
    // Not symmetric in a and b, so TestPair passes the collider with the lower serial first to get
    // a repeatable point. For spheres of radius 1 at x = 0 and x = 1.5, onB is 0.5, which already
    // lies inside a, and the result is 0.5.
    Vector3 onB = ClosestPoint(b, CenterOf(a));
    Vector3 onA = ClosestPoint(a, onB);
    return (onA + onB) * 0.5f;
}

bool Raycast(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) {
    switch (s.kind) {
    case ShapeKind::Box: {
        const float e[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
        Vector3 rel = o - s.center;
        // The box is the overlap of three slabs: tmin is the latest entry into a slab and tmax the
        // earliest exit, so the ray misses as soon as tmin passes tmax.
        float tmin = -std::numeric_limits<float>::infinity();
        float tmax = std::numeric_limits<float>::infinity();
        int axis = -1;
        float sign = 1;
        for (int i = 0; i < 3; ++i) {
            float oi = Dot(rel, s.axes[i]), di = Dot(d, s.axes[i]);
            // A ray parallel to a slab is either outside it for good or not limited by it;
            // dividing by di would be meaningless.
            if (std::fabs(di) < 1e-9f) {
                if (std::fabs(oi) > e[i]) return false;
                continue;
            }
            float t1 = (-e[i] - oi) / di, t2 = (e[i] - oi) / di;
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
                // The slab entered last gives the face that was hit, and its normal points against
                // the ray. Travelling along +x from -5 to a box with half extent 1 gives tmin 4
                // and a normal along -x.
                sign = di > 0 ? -1.0f : 1.0f;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        // A negative tmin means the origin is inside the box or already past it.
        if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;
        distance = tmin;
        normal = s.axes[axis] * sign;
        return true;
    }
    case ShapeKind::Sphere: {
        float t;
        if (!RaySphere(o, d, s.center, s.radius, t) || t > maxDistance) return false;
        distance = t;
        normal = (o + d * t - s.center).Normalized();
        return true;
    }
    case ShapeKind::Capsule:
    default: {
        const float r2 = s.radius * s.radius;
        if ((o - ClosestOnSegment(s.a, s.b, o)).SqrMagnitude() < r2) return false;
        float best = std::numeric_limits<float>::infinity();
        Vector3 bestNormal{};
        float t;
        // The caps are tested as whole spheres. Where a sphere's surface lies inside the capsule,
        // a ray from outside has already crossed the outer surface, so a smaller distance wins.
        for (Vector3 end : {s.a, s.b}) {
            if (RaySphere(o, d, end, s.radius, t) && t < best) {
                best = t;
                bestNormal = (o + d * t - end).Normalized();
            }
        }
        Vector3 axis = s.b - s.a;
        float len = axis.Magnitude();
        // With no length to speak of, the capsule is a sphere and the end tests are enough.
        if (len > 1e-6f) {
            Vector3 u = axis / len;
            Vector3 oc = o - s.a;
            // Removing the part along the axis turns the side into a circle test in the plane
            // across it. A ray parallel to the axis leaves A near zero and can enter only through
            // a cap.
            Vector3 dp = d - u * Dot(d, u), ocp = oc - u * Dot(oc, u);
            float A = Dot(dp, dp), B = 2 * Dot(dp, ocp), C = Dot(ocp, ocp) - r2;
            float disc = B * B - 4 * A * C;
            if (A > 1e-12f && disc >= 0) {
                t = (-B - std::sqrt(disc)) / (2 * A);
                float along = Dot(oc + d * t, u);
                // The quadratic describes an endless cylinder; along keeps only hits between the
                // two ends, from 0 to len.
                if (t >= 0 && along >= 0 && along <= len && t < best) {
                    best = t;
                    Vector3 p = o + d * t;
                    bestNormal = (p - (s.a + u * along)).Normalized();
                }
            }
        }
        if (best > maxDistance) return false;
        distance = best;
        normal = bestNormal;
        return true;
    }
    }
}

}  // namespace nw::shapes
