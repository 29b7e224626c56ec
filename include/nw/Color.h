/*
 * Does colour arithmetic in floats without limiting the channels, and converts to bytes only on
 * request. Sums, products and unclamped blends may leave the 0 to 1 range and stay there until
 * ToColor32 clamps them, so intermediate results keep their excess. ToColor goes the other way,
 * and a byte colour survives the trip to floats and back unchanged.
 */
#pragma once
// Colours: Color with float channels (nominally 0 to 1) and Color32 with 8-bit channels.
#include "nw/Mathf.h"

#include <cstdint>

namespace nw {

struct Color32;

struct Color {
    // A default Color is fully transparent, while the constructor taking three channels gives
    // alpha 1.
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // The engine's yellow is slightly orange, not (1, 1, 0).
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Grey() { return Gray(); }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // Alpha is added too: White() + White() has alpha 2.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Channel by channel, as for tinting.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha as well, so White() * 0.5f is half transparent, unlike Gray().
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    // Compares floats exactly, so computed colours that look the same may differ, and a NaN
    // channel never matches.
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {Mathf::LerpUnclamped(x.r, y.r, t), Mathf::LerpUnclamped(x.g, y.g, t),
                Mathf::LerpUnclamped(x.b, y.b, t), Mathf::LerpUnclamped(x.a, y.a, t)};
    }
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

    // Each channel clamped to [0, 1], scaled to 255 and rounded (halves to even); NaN gives 0.
    Color32 ToColor32() const;
};

constexpr Color operator*(float s, Color c) { return c * s; }

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;

    // Each channel divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // Channels interpolated with t clamped to [0, 1] and rounded to the nearest step.
    static Color32 Lerp(Color32 x, Color32 y, float t) {
        // Keeps each blend between its two end bytes, so the narrowing cast below cannot wrap.
        t = Mathf::Clamp01(t);
        auto mix = [t](std::uint8_t p, std::uint8_t q) {
            return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::LerpUnclamped(p, q, t)));
        };
        return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
    }
};

namespace detail {
// Clamping comes before the cast so that 2.0 gives 255 instead of wrapping; 0.5 becomes 127.5,
// then 128.
inline std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}
}  // namespace detail

// Defined down here because returning a Color32 by value needs the complete type, which is only
// declared ahead of Color.
inline Color32 Color::ToColor32() const {
    return {detail::ToByte(r), detail::ToByte(g), detail::ToByte(b), detail::ToByte(a)};
}

}  // namespace nw
