#pragma once
// Float helpers with the rounding, clamping and tolerance rules the game logic was written against.
// Angles are in degrees unless a name says otherwise.
#include <climits>
#include <cmath>
#include <limits>

namespace nw::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;  // 57.29578
// The smallest positive float; Approximately uses eight of it as its floor near zero.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -Infinity;

constexpr float Abs(float f) { return f < 0 ? -f : f; }
constexpr int Abs(int v) { return v < 0 ? -v : v; }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }

constexpr float Clamp(float value, float min, float max) { return value < min ? min : value > max ? max : value; }
constexpr int Clamp(int value, int min, int max) { return value < min ? min : value > max ? max : value; }
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

// Exact at both ends (t = 1 gives b itself), so an easing channel lands on its target.
constexpr float LerpUnclamped(float a, float b, float t) { return std::lerp(a, b, t); }
constexpr float Lerp(float a, float b, float t) { return std::lerp(a, b, Clamp01(t)); }

// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Steps current towards target by at most maxDelta without overshooting.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Equal within a relative 1e-6, or within a few denormals of each other near zero.
constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8);
}

// Nearest whole number, halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
// Independent of the floating-point rounding mode; keeps the sign of a zero result.
inline float RoundHalfEven(float f) {
    float lower = std::floor(f);
    float frac = f - lower;  // exact for every finite float
    float r;
    if (frac < 0.5f) r = lower;
    else if (frac > 0.5f) r = lower + 1.0f;
    else r = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    return r == 0.0f ? std::copysign(0.0f, f) : r;
}
// The engine's rounding is half-to-even, not std::round's half-away-from-zero.
inline float Round(float f) { return RoundHalfEven(f); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }

// Whole float to int, saturating at the int range; NaN gives 0.
inline int SaturatingToInt(float whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483648.0f) return INT_MAX;
    if (whole < -2147483648.0f) return INT_MIN;
    return static_cast<int>(whole);
}
inline int RoundToInt(float f) { return SaturatingToInt(RoundHalfEven(f)); }
inline int FloorToInt(float f) { return SaturatingToInt(std::floor(f)); }
inline int CeilToInt(float f) { return SaturatingToInt(std::ceil(f)); }

// t wrapped into [0, length]; 0 for a length that is not positive.
inline float Repeat(float t, float length) {
    if (!(length > 0)) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// t bounced back and forth between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

// Shortest signed turn from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Lerp that turns the short way round; the result is not wrapped (Lerp(350, 10, 0.5) = 360).
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// MoveTowards the short way round.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Interpolates with zero slope at both ends (t clamped to [0, 1]).
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Critically damped spring towards target, reaching it in about smoothTime seconds without overshoot.
// currentVelocity is carried between calls. A deltaTime that is not positive changes nothing.
inline float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float originalTarget = target;
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target: stop on it.
    if ((originalTarget - current > 0) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0;
    }
    return output;
}

}  // namespace nw::Mathf
