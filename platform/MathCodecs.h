/*
 * Converts rotations and two colour types between JSON arrays and engine values, and describes
 * each array's shape as a schema. Each Decode fills a local first and assigns out once every
 * component has been read, so a failed read leaves the caller's value as it was. Encode writes
 * components in the order Decode reads them.
 */
#pragma once
// Scene-data codecs for rotations and colours.
#include "platform/Codec.h"
#include "platform/Color.h"
#include "platform/Quaternion.h"

namespace nw {

// Rotations read and write as Euler angles in degrees: [x, y, z].
template <>
struct Codec<Quaternion> {
    static std::string TypeName() { return "rotation"; }
    static bool Decode(const Json& j, Quaternion& out, ValueContext& ctx) {
        Vector3 e;
        if (!Codec<Vector3>::Decode(j, e, ctx)) return false;
        out = Quaternion::Euler(e);
        return true;
    }
    // Several angle triples describe one rotation, so the angles written may differ from those
    // read: 370 degrees about y is the same turn as 10.
    static Json Encode(Quaternion q, ValueContext& ctx) { return Codec<Vector3>::Encode(q.EulerAngles(), ctx); }
    static Json Schema() { return detail::FloatArraySchema(3); }
};

// Colours: [r, g, b, a] with components 0 to 1.
template <>
struct Codec<Color> {
    static std::string TypeName() { return "Color"; }
    static bool Decode(const Json& j, Color& out, ValueContext& ctx) {
        float v[4];
        if (!detail::DecodeFloats(j, v, ctx, "an array of 4 numbers [r, g, b, a]")) return false;
        out = Color{v[0], v[1], v[2], v[3]};
        return true;
    }
    static Json Encode(Color c, ValueContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
    static Json Schema() { return detail::FloatArraySchema(4); }
};

// 8-bit colours: [r, g, b, a] with components 0 to 255.
template <>
struct Codec<Color32> {
    static std::string TypeName() { return "Color32"; }
    static bool Decode(const Json& j, Color32& out, ValueContext& ctx) {
        // Checked before the loop indexes j[0] to j[3]; [255, 0, 0] without alpha fails here.
        if (!j.is_array() || j.size() != 4) return ctx.Fail("an array of 4 integers 0-255 [r, g, b, a]", j);
        uint8_t v[4];
        for (size_t i = 0; i < 4; ++i) {
            ScopedPointer p(ctx, std::to_string(i));
            if (!Codec<uint8_t>::Decode(j[i], v[i], ctx)) return false;
        }
        out = Color32{v[0], v[1], v[2], v[3]};
        return true;
    }
    static Json Encode(Color32 c, ValueContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
    static Json Schema() {
        // Equal minItems and maxItems fix the length at 4, as Decode requires.
        return {{"type", "array"}, {"items", {{"type", "integer"}, {"minimum", 0}, {"maximum", 255}}},
                {"minItems", 4}, {"maxItems", 4}};
    }
};

}  // namespace nw
