// Conversions between rotations and angles, and the interpolations.
// Trigonometry runs in double so round trips through Euler angles keep float accuracy.
#include "nw/Quaternion.h"

#include <numbers>

namespace nw {
namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

struct SinCos {
    double s, c;
};

// Exact at multiples of 90 degrees, so Euler(0, 180, 0) has no stray 6e-17 components.
SinCos SinCosDegrees(double degrees) {
    double d = std::remainder(degrees, 360.0);  // [-180, 180]
    if (d == 0) return {0, 1};
    if (d == 90) return {1, 0};
    if (d == -90) return {-1, 0};
    if (d == 180 || d == -180) return {0, -1};
    return {std::sin(d * kRadPerDeg), std::cos(d * kRadPerDeg)};
}

// Radians to degrees in [0, 360), with no -0 and no 360 from rounding just below it.
float WrapDegrees(double radians) {
    double d = std::fmod(radians / kRadPerDeg, 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d);
    return f >= 360.0f || f == 0.0f ? 0.0f : f;
}

// Rotation matrix acting on column vectors: m[row][col].
using Matrix = double[3][3];

Quaternion FromMatrix(const Matrix& m) {
    double trace = m[0][0] + m[1][1] + m[2][2];
    double qx, qy, qz, qw;
    // Divide by the largest of the four candidates to stay well conditioned.
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m[2][1] - m[1][2]) / s;
        qy = (m[0][2] - m[2][0]) / s;
        qz = (m[1][0] - m[0][1]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2.0;
        qw = (m[2][1] - m[1][2]) / s;
        qx = 0.25 * s;
        qy = (m[0][1] + m[1][0]) / s;
        qz = (m[0][2] + m[2][0]) / s;
    } else if (m[1][1] > m[2][2]) {
        double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2.0;
        qw = (m[0][2] - m[2][0]) / s;
        qx = (m[0][1] + m[1][0]) / s;
        qy = 0.25 * s;
        qz = (m[1][2] + m[2][1]) / s;
    } else {
        double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2.0;
        qw = (m[1][0] - m[0][1]) / s;
        qx = (m[0][2] + m[2][0]) / s;
        qy = (m[1][2] + m[2][1]) / s;
        qz = 0.25 * s;
    }
    return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                      static_cast<float>(qw))
        .Normalized();
}

// Any unit vector at right angles to the unit vector v.
Vector3 Perpendicular(Vector3 v) {
    Vector3 helper = Mathf::Abs(v.x) < 0.9f ? Vector3::Right() : Vector3::Up();
    return Vector3::Cross(v, helper).Normalized();
}

double DotDouble(Quaternion a, Quaternion b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Half angles of the three turns; the product Ry * Rx * Rz written out.
    SinCos hx = SinCosDegrees(x * 0.5), hy = SinCosDegrees(y * 0.5), hz = SinCosDegrees(z * 0.5);
    double sx = hx.s, cx = hx.c, sy = hy.s, cy = hy.c, sz = hz.s, cz = hz.c;
    return {static_cast<float>(sx * cy * cz + cx * sy * sz), static_cast<float>(cx * sy * cz - sx * cy * sz),
            static_cast<float>(cx * cy * sz - sx * sy * cz), static_cast<float>(cx * cy * cz + sx * sy * sz)};
}

Vector3 Quaternion::EulerAngles() const {
    double n = std::sqrt(DotDouble(*this, *this));
    if (n == 0) return {};
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // For R = Ry * Rx * Rz: m12 = -sin x, (m02, m22) = cos x (sin y, cos y), (m10, m11) = cos x (sin z, cos z).
    double m00 = 1 - 2 * (qy * qy + qz * qz);
    double m02 = 2 * (qx * qz + qw * qy);
    double m10 = 2 * (qx * qy + qw * qz);
    double m11 = 1 - 2 * (qx * qx + qz * qz);
    double m12 = 2 * (qy * qz - qw * qx);
    double m20 = 2 * (qx * qz - qw * qy);
    double m22 = 1 - 2 * (qx * qx + qy * qy);
    double cosX = std::hypot(m02, m22);
    double ex = std::atan2(-m12, cosX);
    double ey, ez;
    // Within about 0.006 degrees of straight up or down, y and z turn about the same line and a float
    // rotation cannot tell them apart; give it all to y.
    if (cosX > 1e-4) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) return Identity();
    SinCos h = SinCosDegrees(degrees * 0.5);
    return {static_cast<float>(n.x * h.s), static_cast<float>(n.y * h.s), static_cast<float>(n.z * h.s),
            static_cast<float>(h.c)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 right = Vector3::Cross(up.Normalized(), f);
    if (right.SqrMagnitude() < 1e-10f) return FromToRotation(Vector3::Forward(), f);
    right = right.Normalized();
    Vector3 u = Vector3::Cross(f, right);
    // Columns are the turned Right, Up and Forward.
    Matrix m = {{right.x, u.x, f.x}, {right.y, u.y, f.y}, {right.z, u.z, f.z}};
    return FromMatrix(m);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - kDotEpsilon) return Identity();
    if (d < -1.0f + kDotEpsilon) return AngleAxis(180.0f, Perpendicular(a));
    // Half-way trick: the axis is a x b and the half angle falls out of normalising (a x b, 1 + a.b).
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    double dot = std::abs(DotDouble(a, b));
    if (dot > 1.0 - kDotEpsilon) return 0;
    return static_cast<float>(2.0 * std::acos(dot) / kRadPerDeg);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double dot = DotDouble(a, b);
    // q and -q are the same rotation; pick the one that makes the shorter arc.
    double sign = dot < 0 ? -1.0 : 1.0;
    dot *= sign;
    double wa, wb;
    if (dot > 0.9995) {
        // Nearly the same: the arc is straight enough to lerp, and sin(theta) would be tiny.
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(dot);
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    wb *= sign;
    return Quaternion(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                      static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
        .Normalized();
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    float wa = 1.0f - t, wb = t * sign;
    return Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w).Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0 || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

}  // namespace nw
