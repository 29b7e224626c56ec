#pragma once
// Geometry of world shapes: bounds, closest points, overlap tests and ray casts for oriented
// boxes, spheres and capsules.
#include "nw/Physics.h"

namespace nw::shapes {

Bounds BoundsOf(const WorldShape& s);
// The point of the shape closest to p (p itself when inside).
Vector3 ClosestPoint(const WorldShape& s, Vector3 p);
// True when the two shapes touch or overlap.
bool Overlap(const WorldShape& a, const WorldShape& b);
// A point where two overlapping shapes meet (between their closest points).
Vector3 ContactPoint(const WorldShape& a, const WorldShape& b);
// Ray against one shape; direction is unit length. A ray starting inside misses.
bool Raycast(const WorldShape& s, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);
// Closest points between segments p1q1 and p2q2; returns the squared distance.
float SegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p);

}  // namespace nw::shapes
