#pragma once
// Unit quaternions for rotations in the left-handed, y-up frame. Angles are in degrees.
// Euler angles apply z (roll about forward), then x (pitch about right), then y (yaw about up):
// Euler(x, y, z) = AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
// Positive angles turn clockwise when looking along the axis: Euler(0, 90, 0) turns Forward to Right.
#include "nw/Mathf.h"
#include "nw/Vector.h"

#include <cmath>

namespace nw {

struct Quaternion {
    // Default-constructed is the identity, not the all-zero quaternion.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Angles that Euler turns back into this rotation, each in [0, 360); x is within 90 of 0.
    // At x = +-90 the z turn is folded into y (z = 0).
    Vector3 EulerAngles() const;

    // Turn by degrees about axis; identity for a zero axis.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Turns Forward to forward and Up as close to up as it can go; identity for a zero forward.
    // When up is parallel to forward (or zero), the shortest turn from Forward is used.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Shortest turn taking direction from to direction to; identity if either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Quaternion Inverse(Quaternion q) {
        float sq = Dot(q, q);
        if (sq == 0) return Identity();
        return {-q.x / sq, -q.y / sq, -q.z / sq, q.w / sq};
    }
    // Same rotation within the engine's dot tolerance (about 0.16 degrees); q and -q count as equal.
    static constexpr bool Approximately(Quaternion a, Quaternion b) {
        return Mathf::Abs(Dot(a, b)) > 1.0f - kDotEpsilon;
    }
    // Angle of the turn from a to b, in [0, 180]; 0 when Approximately(a, b).
    static float Angle(Quaternion a, Quaternion b);

    // Shortest-path interpolation at constant angular speed; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Shortest-path component lerp, normalised: cheaper than Slerp, uneven speed for large turns.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta, landing exactly on to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Unit length; identity for a (nearly) zero quaternion.
    Quaternion Normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        return m > 1e-5f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
    }
    void Normalize() { *this = Normalized(); }
    static Quaternion Normalize(Quaternion q) { return q.Normalized(); }

    // (a * b) turns by b first, then by a.
    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y,
                w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w,
                w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    static constexpr float kDotEpsilon = 1e-6f;
};

}  // namespace nw
